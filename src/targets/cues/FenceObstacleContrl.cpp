/*
 * Starts a door's hit or death clip; a hit neither restarts a running hit clip nor interrupts a
 * running death clip.
 */
#include "targets/cues/FenceObstacleContrl.h"

#include "engine/content/ComponentRegistry.h"

void FenceObstacleContrl::OnAttacked() {
    km::ClipPlayer* a = mAnimation.Get();
    if (!a || a->IsPlaying("Door_Hit") || a->IsPlaying("Door_Die")) return;
    a->Play("Door_Hit");
}

void FenceObstacleContrl::OnDie() {
    if (km::ClipPlayer* a = mAnimation.Get()) a->Play("Door_Die");
}

KM_COMPONENT(FenceObstacleContrl, "FenceObstacleContrl",
             km::Field("mAnimation", &FenceObstacleContrl::mAnimation));
