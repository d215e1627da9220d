#include "modes/rooms/BattleRoomDoorCtrl.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(BattleRoomDoorCtrl, "BattleRoomDoorCtrl",
             km::Field("openSeconds", &BattleRoomDoorCtrl::openSeconds));

float BattleRoomDoorCtrl::OnOpenTheDoor(int32_t round) {
    if (state != DoorState::Closed) return 0.0f;
    state = DoorState::Opened;
    openedRound = round;
    return openSeconds;
}
