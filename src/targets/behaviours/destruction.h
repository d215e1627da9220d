#pragma once
// destruction: the behaviour of a target that shatters into chunks. So far it keeps the base answers of
// AnimationPlayer (nothing handled, every reaction 0 s), so a template can carry it and a type test can find
// it.

#include "targets/behaviours/AnimationPlayer.h"

class destruction : public AnimationPlayer {};
