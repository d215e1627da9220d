// Tween library: clocks, first-frame and end rules, targets, kills, loops, sequences,
// transform tweens and re-entrant callbacks. Frames are driven through the frame loop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Math.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Timers.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "support/AllocCounter.h"
#include "support/EngineTest.h"

namespace km {
namespace {

using km::test::EngineTest;

// Runs tweens by stepping the frame loop and checks the values they write, the order of their
// callbacks and how many remain alive. The fixture makes the fixed step so long that frames of a
// fraction of a second do not reach one. Tests pick frame lengths such as 0.25 s so that progress
// can be worked out by hand. A tween is made first and written later, in a tick, so callbacks may
// capture by reference a handle that is assigned by the same statement. Handles, targets and ids
// are three ways to reach the same live tweens, and the total count shows whether any were left
// behind.
class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetFixedDeltaTime(1000.0);  // no fixed steps: nothing here needs them
    }
    static void Frames(int n, double dt = 1.0 / 60.0) { FrameLoop::Step(n, dt); }
};

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Rotations are compared by angle because q and -q are the same rotation but differ in every
// component.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    return math::Angle(a, b);
}

TEST_F(TweenTest, FirstTickAddsTheWholeFrameAndTheEndIsExactBeforeCompletion) {
    GameObject* o = GameObject::Create("o");
    o->GetTransform().SetPosition({0.1f, 0.2f, 0.3f});
    const glm::vec3 end{0.7f, -1.3f, 2.9f};
    std::vector<std::string> log;
    TweenHandle h = Tweens::Move(o, end, 1.0).OnComplete([&] {
        // The setter already received exactly the end value; the tween reads as gone.
        EXPECT_EQ(o->GetTransform().GetPosition(), end);
        EXPECT_FALSE(h.IsAlive());
        log.push_back("complete");
    });
    Frames(1);
    ExpectVec(o->GetTransform().GetPosition(),
              glm::vec3(0.1f, 0.2f, 0.3f) + (end - glm::vec3(0.1f, 0.2f, 0.3f)) / 60.0f);
    // 59 frames make about 0.983 s, so completion must not have run yet.
    Frames(58);
    EXPECT_TRUE(log.empty());
    Frames(1);  // 60 frames of 1/60 s reach 1 s within the due tolerance
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
    // Compared exactly, unlike the position after the first frame: the end is the given value, not
    // the result of an interpolation.
    EXPECT_EQ(o->GetTransform().GetPosition(), end);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, DelayIsConsumedFirstAndStartValuesAreReadAtTheStart) {
    GameObject* o = GameObject::Create("o");
    // The delay takes the first 0.25 s frame whole. The next frame, 0.5 s long, pays the other
    // 0.25 s of delay and carries the rest into the tween, which starts from x = 4, not 0, and so
    // reaches 5.5.
    Tweens::MoveX(o, 10.0f, 1.0).SetDelay(0.5);
    Frames(1, 0.25);
    o->GetTransform().SetPosition({4, 7, 0});  // moved while the tween waits
    Frames(1, 0.5);                            // 0.25 s of delay left, 0.25 s of tween
    ExpectVec(o->GetTransform().GetPosition(), {4 + 6 * 0.25f, 7, 0});
    o->GetTransform().SetPosition({o->GetTransform().GetPosition().x, 9, 0});  // y is not the tween's
    Frames(1, 0.75);
    ExpectVec(o->GetTransform().GetPosition(), {10, 9, 0});
}

TEST_F(TweenTest, DurationZeroEndsAtTheFirstTickNeverInsideTheCall) {
    // -1 is neither the start value 3 nor the end value 8, so it shows that the setter has not
    // run.
    float v = -1;
    bool done = false;
    Tweens::Value(3, 8, 0.0, [&](float x) { v = x; }).OnComplete([&] { done = true; });
    // Due in the same tick but made after the value tween, so it must already see the end value.
    Tweens::DelayedCall(0.0, [&] { EXPECT_EQ(v, 8.0f); });
    EXPECT_FALSE(done);
    EXPECT_EQ(v, -1.0f);
    Frames(1);
    EXPECT_TRUE(done);
    EXPECT_EQ(v, 8.0f);
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
    GameObject* o = GameObject::Create("o");
    int completions = 0, updates = 0, boundCalls = 0, freeCalls = 0;
    Tweens::Scale(o, glm::vec3(2), 1.0).OnComplete([&] { ++completions; });
    Tweens::Value(
        0, 1, 1.0, [&](float) { ++updates; }, o);
    Tweens::DelayedCall(o, 0.5, [&] { ++boundCalls; });
    Tweens::DelayedCall(0.5, [&] { ++freeCalls; });
    TweenHandle s = Tweens::Sequence();
    s.Append(Tweens::MoveY(o, 3, 0.2)).AppendCallback([&] { ++completions; });
    // Six frames are 0.1 s, so every tween here is still under way when the target is destroyed.
    Frames(6);
    EXPECT_EQ(updates, 6);
    GameObject::Destroy(o);
    // 1.1 s in total passes the end of each tween above. The zero counts therefore mean that the
    // tweens died, not that they were not yet due.
    Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(updates, 6);
    EXPECT_EQ(boundCalls, 0);
    EXPECT_EQ(freeCalls, 1);
    // The sequence was given no target of its own; it goes with the target of its step.
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(Tweens::Count(), 0u);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(TweenTest, CustomTargetLivenessAndIdentity) {
    // Static, so that the liveness lambda can read it without a capture. It is set again below
    // because a static keeps its value if the test is run more than once.
    static bool alive;
    alive = true;
    TweenTarget a = TweenTarget::Custom(7, [](uint64_t) { return alive; });
    TweenTarget b = TweenTarget::Custom(8, [](uint64_t) { return true; });
    glm::vec4 va{0}, vb{0};
    Tweens::To(
        a, [&] { return va; }, [&](const glm::vec4& v) { va = v; }, glm::vec4(1, 2, 3, 4), 1.0);
    Tweens::To(
        b, [&] { return vb; }, [&](const glm::vec4& v) { vb = v; }, glm::vec4(4), 1.0);
    Frames(30);
    EXPECT_NEAR(va.w, 2.0f, 1e-4f);
    EXPECT_TRUE(Tweens::IsTweening(a));
    alive = false;
    Frames(1);
    EXPECT_FALSE(Tweens::IsTweening(a));
    // Still the half-way value: once its target is gone, the tween writes nothing more, not even
    // the end.
    EXPECT_NEAR(va.w, 2.0f, 1e-4f);
    // Killing with completion writes the end value at once, though just over half of the duration
    // has run.
    EXPECT_EQ(Tweens::Kill(b, true), 1);
    EXPECT_EQ(vb, glm::vec4(4));
}

TEST_F(TweenTest, KillAllLeavesTheTimerHostsDelayedCalls) {
    int timerCalls = 0, tweenCalls = 0;
    Timers::DelayedCall([&] { ++timerCalls; }, 0.5);
    Tweens::DelayedCall(0.5, [&] { ++tweenCalls; });
    Tweens::Value(0, 1, 1.0, [](float) {});
    Frames(3);
    // Two: the tween library's delayed call and the value tween. The timer's call belongs to
    // another host and is not counted.
    EXPECT_EQ(Tweens::KillAll(), 2);
    EXPECT_EQ(Timers::PendingCount(), 1u);
    Frames(60);
    EXPECT_EQ(timerCalls, 1);
    EXPECT_EQ(tweenCalls, 0);
}

TEST_F(TweenTest, KillByHandleTargetIdWithAndWithoutCompleting) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    std::vector<std::string> log;
    // Id 3 is given to a tween of each object, so the kill by target and id must match on both.
    // The kills below run in a fixed order, and each expected count depends on what the earlier
    // ones left.
    TweenHandle ha = Tweens::MoveX(a, 5, 1.0).SetId(3).OnComplete([&] { log.push_back("a-move"); });
    Tweens::DelayedCall(a, 9.0, [&] { log.push_back("a-call"); });
    Tweens::ScaleY(b, 4, 1.0).SetId(3).OnComplete([&] { log.push_back("b-scale"); });
    TweenHandle hb = Tweens::MoveZ(b, 2, 1.0).OnComplete([&] { log.push_back("b-move"); });
    TweenHandle free = Tweens::Value(0, 1, 1.0, [](float) {}).SetId(4);
    Frames(6);

    EXPECT_EQ(Tweens::KillWithId(a, 3, true), 1);  // completes: end value, then callback
    EXPECT_EQ(a->GetTransform().GetPosition().x, 5.0f);
    EXPECT_FALSE(ha.IsAlive());
    EXPECT_EQ(Tweens::Kill(a, true), 1);  // the bound delayed call runs at once
    EXPECT_EQ(Tweens::KillById(3), 1);    // b's scale, no completion
    // After 0.1 s the scale is still near its start, and the kill by id did not push it to the end
    // value.
    EXPECT_NE(b->GetTransform().GetLocalScale().y, 4.0f);
    hb.Kill();
    hb.Kill();  // idempotent
    // The two tweens of b are absent: a kill without completion drops the callback too.
    EXPECT_EQ(log, (std::vector<std::string>{"a-move", "a-call"}));
    EXPECT_TRUE(free.IsAlive());
    EXPECT_EQ(Tweens::Kill(TweenTarget{}), 0);  // a free tween is no one's
    EXPECT_EQ(Tweens::KillById(kNoTweenId), 0);
    EXPECT_EQ(Tweens::KillById(4), 1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, PauseAndResume) {
    GameObject* o = GameObject::Create("o");
    float v = 0;
    TweenHandle h = Tweens::Value(0, 10, 1.0, [&](float x) { v = x; }).SetId(9);
    Tweens::MoveX(o, 10, 1.0);
    Frames(1, 0.25);
    h.Pause();
    EXPECT_TRUE(h.IsAlive());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(Tweens::Pause(o), 1);
    // A full second passes while paused, as long as the tweens themselves, and both values must
    // hold.
    Frames(4, 0.25);
    EXPECT_FLOAT_EQ(v, 2.5f);
    EXPECT_FLOAT_EQ(o->GetTransform().GetPosition().x, 2.5f);
    // Id 9 reaches just the value tween; the move has no id and is resumed by the next call.
    EXPECT_EQ(Tweens::ResumeById(9), 1);
    Tweens::ResumeAll();
    EXPECT_TRUE(h.IsRunning());
    // Progress goes on from 0.25 s to 0.5 s. The paused second is not made up.
    Frames(1, 0.25);
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_FLOAT_EQ(o->GetTransform().GetPosition().x, 5.0f);
}

struct LoopCase {
    // -1 loops without end.
    int loops;
    LoopType type;
    // Times must rise and be multiples of 0.25, because the test walks from one to the next in
    // frames of that length.
    std::vector<std::pair<double, float>> samples;  // time -> value
    bool aliveAtEnd;
};

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // Yoyo runs every second pass backwards: at 1.25 s the value is 0.25 of the way back from 10,
    // so 7.5. Two passes therefore end at 0 and three at 10. Restart ends at 10, not at the start
    // value of a next pass.
    const LoopCase cases[] = {
        {3, LoopType::Restart, {{0.25, 2.5f}, {1.25, 2.5f}, {2.75, 7.5f}, {3.0, 10.0f}}, false},
        {2, LoopType::Yoyo, {{0.5, 5.0f}, {1.25, 7.5f}, {1.75, 2.5f}, {2.0, 0.0f}}, false},
        {3, LoopType::Yoyo, {{1.5, 5.0f}, {2.25, 2.5f}, {3.0, 10.0f}}, false},
        {-1, LoopType::Yoyo, {{1.25, 7.5f}, {10.25, 2.5f}, {11.5, 5.0f}}, true},
        {-1, LoopType::Restart, {{100.25, 2.5f}}, true},
    };
    for (const LoopCase& c : cases) {
        // An endless tween of the case before holds references to that case's locals, so no frame
        // may run ahead of this reset. The fixed step is then set again as in the fixture.
        ResetAll();
        Time::SetFixedDeltaTime(1000.0);
        float v = -1;
        int completions = 0;
        TweenHandle h =
            Tweens::Value(0, 10, 1.0, [&](float x) { v = x; }).SetLoops(c.loops, c.type).OnComplete([&] {
                ++completions;
            });
        double now = 0;
        for (auto [t, expected] : c.samples) {
            Frames(static_cast<int>(std::lround((t - now) / 0.25)), 0.25);
            now = t;
            EXPECT_FLOAT_EQ(v, expected) << "loops " << c.loops << " at " << t;
        }
        EXPECT_EQ(h.IsAlive(), c.aliveAtEnd) << "loops " << c.loops;
        // Completion belongs to the whole run of loops, not to each pass.
        EXPECT_EQ(completions, c.aliveAtEnd ? 0 : 1) << "loops " << c.loops;
    }
}

TEST_F(TweenTest, SequenceStepsReadStartValuesWhenTheyStart) {
    GameObject* arrow = GameObject::Create("arrow");
    arrow->GetTransform().SetLocalScale(glm::vec3(0.2f));
    std::vector<std::string> log;
    float fade = 1;
    TweenHandle s = Tweens::Sequence();
    // The steps run at 0 to 0.2 s, 0.2 to 0.3 s, then the move at 0.3 to 0.8 s with the fade
    // joined to its start. The interval follows the longer of those two and ends at 1.6 s.
    s.Append(Tweens::Scale(arrow, glm::vec3(1.1f), 0.2).OnComplete([&] { log.push_back("big"); }))
        .Append(Tweens::Scale(arrow, glm::vec3(1.0f), 0.1).OnComplete([&] { log.push_back("back"); }))
        .Append(Tweens::MoveLocal(arrow, {0, 0, 5}, 0.5))
        .Join(Tweens::Value(1, 0, 0.25, [&](float f) { fade = f; }))
        .AppendInterval(0.8)
        .AppendCallback([&] { log.push_back("fade out"); })
        .OnComplete([&] { log.push_back("done"); });
    // Steps waiting inside a sequence count as well: the sequence and its four tweens already make
    // five.
    EXPECT_EQ(Tweens::Count(), 6u);

    Frames(5, 0.05);  // 0.25 s: the second step started at 1.1 and is half-way to 1.0
    EXPECT_EQ(log, std::vector<std::string>{"big"});
    EXPECT_NEAR(arrow->GetTransform().GetLocalScale().x, 1.05f, 1e-5f);
    Frames(4, 0.05);  // 0.45 s: move and fade joined at 0.3 s
    // The move has run 0.15 s of 0.5 s, so z is 1.5; the fade has run 0.15 s of 0.25 s, so it is
    // at 0.4.
    EXPECT_NEAR(arrow->GetTransform().GetLocalPosition().z, 5.0f * 0.15f / 0.5f, 1e-4f);
    EXPECT_NEAR(fade, 1.0f - 0.15f / 0.25f, 1e-4f);
    Frames(10, 0.05);  // 0.95 s: moved, faded
    EXPECT_EQ(arrow->GetTransform().GetLocalPosition().z, 5.0f);
    EXPECT_EQ(fade, 0.0f);
    Frames(12, 0.05);  // 1.55 s: the interval is not over yet (ends at 1.6 s)
    EXPECT_EQ(log, (std::vector<std::string>{"big", "back"}));
    // Frame 32 reaches 1.6 s. The callback step and the completion of the sequence both run in
    // this tick, in that order.
    Frames(1, 0.05);
    EXPECT_EQ(log, (std::vector<std::string>{"big", "back", "fade out", "done"}));
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, SequenceTakesItsFirstStepsTargetAndRefusesUsedSteps) {
    GameObject* a = GameObject::Create("a");
    TweenHandle running = Tweens::MoveX(a, 1, 1.0);
    Frames(1);
    TweenHandle s = Tweens::Sequence();
    s.Append(running);  // already ticked: refused
    EXPECT_EQ(CountLog("fresh tween"), 1);
    // The value step has no target, so it is the second step that ties the sequence to a.
    s.Append(Tweens::Value(0, 1, 0.5, [](float) {})).Append(Tweens::MoveY(a, 2, 0.5));
    bool done = false;
    s.OnComplete([&] { done = true; });
    Frames(3);
    EXPECT_EQ(Tweens::Kill(a), 2);  // the sequence (with its steps) and the running move
    EXPECT_FALSE(s.IsAlive());
    EXPECT_EQ(Tweens::Count(), 0u);
    // Over 1 s in total, longer than the two steps together, so the missing completion is due to
    // the kill.
    Frames(60);
    EXPECT_FALSE(done);
}

TEST_F(TweenTest, RealTimeTweensRunWhileGameTimeIsStopped) {
    Time::SetTimeScale(0.0);
    float game = 0, real = 0;
    int gameCalls = 0, realCalls = 0;
    Tweens::Value(0, 1, 0.5, [&](float v) { game = v; });
    Tweens::Value(0, 1, 0.5, [&](float v) { real = v; }).SetRealTime();
    Tweens::DelayedCall(0.25, [&] { ++gameCalls; });
    Tweens::DelayedCall(0.25, [&] { ++realCalls; }).SetRealTime();
    // 30 frames are 0.5 s of real time, just enough for the real-time value to end, and no game
    // time at all.
    Frames(30);
    EXPECT_EQ(game, 0.0f);
    EXPECT_EQ(real, 1.0f);
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(realCalls, 1);
    Time::SetTimeScale(0.5);  // 0.25 s of game time takes 0.5 s
    // At half scale a frame adds 1/120 s: 29 frames give about 0.242 s, and the 30th reaches 0.25
    // s.
    Frames(29);
    EXPECT_EQ(gameCalls, 0);
    Frames(1);
    EXPECT_EQ(gameCalls, 1);
}

TEST_F(TweenTest, RotationsShortWayLongWayAndEndless) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    GameObject* c = GameObject::Create("c");
    GameObject* d = GameObject::Create("d");
    // From 350 to 10 degrees is 20 degrees by the short way, so the half-way point is 0. The long
    // way would pass through 180.
    a->GetTransform().SetRotation(math::Euler(0, 350, 0));
    Tweens::Rotate(a, {0, 10, 0}, 1.0);                    // the short way, via 0
    // A blend between two orientations cannot tell 100 turns from none, so the angle itself has to
    // be driven. Here that is -360 degrees a second, which makes half a turn at 0.5 s.
    Tweens::RotateAroundLocal(b, {0, 0, 1}, -36000, 100);  // 100 turns
    Tweens::RotateZ(c, -36000, 100);                       // one Euler angle, the long way
    TweenHandle spin = Tweens::RotateAroundLocal(d, {0, 0, 1}, 360, 5).SetLoops(-1);

    Frames(2, 0.25);  // 0.5 s
    EXPECT_LT(AngleBetween(a->GetTransform().GetRotation(), math::Euler(0, 0, 0)), 0.01f);
    EXPECT_LT(AngleBetween(b->GetTransform().GetRotation(), math::Euler(0, 0, 180)), 0.01f);
    EXPECT_LT(AngleBetween(c->GetTransform().GetRotation(), math::Euler(0, 0, 180)), 0.01f);
    EXPECT_LT(AngleBetween(d->GetTransform().GetRotation(), math::Euler(0, 0, 36)), 0.01f);
    // The spin makes 72 degrees a second: 558 degrees after 7.75 s, which is one turn and 198
    // degrees.
    Frames(29, 0.25);  // 7.75 s: 1.55 turns of the endless spin
    EXPECT_LT(AngleBetween(d->GetTransform().GetRotation(), math::Euler(0, 0, 0.55f * 360)), 0.01f);
    EXPECT_LT(AngleBetween(b->GetTransform().GetRotation(), math::Euler(0, 0, -7.75f * 360)), 0.01f);
    // 100 whole turns end at the identity, and just the endless spin is left.
    Frames(369, 0.25);  // 100 s
    EXPECT_LT(AngleBetween(b->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    EXPECT_LT(AngleBetween(c->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0)), 0.01f);
    EXPECT_TRUE(spin.IsAlive());
    EXPECT_EQ(Tweens::Count(), 1u);
}

TEST_F(TweenTest, ScaleAndMovePerAxisLeaveTheOtherAxes) {
    GameObject* p = GameObject::Create("parent");
    GameObject* o = GameObject::Create("o");
    o->GetTransform().SetParent(&p->GetTransform(), false);
    p->GetTransform().SetPosition({100, 0, 0});
    o->GetTransform().SetLocalScale({2, 3, 4});
    Tweens::ScaleX(o, 0.1f, 1.0);
    Tweens::MoveLocalY(o, 10, 1.0);
    Tweens::MoveZ(p, -10, 1.0);
    Frames(60);
    ExpectVec(o->GetTransform().GetLocalScale(), {0.1f, 3, 4});
    ExpectVec(o->GetTransform().GetLocalPosition(), {0, 10, 0});
    // The world position adds the parent's (100, 0, -10) to the local (0, 10, 0), so both moves
    // show in it.
    ExpectVec(o->GetTransform().GetPosition(), {100, 10, -10});
    // Bad arguments, a null object or an axis index of 3, give a null handle and one log line each
    // instead of a tween.
    EXPECT_TRUE(Tweens::Move(nullptr, {}, 1).IsNull());
    EXPECT_TRUE(Tweens::MoveAxis(o, 3, 1, 1).IsNull());
    EXPECT_EQ(CountLog("Tweens:"), 2);
}

TEST_F(TweenTest, CallbacksMayMakeAndKillTweensDuringTheTick) {
    std::vector<std::string> log;
    TweenHandle self;
    int updates = 0;
    self = Tweens::Value(0, 1, 1.0, [&](float) {
        ++updates;
        if (updates == 2) {
            // Grow the pool well past its size while this record's callback runs.
            for (int i = 0; i < 500; ++i)
                Tweens::Value(0, 1, 10.0, [](float) {});
            // The handle must still find its own record after the pool has grown, and no update
            // may follow the kill: the count stays at 2 in the checks below.
            self.Kill();
        }
    });
    Tweens::DelayedCall(0.0, [&] {
        log.push_back("first");
        Tweens::DelayedCall(0.0, [&] { log.push_back("second"); });  // waits for the next tick
    });
    Frames(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(updates, 2);
    EXPECT_FALSE(self.IsAlive());
    EXPECT_EQ(Tweens::Count(), 500u);
    // Clears everything from inside a running callback, this call's own record included.
    Tweens::DelayedCall(0.0, [&] { Tweens::KillAll(); });
    Frames(1);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, NoHeapAllocationPerFrameWithAThousandLiveTweens) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 500; ++i)
        objects.push_back(GameObject::Create("o"));
    float sink = 0;
    // The mix is 250 moves, 250 endless rotations, 400 yoyo values and 100 bound calls. None of
    // them can finish in the 202 frames of this test, about 3.4 s, but the 2 s rotations do wrap
    // round.
    for (int i = 0; i < 500; ++i) {
        if (i % 2) {
            Tweens::Move(objects[i], {1, 2, 3}, 1000.0).SetEase(Ease::OutCubic);
        } else {
            Tweens::RotateAroundLocal(objects[i], {0, 1, 0}, 360, 2.0).SetLoops(-1);
        }
    }
    for (int i = 0; i < 400; ++i)
        Tweens::Value(0, 1, 5.0, [&sink](float v) { sink += v; }).SetLoops(-1, LoopType::Yoyo);
    for (int i = 0; i < 100; ++i)
        Tweens::DelayedCall(objects[i], 1000.0, [] {});
    ASSERT_EQ(Tweens::Count(), 1000u);
    // Start values are read on the first tick, so these frames keep such one-time work out of the
    // counts.
    Frames(2);
    {
        // First the tween tick on its own, then whole frames, so that a failure shows which of the
        // two allocates.
        test::AllocScope scope;
        for (int i = 0; i < 100; ++i)
            Tweens::Tick(1.0 / 60.0, 1.0 / 60.0);
        EXPECT_EQ(scope.Count(), 0u);
    }
    {
        test::AllocScope scope;
        Frames(100);
        EXPECT_EQ(scope.Count(), 0u) << "through the frame loop";
    }
    EXPECT_EQ(Tweens::Count(), 1000u);
}

}  // namespace
}  // namespace km
