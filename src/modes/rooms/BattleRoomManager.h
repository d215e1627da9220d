#pragma once
// BattleRoomManager: the room sequence of the actual-combat mode. No battle of this game enters
// a room, so the manager has no rooms: it matches no path to an enemy and its current room has
// no rounds. Stateless, so there is nothing to reset.

#include <cstdint>

class BattleRoomManager {
public:
    static BattleRoomManager& Instance();

    // Matches the room's enemies to their paths; with no room there is nothing to match.
    void MatchPathForEnemy() {}
    // The current room's last round index; 0 without a room.
    int32_t GetMaxRound() const { return 0; }
};
