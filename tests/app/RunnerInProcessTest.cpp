// The runner in process: once start-up and the first battle's load are done, a frame allocates
// nothing on any thread; at the end no routine is left waiting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Trace.h"
#include "engine/schedule/Routine.h"
#include "engine/time/Time.h"
#include "support/AllocCounter.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

class RunnerInProcessTest : public EngineTest {};

TEST_F(RunnerInProcessTest, IdleFramesAfterStartUpAllocateNothing) {
    // One persistent folder: the first case installs and saves, the second is a returning start.
    const std::string persist = TempDir().string();
    for (const char* name : {"first start", "returning start"}) {
        SCOPED_TRACE(name);
        std::vector<std::string> lines;
        Trace::Enable([&](std::string_view line) { lines.emplace_back(line); });
        size_t startUp = 0;
        {
            AllocScope scope;
            app::StartServices(persist, KM_INSTALLDATA_DIR, 1);
            ASSERT_EQ(app::RunFrames(240, 1.0 / 60.0), 240);
            startUp = scope.Count();
        }
        EXPECT_GT(startUp, 1000u) << "the start-up did run, and was counted";
        bool battleRequested = false;
        bool battleLoaded = false;
        for (const auto& l : lines) {
            battleRequested = battleRequested || l.find(" battle load 1 0 ") != std::string::npos;
            battleLoaded = battleLoaded || l.find(" notify loading mute out") != std::string::npos;
        }
        ASSERT_TRUE(battleRequested) << "start-up reached the menu's battle request";
        ASSERT_TRUE(battleLoaded) << "the first battle's loading road ended";
        const size_t linesBefore = lines.size();
        {
            AllocScope scope;
            ASSERT_EQ(app::RunFrames(300, 1.0 / 60.0), 300);
            EXPECT_EQ(scope.Count(), 0u);
        }
        EXPECT_EQ(lines.size(), linesBefore) << "the frames were idle";
        app::Finish();
        ServiceRegistry::ResetAll();
        Trace::Reset();
    }
}

TEST_F(RunnerInProcessTest, FinishDestroysTheRoutinesStillWaiting) {
    // Early in start-up the splash loop and the loaders still wait; their frames must not outlive
    // the run (a leak at exit otherwise).
    app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1);
    ASSERT_EQ(app::RunFrames(3, 1.0 / 60.0), 3);
    ASSERT_GT(Routines::RunningCount(), 0u);
    app::Finish();
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RunnerInProcessTest, WallClockStartsAtTheGivenInstant) {
    const double start = FixedWallClock::kDefaultStart + 6 * 3600;
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1, app::kStartScene, {}, start));
    ASSERT_EQ(app::RunFrames(60, 1.0 / 60.0), 60);
    EXPECT_NEAR(Time::Wall().UtcNow(), start + 1.0, 1e-6);
    app::Finish();
}

}  // namespace
}  // namespace km::test
