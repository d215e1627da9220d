#pragma once
// ExplodSpreadEffect: a target whose extra parts stop animating and fall under gravity when it is
// hit or killed (both answer 10 s). FallDownEffect, with bodies and colliders set: its own legacy
// clips and every `Anims` player that has clips stop, the extra colliders switch on, every body
// wakes under gravity and, when there are two or more, the first gets an explosion force of 10
// from 10 units above it, radius 5. The oil drum's explosion also takes these targets along.

#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

class ExplodSpreadEffect : public AnimationPlayer {
public:
    std::vector<km::Handle<km::Collider>> ExtraCollider;
    std::vector<km::Handle<km::Rigidbody>> ExtraBody;
    std::vector<km::Handle<km::ClipPlayer>> Anims;
    float defaultExplosionForce = 300.0f;

    float hit(ShootResult*, ShootData*, int) override {
        FallDownEffect();
        return 10.0f;
    }
    float death(ShootResult*, ShootData*) override {
        FallDownEffect();
        return 10.0f;
    }
    void FallDownEffect();
};
