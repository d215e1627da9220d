#include "modes/rooms/BattleRoomManager.h"

BattleRoomManager& BattleRoomManager::Instance() {
    static BattleRoomManager instance;
    return instance;
}
