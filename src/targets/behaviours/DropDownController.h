#pragma once
// DropDownController: the behaviour of a target whose shell breaks into pieces when hit or when it lands. So
// far it keeps the base answers of AnimationPlayer (nothing handled, every reaction 0 s), so a template can
// carry it and a type test can find it.

#include "targets/behaviours/AnimationPlayer.h"

class DropDownController : public AnimationPlayer {};
