#pragma once
// BattleRoomDoorCtrl: a door of a room of the actual-combat mode. So far it keeps only its state:
// OnOpenTheDoor turns a closed door Opened, remembers the round it opened for and answers the
// opening's length (`openSeconds`, 0 by default); a door that is not closed answers 0 and stays.

#include <cstdint>

#include "engine/scene/Component.h"

class BattleRoomDoorCtrl : public km::Component {
public:
    enum class DoorState : int32_t { Closed = 0, Opened = 1 };

    DoorState state = DoorState::Closed;
    float openSeconds = 0.0f;
    // The round of the last opening; -1 before one (and for an opening without per-round timing).
    int32_t openedRound = -1;

    float OnOpenTheDoor(int32_t round);
};
