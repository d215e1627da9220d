/*
 * Plays two animator states in a repeating cycle: Update adds up frame time and starts two
 * routines, each of which waits and then plays one state.
 */
#include "tools/AnimTest/testGirl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"

void testGirl::Update() {
    animDeltatime += static_cast<float>(km::Time::DeltaTime());
    if (animDeltatime <= 3 * step) return;
    // The excess is dropped, so a cycle lasts whole frames: with 0.04 s frames and step 0.1 it
    // restarts every 8 frames, or 0.32 s.
    animDeltatime = 0.0f;
    km::Routines::Start(GetGameObject(), ShowLeft(), "ShowLeft");
    km::Routines::Start(GetGameObject(), ShowRight(), "ShowRight");
}

km::Routine testGirl::ShowLeft() {
    co_await km::WaitSeconds{step};
    if (km::Animator* a = mainAnim.Get()) a->Play("leftFire", 1);
}

km::Routine testGirl::ShowRight() {
    co_await km::WaitSeconds{2 * step};
    if (km::Animator* a = mainAnim.Get()) a->Play("rightFire", 2);
}

km::Routine testGirl::ShowReload() {
    co_await km::WaitSeconds{1.1};
    if (km::Animator* a = mainAnim.Get()) a->Play("reload", 0);
}

KM_COMPONENT(testGirl, "testGirl", km::Field("mainAnim", &testGirl::mainAnim),
             km::Field("step", &testGirl::step));
