#pragma once
// TargetStateManager: a target behaviour that sends a navigation agent to a place when it first runs. So far
// it keeps the base answers of AnimationPlayer (nothing handled, every reaction 0 s), so a template can carry
// it and a type test can find it.

#include "targets/behaviours/AnimationPlayer.h"

class TargetStateManager : public AnimationPlayer {};
