#pragma once
// ClownController: a jack-in-the-box. Once the start delay of its target's row
// (CtrlAniStartDelay) has passed since it started, its animator gets "openBox" and the
// component disables itself (a delay of 0 or less opens on the first frame). A hit with a hit
// record resets "openBox" and "hit" and sets "hit"; hits never end it, and its death does nothing.
// Both answer 0 s.

#include "engine/anim/Animator.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

class ClownController : public AnimationPlayer {
public:
    km::Handle<km::Animator> anim;
    float delayUpdate = 0.0f;

    void Update() override;
    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult*, ShootData*) override { return 0.0f; }
};
