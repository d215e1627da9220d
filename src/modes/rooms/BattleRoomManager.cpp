#include "modes/rooms/BattleRoomManager.h"

#include "engine/core/Resettable.h"
#include "modes/rooms/BaseRoomInfo.h"

BattleRoomManager& BattleRoomManager::Instance() {
    static km::Resettable<BattleRoomManager> instance("BattleRoomManager", km::ResetLayer::Game);
    return *instance;
}

int32_t BattleRoomManager::GetMaxRound() const {
    return roomInfo ? roomInfo->maxRound : 0;
}
