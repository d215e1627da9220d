// The test range over many shots: 200 rifle shots over the six lanes, the scene loaded again
// every 20, each shot ending once, and what lives after each load (objects, routines, timers,
// messenger listeners) the same as after the first load that followed shots.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"
#include "engine/time/Time.h"
#include "shooting/player/PlayerInfo.h"
#include "support/EngineTest.h"
#include "tools/TestRange/TestRange.h"

namespace km::test {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kLoads = 10;
constexpr int kShotsPerLoad = 20;
// Frames per shot: the touch, the release 100 frames later, the longest hold and the re-arming
// (after every fifth shot the refill of the rifle's clip, during which touches are closed).
constexpr int kShotFrames = 300;
// Frames after a load before the first touch (set-up, the first batch of arrows, the 1 s obstacle
// cue of the first load).
constexpr int kSettle = 90;
constexpr int32_t kUnlimitedShots = 2147483647;

struct Live {
    size_t objects = 0;
    size_t routines = 0;
    size_t timers = 0;
    size_t listeners = 0;
    friend bool operator==(const Live&, const Live&) = default;
};

void PrintTo(const Live& l, std::ostream* os) {
    *os << "{objects " << l.objects << ", routines " << l.routines << ", timers " << l.timers
        << ", listeners " << l.listeners << "}";
}

Live Count() {
    Live l;
    l.objects = SceneWorld::LiveObjectCount();
    l.routines = Routines::RunningCount();
    l.timers = Timers::PendingCount();
    for (const char* e : {"TARGET_BE_HIT", "TARGET_DEAD", "START", "UPDATE_PLAYER_SCORE", "MATCH_END"})
        l.listeners += Messenger::ListenerCount(e);
    return l;
}

// Twenty rifle shots over the lanes, the first touch at frame `base`.
std::string Shots(int64_t base) {
    std::string s;
    for (int i = 0; i < kShotsPerLoad; ++i) {
        const int64_t at = base + int64_t{i} * kShotFrames;
        s += std::to_string(at - 10) + " key press " + std::to_string(1 + i % 6) + "\n";
        s += std::to_string(at) + " down 0 540 960\n";
        s += std::to_string(at + 100) + " up 0\n";
    }
    return s;
}

class TestRangeSoakTest : public EngineTest {};

TEST_F(TestRangeSoakTest, TwoHundredShotsOverTenLoadsLeaveNothingBehind) {
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1, "TestRange"));
    int ends = 0;
    int launches = 0;
    Trace::Enable([&](std::string_view line) {
        if (line.ends_with(" shot end")) ++ends;
        if (line.find(" shot launch ") != std::string_view::npos) ++launches;
    });
    std::vector<Live> afterLoad;
    for (int load = 0; load < kLoads; ++load) {
        SCOPED_TRACE(load);
        if (load) SceneManager::LoadScene("TestRange");
        ASSERT_EQ(app::RunFrames(kSettle, kDt), kSettle);
        // The range's challenge grants seven shots; the soak needs more.
        TestRange* range = SceneManager::FindFirst<TestRange>();
        ASSERT_TRUE(range && range->player());
        range->player()->initedArrowCnt = kUnlimitedShots;
        afterLoad.push_back(Count());
        const auto script = InputScript::Parse(Shots(Time::FrameCount() + 20), "soak");
        ASSERT_TRUE(script);
        InputScriptPlayer player(*script);
        player.AttachToFrameLoop();
        const int frames = 20 + kShotsPerLoad * kShotFrames;
        ASSERT_EQ(app::RunFrames(frames, kDt, &player), frames);
        EXPECT_EQ(launches, (load + 1) * kShotsPerLoad);
        EXPECT_EQ(ends, launches) << "every shot ends once";
        // The first shots make one lasting object beside the start-up object (a sound channel), so
        // the loads compare with the first load after shots.
        if (load > 1) {
            EXPECT_EQ(afterLoad.back(), afterLoad[1]);
        }
    }
    Trace::Disable();
    EXPECT_EQ(CountLog("", LogLevel::Error), 0);
    app::Finish();
}

}  // namespace
}  // namespace km::test
