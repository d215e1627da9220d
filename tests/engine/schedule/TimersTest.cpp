// Delayed calls, condition calls, and the clock set.
#include "engine/schedule/Timers.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using TimersTest = EngineTest;

// Each test makes timers or sets clocks, steps the frame loop by hand, and then reads back
// counters, recorded frame numbers or the time values. Nothing moves between steps, so every
// expected number follows from the count and length of the frames: a plain step lasts 1/60 s, and
// the first one is frame 1. Callbacks write to locals captured by reference, so those locals must
// outlive the steps that can run them. The last two tests leave the loop aside for the most part
// and check date arithmetic and UTC text against tables.
TEST_F(TimersTest, DelayedCallFiresOnceAtItsDueFrameNeverInsideTheCall) {
    std::vector<int64_t> fired;
    auto note = [&] { fired.push_back(Time::FrameCount()); };
    Timers::DelayedCall(note, 0.0);
    Timers::DelayedCall(note, 0.5);
    EXPECT_TRUE(fired.empty());
    // At 1/60 s a frame, 0.5 s is due at frame 30. The ten extra steps would show a second firing.
    FrameLoop::Step(40);
    EXPECT_EQ(fired, (std::vector<int64_t>{1, 30}));

    // A 0-second call made by a callback waits for the next frame too.
    fired.clear();
    Timers::DelayedCall(
        [&] {
            note();
            Timers::DelayedCall(note, 0.0);
        },
        0.0);
    // The clock stands at frame 40, so the outer call runs at 41 and the one it makes at 42. The
    // third step shows that neither repeats.
    FrameLoop::Step(3);
    EXPECT_EQ(fired, (std::vector<int64_t>{41, 42}));
}

TEST_F(TimersTest, TimeScaleHoldsGameTimersButNotRealTimeOnes) {
    int game = 0, real = 0;
    Timers::DelayedCall([&] { ++game; }, 0.1);
    Timers::DelayedCallRealtime([&] { ++real; }, 0.1);
    Time::SetTimeScale(0.0);
    // 0.1 s is six frames. The real-time call is long past due after 60, while the game timer has
    // gained nothing.
    FrameLoop::Step(60);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1.0);
    // Stopped frames leave no credit: the game timer still needs its full six frames.
    FrameLoop::Step(6);
    EXPECT_EQ(game, 1);
}

TEST_F(TimersTest, CancelIsNullSafeAndIdempotentAndOwnerBoundCallsDieWithTheOwner) {
    int calls = 0;
    TimerHandle t = Timers::DelayedCall([&] { ++calls; }, 0.1);
    EXPECT_TRUE(Timers::IsPending(t));
    Timers::Cancel(t);
    Timers::Cancel(t);
    Timers::Cancel(TimerHandle{});
    EXPECT_FALSE(Timers::IsPending(t));

    GameObject* owner = GameObject::Create("owner");
    // The calls add 1, 10 and 100, so the sum tells which of them ran: 100 means just the one
    // without an owner.
    Timers::DelayedCall([&] { calls += 10; }, 0.1, owner);
    TimerHandle fired = Timers::DelayedCall([&] { calls += 100; }, 0.0);
    GameObject::Destroy(owner);
    // Thirty frames pass the 0.1 s due time, so the owner's call is missing because it was
    // dropped, not because it was early.
    FrameLoop::Step(30);
    EXPECT_EQ(calls, 100);
    Timers::Cancel(fired);  // after it fired: nothing
    EXPECT_EQ(Timers::PendingCount(), 0u);

    // A callback may cancel a later timer of the same frame.
    int late = 0;
    TimerHandle victim;
    // Made first, so it runs before the victim in the shared due frame. It captures the handle by
    // reference because the handle is assigned on the next line.
    Timers::DelayedCall([&] { Timers::Cancel(victim); }, 0.0);
    victim = Timers::DelayedCall([&] { ++late; }, 0.0);
    FrameLoop::Step(1);
    EXPECT_EQ(late, 0);
}

TEST_F(TimersTest, WaitCallUntilChecksOncePerFrameFromTheNextFrame) {
    int checks = 0;
    int64_t firedAt = 0;
    // The condition counts its own checks and holds at the fourth. Ten steps follow, so a count of
    // 4 also shows that checking stops once it has held.
    Timers::WaitCallUntil([&] { return ++checks == 4; }, [&] { firedAt = Time::FrameCount(); });
    EXPECT_EQ(checks, 0);
    FrameLoop::Step(10);
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(firedAt, 4);
}

TEST_F(TimersTest, ClocksAdvanceFromTheFrameLoopOnly) {
    Time::SetTimeScale(0.5);
    // Each frame adds 0.1 s of real time and, at scale 0.5, 0.05 s of game time.
    FrameLoop::Step(3, 0.1);
    EXPECT_EQ(Time::FrameCount(), 3);
    EXPECT_NEAR(Time::RealTime(), 0.3, 1e-12);
    EXPECT_NEAR(Time::GameTime(), 0.15, 1e-12);
    EXPECT_NEAR(Time::DeltaTime(), 0.05, 1e-12);
    EXPECT_NEAR(Time::UnscaledDeltaTime(), 0.1, 1e-12);
    // 0.15 s of game time: seven fixed steps of 0.02.
    EXPECT_NEAR(Time::FixedTime(), 0.14, 1e-9);

    ClearLog();
    // A negative scale is refused: the 0.5 set above stays and one line is logged.
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::TimeScale(), 0.5);
    EXPECT_EQ(CountLog("time scale"), 1);
}

TEST_F(TimersTest, FixedStepsAreCappedPerFrame) {
    int steps = 0;
    // A system in the physics phase runs once per fixed step, so it serves as the step counter.
    FrameSystems::Add(FramePhase::Physics, "count", [&] {
        ++steps;
        EXPECT_TRUE(Time::InFixedStep());
        EXPECT_DOUBLE_EQ(Time::DeltaTime(), 0.02);
    });
    FrameLoop::Step(1, 1.0);  // 50 steps due, 8 run, the rest is dropped
    EXPECT_EQ(steps, Time::kDefaultMaxFixedSteps);
    // One step's worth of time runs exactly one step. If the 42 dropped steps were still owed,
    // this frame would run eight again.
    FrameLoop::Step(1, 0.02);
    EXPECT_EQ(steps, Time::kDefaultMaxFixedSteps + 1);
    EXPECT_FALSE(Time::InFixedStep());
}

TEST_F(TimersTest, WallClockIsFixedUnlessReplaced) {
    // Default: 2024-01-01T00:00:00Z, moving with real time.
    EXPECT_EQ(Time::Wall().LocalToday(), (LocalDate{2024, 1, 1}));
    FrameLoop::Step(2, 0.5);
    EXPECT_DOUBLE_EQ(Time::Wall().UtcNow(), FixedWallClock::kDefaultStart + 1.0);

    struct Case {
        double utc;
        // Minutes added to UTC before the day is taken: 23:30 plus 60 is 00:30 on March 1. With -1
        // at instant 0 the time is negative, so the day must round down, to December 31, 1969.
        int offset;
        LocalDate date;
    };
    // 2024-02-29T23:30:00Z is 1709249400.
    const Case cases[] = {
        {1709249400.0, 0, {2024, 2, 29}},
        {1709249400.0, 60, {2024, 3, 1}},
        {1709249400.0, -24 * 60, {2024, 2, 28}},
        {0.0, -1, {1969, 12, 31}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WallClock::DateOf(c.utc, c.offset), c.date) << c.utc << " " << c.offset;

    Time::SetWallClock(std::make_unique<FixedWallClock>(1709249400.0, 60, false));
    EXPECT_EQ(Time::Wall().LocalOffsetMinutes(), 60);
    EXPECT_EQ(Time::Wall().LocalToday(), (LocalDate{2024, 3, 1}));
}

TEST_F(TimersTest, UtcTextParsesOnlyRealInstants) {
    struct Case {
        const char* text;
        bool ok;
        double utc;
    };
    const Case cases[] = {
        {"2024-01-01T00:00:00Z", true, FixedWallClock::kDefaultStart},
        {"2024-01-01T06:00:00Z", true, FixedWallClock::kDefaultStart + 6 * 3600},
        {"2024-02-29T23:30:00Z", true, 1709249400.0},
        {"1970-01-01T00:00:00Z", true, 0.0},
        {"2023-02-29T00:00:00Z", false, 0},  // not a leap year
        {"2024-04-31T00:00:00Z", false, 0},
        {"2024-13-01T00:00:00Z", false, 0},
        {"2024-01-01T24:00:00Z", false, 0},
        {"2024-01-01T00:60:00Z", false, 0},
        {"2024-01-01 00:00:00Z", false, 0},
        {"2024-01-01T00:00:00", false, 0},
        {"2024-1-01T00:00:00Z", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        // The value -1 marks an untouched output, since 0 is a valid result for the start of 1970.
        // Rejected text must leave it as it was.
        double utc = -1;
        EXPECT_EQ(WallClock::ParseUtc(c.text, utc), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(utc, c.ok ? c.utc : -1) << c.text;
    }
}

}  // namespace
}  // namespace km::test
