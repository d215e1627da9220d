#pragma once
// AwardRoomManager: the award-room widget of the practice HUD; it carries no fields and no
// behaviour (the practice view holds it in `awardManager`).

#include "engine/scene/Component.h"

class AwardRoomManager : public km::Component {};
