#pragma once
// AnimationPlayer: the base of every target behaviour, the component on a target template that
// reacts when its target is shown, hit, killed, paused, or when the player misses or scores.
//
// The base does nothing: stop and pause answer false (not handled, so the target stops or
// pauses its own clips) and every reaction takes 0 seconds (so a dead target is not hidden after
// a delay). A behaviour overrides only what it reacts to. The seconds of `hit` and `death` are
// the length of the reaction; `life` in `hit` is the life left after the hit (0 when the hit does
// no damage); `factor` in PauseAnimation(factor) is a speed factor (0 pauses, 1 resumes).
//
// `targetObj` is the target the behaviour belongs to, set when the target is bound to its object
// and cleared when that target record goes away; none before.

#include "engine/scene/Component.h"
#include "shooting/record/ShootData.h"
#include "targets/model/TargetObjAniState.h"

class TargetObject;

class AnimationPlayer : public km::Component {
public:
    TargetObject* targetObj = nullptr;

    virtual bool StopAnimation() { return false; }
    virtual bool PauseAnimation() { return false; }
    virtual bool PauseAnimation(float factor) { return false; }
    virtual float idle() { return 0.0f; }
    virtual float reaction() { return 0.0f; }
    virtual float hit(ShootResult* sr, ShootData* data, int life) { return 0.0f; }
    virtual float death(ShootResult* sr, ShootData* data) { return 0.0f; }
    virtual float MissAction() { return 0.0f; }
    virtual float CongratulateAction() { return 0.0f; }
    virtual float CongratulateHighAction() { return 0.0f; }
    virtual float CongratulateClapAction() { return 0.0f; }
    virtual bool IsAnimPause() { return false; }

    // idle -> idle(), reaction -> reaction(), hit -> hit(sr, data, life), death -> death(sr,
    // data); wait and any other value -> 0 with no slot called.
    float PlayAnimation(TargetObjAniState anim, ShootResult* sr, ShootData* data, int life);
};
