/*
 * Calls component operations by name in three ways: directly through the registry, through the
 * animation hooks, and later in time through delayed calls. Probe and Marker record what reached
 * them in plain members such as total and pings, so each test makes a call and then reads those
 * members. The timed tests advance the clock themselves with FrameLoop::Step, so a due call shows
 * up only after enough frames are stepped.
 */
#include <gtest/gtest.h>

#include "ContentTestTypes.h"
#include "engine/anim/AnimationHooks.h"
#include "engine/content/DelayedCalls.h"
#include "engine/loop/FrameLoop.h"
#include "engine/time/Time.h"

namespace km::test {
namespace {

TEST_F(ContentTest, OperationsByNameConvertArgumentsAndReachEveryComponentOfAnObject) {
    GameObject* o = GameObject::Create("O");
    auto* p = o->AddComponent<Probe>();
    auto* m = o->AddComponent<Marker>();
    EXPECT_TRUE(ComponentRegistry::Invoke(*p, "Add", OpArg::Int(2)));
    // The float 3.0 is converted to the number Add works with, so total ends at 2 + 3 = 5.
    EXPECT_TRUE(ComponentRegistry::Invoke(*p, "Add", OpArg::Float(3.0f)));
    EXPECT_TRUE(ComponentRegistry::Invoke(*p, "Say", OpArg::String("hi")));
    EXPECT_EQ(p->total, 5);
    EXPECT_EQ(p->said, "hi");
    // Text does not convert for Add, and Jump is not an operation of Probe. Each failure returns
    // false and logs one error, which makes the two counted below.
    EXPECT_FALSE(ComponentRegistry::Invoke(*p, "Add", OpArg::String("x")));
    EXPECT_FALSE(ComponentRegistry::Invoke(*p, "Jump"));
    EXPECT_EQ(CountLog("", LogLevel::Error), 2);

    EXPECT_TRUE(ComponentRegistry::InvokeOnObject(*o, "Ping"));
    EXPECT_EQ(p->pings, 1);
    EXPECT_EQ(m->pings, 1);
    EXPECT_FALSE(ComponentRegistry::InvokeOnObject(*o, "Jump"));
}

TEST_F(ContentTest, AnimationHooksReachOperationsAndFloatFieldsAlsoAfterAReset) {
    // The hooks must still be installed after a full reset, or the calls below would reach no
    // component.
    ResetAll();
    ASSERT_TRUE(AnimationHooks::HasEventInvoker());
    ASSERT_TRUE(AnimationHooks::HasPropertySetter());
    GameObject* o = GameObject::Create("O");
    auto* p = o->AddComponent<Probe>();
    EXPECT_TRUE(AnimationHooks::InvokeEvent(*o, AnimationEvent{0.0f, "Add", EventArg::Int(6)}));
    EXPECT_EQ(p->total, 6);
    EXPECT_TRUE(AnimationHooks::SetProperty(*o, "Probe", "speed", 4.0f));
    // A dotted name addresses one part of a vector field: "tint.a" lands in tint.w and "offset.y"
    // in offset.y.
    EXPECT_TRUE(AnimationHooks::SetProperty(*o, "Probe", "tint.a", 0.25f));
    EXPECT_TRUE(AnimationHooks::SetProperty(*o, "Probe", "offset.y", 9.0f));
    EXPECT_FLOAT_EQ(p->speed, 4.0f);
    EXPECT_FLOAT_EQ(p->tint.w, 0.25f);
    EXPECT_FLOAT_EQ(p->offset.y, 9.0f);
    // label holds text, so a float cannot be written to it and the setter returns false.
    EXPECT_FALSE(AnimationHooks::SetProperty(*o, "Probe", "label", 1.0f));
    EXPECT_FALSE(AnimationHooks::SetProperty(*o, "Marker", "id", 1.0f));  // no Marker on it
}

// Frame in which a component's "Ping" count first reaches n, stepping 1/60 s frames.
int FrameWhen(Probe* p, int n, int maxFrames = 400) {
    // The result is the absolute frame count, not the steps taken here, so frames run before the
    // call are included. It is -1 if n is not reached within maxFrames.
    for (int f = 0; f < maxFrames; ++f) {
        FrameLoop::Step(1);
        if (p->pings >= n) return static_cast<int>(Time::FrameCount());
    }
    return -1;
}

TEST_F(ContentTest, DelayedCallsByNameRunOnScaledTimeAndSurviveDeactivation) {
    GameObject* o = GameObject::Create("O");
    auto* p = o->AddComponent<Probe>();
    // At half speed a 2 s delay takes 4 s of frame time, and 4 * 60 gives the frame 240 expected
    // below.
    Time::SetTimeScale(0.5);
    ASSERT_TRUE(DelayedCalls::Invoke(*p, "Ping", 2.0));
    EXPECT_TRUE(DelayedCalls::IsInvoking(*p, "Ping"));
    o->SetActive(false);
    EXPECT_EQ(FrameWhen(p, 1), 240);
    // A single call is no longer pending once it has run.
    EXPECT_FALSE(DelayedCalls::IsInvoking(*p));

    // Zero delay still waits for the next frame.
    ASSERT_TRUE(DelayedCalls::Invoke(*p, "Ping", 0.0));
    EXPECT_EQ(p->pings, 1);
    FrameLoop::Step(1);
    EXPECT_EQ(p->pings, 2);

    EXPECT_FALSE(DelayedCalls::Invoke(*p, "Jump", 1.0));
    EXPECT_EQ(CountLog("has no operation 'Jump'", LogLevel::Error), 1);
}

TEST_F(ContentTest, RepeatingCallsKeepTheirScheduleAndStopByNameOrWithTheComponent) {
    GameObject* o = GameObject::Create("O");
    auto* p = o->AddComponent<Probe>();
    ASSERT_TRUE(DelayedCalls::InvokeRepeating(*p, "Ping", 1.0, 0.5));
    ASSERT_TRUE(DelayedCalls::InvokeRepeating(*p, "Add", 0.1, 0.1));
    // Due at 1.0, 1.5, 2.0, ... s: the 11th call is due at 6 s = frame 360, with no drift.
    EXPECT_EQ(FrameWhen(p, 11), 360);
    // Cancelling by name leaves the component's other repeating call pending.
    DelayedCalls::Cancel(*p, "Ping");
    EXPECT_FALSE(DelayedCalls::IsInvoking(*p, "Ping"));
    EXPECT_TRUE(DelayedCalls::IsInvoking(*p, "Add"));
    FrameLoop::Step(60);
    EXPECT_EQ(p->pings, 11);

    // Destroying the component (not its object) ends its calls.
    GameObject::Destroy(p);
    FrameLoop::Step(30);
    EXPECT_EQ(DelayedCalls::PendingCount(), 0u);
    // The object outlived its first Probe, so it can take a second one. This time the object
    // itself is destroyed, and the call must end with it.
    auto* q = o->AddComponent<Probe>();
    ASSERT_TRUE(DelayedCalls::InvokeRepeating(*q, "Ping", 0.1, 0.1));
    GameObject::Destroy(o);
    FrameLoop::Step(30);
    EXPECT_EQ(DelayedCalls::PendingCount(), 0u);
}

}  // namespace
}  // namespace km::test
