#pragma once
// MonsterAnimController: the animation controller of a monster. So far an empty component, so a template can
// carry it and a target can hold it.

#include "engine/scene/Component.h"

class MonsterAnimController : public km::Component {};
