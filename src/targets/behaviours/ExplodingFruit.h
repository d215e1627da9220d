#pragma once
// ExplodingFruit: the behaviour of an exploding fruit. So far it keeps the base answers of AnimationPlayer
// (nothing handled, every reaction 0 s), so a template can carry it and a type test can find it.
// `attchArrowRoot`: where arrows stuck in the fruit are attached (none: the target places them).

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

class ExplodingFruit : public AnimationPlayer {
public:
    km::Handle<km::GameObject> attchArrowRoot;
};
