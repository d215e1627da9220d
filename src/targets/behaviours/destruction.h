#pragma once
// destruction: a prop that shatters into chunks. Every hit, its death and, when AutoDestroy is
// set, its own timer AutoDestTime s after it starts shatter it (`Crushing`; nothing guards a second
// shatter); hit and death answer `time`. HiddenScarInTheMomentOfHit tells the projectile to hide
// an arrow that hits it at once, without a decal.
//
// Crushing: HidingObjs hidden, FX shown; its audio source plays unless sound effects are muted;
// own renderer, collider off, body kinematic; every chunk shown, woken under gravity, its mesh
// collider on, pushed by (F + u1 U + u2 R) x ExplosionForce (u1 in [0.2, 0.5], u2 in [-0.5, 0.5])
// and turned by F x (-ChunksRotation) x u3 and R x (-ChunksRotation) x u4 (relative, u3 and u4 in
// [-5, 5]); F/U/R are the axes of the topmost of its target, the target's parent and that parent's
// parent. With DestroyAftertime its object is destroyed `time` s after each shatter (the first
// one decides).

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class destruction : public AnimationPlayer {
public:
    bool HiddenScarInTheMomentOfHit = false;
    std::vector<km::Handle<km::GameObject>> Chunks;
    std::vector<km::Handle<km::GameObject>> HidingObjs;
    float ExplosionForce = 200.0f;
    float ChunksRotation = 20.0f;
    bool DestroyAftertime = true;
    float time = 15.0f;
    km::Handle<km::GameObject> FX;
    bool AutoDestroy = true;
    float AutoDestTime = 2.0f;
    km::Handle<km::AudioSource> mAudioSource;
    corvane::BurstDraw draw;

    void Start() override;
    float hit(ShootResult*, ShootData*, int) override {
        Crushing();
        return time;
    }
    float death(ShootResult*, ShootData*) override {
        Crushing();
        return time;
    }
    void Crushing();
};
