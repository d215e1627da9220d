#pragma once
// FightFloatingWord: a marker component of the floating-word templates; it has no fields and
// does nothing.

#include "engine/scene/Component.h"

namespace corvane::ui {

class FightFloatingWord : public km::Component {};

}  // namespace corvane::ui
