#pragma once
// ZombieBeAttackContrl: the behaviour that counts the hits on a zombie's body parts. So far it
// keeps the base answers of AnimationPlayer (nothing handled, every reaction 0 s), so a template
// can carry it and a type test can find it.

#include "engine/content/FieldTraits.h"
#include "targets/behaviours/AnimationPlayer.h"

class ZombieBeAttackContrl : public AnimationPlayer {
public:
    // The body part a zombie's collider stands for (ColliderInfo).
    enum class ColliderTag : int {
        Head = 0,
        ArmLeft = 1,
        ArmRight = 2,
        Chest = 3,
        LegLeft = 4,
        LegRight = 5,
        Max = 6,
    };
};

KM_ENUM_NAMES(ZombieBeAttackContrl::ColliderTag, {"Head", ZombieBeAttackContrl::ColliderTag::Head},
              {"ArmLeft", ZombieBeAttackContrl::ColliderTag::ArmLeft},
              {"ArmRight", ZombieBeAttackContrl::ColliderTag::ArmRight},
              {"Chest", ZombieBeAttackContrl::ColliderTag::Chest},
              {"LegLeft", ZombieBeAttackContrl::ColliderTag::LegLeft},
              {"LegRight", ZombieBeAttackContrl::ColliderTag::LegRight},
              {"Max", ZombieBeAttackContrl::ColliderTag::Max});
