#pragma once
// BattleRoomManager: the room sequence of the actual-combat mode. No battle of this game enters
// a room, so the manager has no rooms: `roomInfo` stays empty in play (a test may point it at a
// room scene's BaseRoomInfo), it matches no path to an enemy and its current room has no rounds.
// Reset with the Game layer: the current room is forgotten.

#include <cstdint>

class BaseRoomInfo;

class BattleRoomManager {
public:
    static BattleRoomManager& Instance();

    // The current room's scene data; none in play.
    BaseRoomInfo* roomInfo = nullptr;

    // Matches the room's enemies to their paths; with no room there is nothing to match.
    void MatchPathForEnemy() {}
    // The current room's last round index; 0 without a room.
    int32_t GetMaxRound() const { return 0; }
    // The current room is the last of the sequence (current index + 1 equals the room count).
    bool isFinishAllRoom() const { return mCurRoomIndex + 1 == mRoomCount; }

private:
    int32_t mCurRoomIndex = 0;
    int32_t mRoomCount = 0;
};
