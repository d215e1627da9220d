// Thirty battle loads through the real roads, played by the automatic player from a fresh
// persistent folder: level 1 won, level 2 failed (six misses, the offer declined, the fail panel's
// Replay) and won, then level 3 won and replayed from the result screen until the thirtieth match.
// What lives at each `battle ready` must be the same at the thirtieth as at the tenth.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/core/Trace.h"
#include "engine/events/MessengerStats.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneWorld.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"
#include "engine/tween/Tweens.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/mvc/OrvexFacade.h"
#include "support/EngineTest.h"
#include "tools/AutoPlayer.h"

namespace km::test {
namespace {

constexpr double kDt = 1.0 / 60.0;
constexpr int kLoads = 30;
constexpr int kMaxFrames = 60 * 60 * 20;

struct Live {
    size_t objects = 0, components = 0, colliders = 0, listeners = 0, mediators = 0;
    size_t timers = 0, tweens = 0, routines = 0, queued = 0;
    friend bool operator==(const Live&, const Live&) = default;
};

void PrintTo(const Live& l, std::ostream* os) {
    *os << "{objects " << l.objects << ", components " << l.components << ", colliders " << l.colliders
        << ", listeners " << l.listeners << ", mediators " << l.mediators << ", timers " << l.timers
        << ", tweens " << l.tweens << ", routines " << l.routines << ", queued " << l.queued << "}";
}

Live Count() {
    Live l;
    l.objects = SceneWorld::LiveObjectCount();
    l.components = SceneWorld::LiveComponentCount();
    l.colliders = PhysicsWorld::Instance().ColliderCount();
    l.listeners = MessengerListenerTotal();
    for (const char* name : {"SplashMediator", "GameMediator", "ShootMediator", "RecMediator", "QuitMediator",
                             "LoadingMediator"})
        l.mediators += OrvexFacade::Instance().HasMediator(name);
    l.timers = Timers::PendingCount();
    l.tweens = Tweens::Count();
    l.routines = Routines::RunningCount();
    if (MonoAsyncTask* q = MonoAsyncTask::Instance()) l.queued = q->PendingCount();
    return l;
}

class AutoplaySoakTest : public EngineTest {};

TEST_F(AutoplaySoakTest, ThirtyLoadsLeaveWhatLivesAtTheTenth) {
    const std::string plan = (TempDir() / "plan.txt").string();
    std::ofstream(plan) << "2: miss miss miss miss miss miss\n";
    std::string why;
    std::unique_ptr<AutoPlayer> player = AutoPlayer::Make(plan, why);
    ASSERT_NE(player, nullptr) << why;
    player->SetReplayFrom(3);

    std::vector<std::string> loads;
    std::vector<Live> atReady;
    int readies = 0;
    Trace::Enable([&](std::string_view line) {
        const std::string_view text = line.substr(line.find(' ') + 1);
        if (text.starts_with("battle load ")) loads.emplace_back(text);
        if (text.starts_with("battle ready ")) ++readies;
    });
    ASSERT_TRUE(app::StartServices((TempDir() / "p").string(), KM_INSTALLDATA_DIR, 1));
    player->AttachToFrameLoop();
    int seen = 0;
    for (int f = 0; f < kMaxFrames && static_cast<int>(atReady.size()) < kLoads; ++f) {
        app::RunFrames(1, kDt);
        // Counted after the frame whose view reported the ready shooter.
        for (; seen < readies; ++seen)
            atReady.push_back(Count());
    }
    Trace::Disable();
    ASSERT_EQ(atReady.size(), static_cast<size_t>(kLoads));
    // A result screen loads the next level's field behind itself, so level 4 loads before each replay.
    const std::vector<std::string> road = {
        "battle load 1 0 True",  "battle load 2 0 False", "battle load 2 0 True",  "battle load 3 0 False",
        "battle load 4 0 False", "battle load 3 0 True",  "battle load 4 0 False", "battle load 3 0 True"};
    ASSERT_GE(loads.size(), road.size());
    for (size_t i = 0; i < road.size(); ++i)
        EXPECT_EQ(loads[i], road[i]) << i;
    EXPECT_EQ(atReady[kLoads - 1], atReady[9]);
    EXPECT_EQ(CountLog("", LogLevel::Error), 0);
    player.reset();
    app::Finish();
}

}  // namespace
}  // namespace km::test
