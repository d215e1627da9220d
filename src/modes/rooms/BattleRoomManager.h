#pragma once
// BattleRoomManager: the room sequence of the actual-combat mode. Its room list is empty, so
// there is no current room.

#include <cstdint>

class BattleRoomManager {
public:
    // The current room's last round index; 0 without a room.
    static int32_t GetMaxRound() { return 0; }
};
