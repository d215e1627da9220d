#pragma once
// ColliderInfo: the component on a zombie's collider naming the body part it stands for.

#include "engine/scene/Component.h"
#include "targets/monsters/ZombieBeAttackContrl.h"

class ColliderInfo : public km::Component {
public:
    ZombieBeAttackContrl::ColliderTag mCollider = ZombieBeAttackContrl::ColliderTag::Head;
};
