/*
 * Registers the behaviour base and turns an animation state into a call of the matching virtual
 * reaction, so a derived behaviour's override runs and its seconds go back to the caller.
 */
#include "targets/behaviours/AnimationPlayer.h"

#include "engine/content/ComponentRegistry.h"

KM_COMPONENT(AnimationPlayer, "AnimationPlayer");

float AnimationPlayer::PlayAnimation(TargetObjAniState anim, ShootResult* sr, ShootData* data, int life) {
    switch (anim) {
        case TargetObjAniState::idle:
            return idle();
        case TargetObjAniState::reaction:
            return reaction();
        case TargetObjAniState::hit:
            return hit(sr, data, life);
        case TargetObjAniState::death:
            return death(sr, data);
        default:
            return 0.0f;
    }
}
