#pragma once
// LevelBattleManager: an empty component of the battle scene; it does nothing when it starts or
// on any frame.

#include "engine/scene/Component.h"

namespace corvane {

class LevelBattleManager : public km::Component {};

}  // namespace corvane
