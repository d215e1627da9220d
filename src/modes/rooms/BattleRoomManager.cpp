#include "modes/rooms/BattleRoomManager.h"

#include "engine/core/Resettable.h"

BattleRoomManager& BattleRoomManager::Instance() {
    static km::Resettable<BattleRoomManager> instance("BattleRoomManager", km::ResetLayer::Game);
    return *instance;
}
