#pragma once
// BattleRoomManager: the room sequence of the actual-combat mode. No battle of this game enters
// a room, so the manager has no rooms: `roomInfo` stays empty in play and the sequence holds no
// room (a test may point `roomInfo` at a room scene's BaseRoomInfo and set a sequence with
// SetRoomSequence); it matches no path to an enemy. Reset with the Game layer: the current room
// and the sequence are forgotten.

#include <cstdint>

class BaseRoomInfo;

class BattleRoomManager {
public:
    static BattleRoomManager& Instance();

    // The current room's scene data; none in play.
    BaseRoomInfo* roomInfo = nullptr;

    // Matches the room's enemies to their paths; with no room there is nothing to match.
    void MatchPathForEnemy() {}
    // The current room's last round index (BaseRoomInfo::maxRound); 0 without a room.
    int32_t GetMaxRound() const;
    // A sequence of roomCount rooms standing at curRoomIndex.
    void SetRoomSequence(int32_t roomCount, int32_t curRoomIndex) {
        mRoomCount = roomCount;
        mCurRoomIndex = curRoomIndex;
    }
    // The current room index lies inside the sequence.
    bool HasCurrentRoom() const { return mCurRoomIndex >= 0 && mCurRoomIndex < mRoomCount; }
    // The current room is the last of the sequence (current index + 1 equals the room count).
    bool isFinishAllRoom() const { return mCurRoomIndex + 1 == mRoomCount; }

private:
    int32_t mCurRoomIndex = 0;
    int32_t mRoomCount = 0;
};
