// The runner's own set-up, in process: the game started as `kestrelmark` starts it, then a won
// match that raises the best level reports it to analytics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Runner.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/core/Trace.h"
#include "frame/core/Core.h"
#include "support/EngineTest.h"
#include "targets/manager/RandomGenerator.h"

namespace km::test {
namespace {

class RunnerSetUpTest : public EngineTest {};

TEST_F(RunnerSetUpTest, ARaisedBestLevelReachesAnalytics) {
    std::vector<std::string> analytics;
    Trace::Enable([&](std::string_view line) {
        if (line.find(" analytics ") != std::string_view::npos) analytics.emplace_back(line);
    });
    app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1);
    ASSERT_EQ(app::RunFrames(120, 1.0 / 60.0), 120);
    ASSERT_NE(QelCore::Core::DCore, nullptr) << "the framework is built";
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);
    analytics.clear();

    // The match of the level after the best one is won (the battle flow's part).
    const int level = proxy->maxlevel() + 1;
    proxy->create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    Qel::Data::PlayerShootParam result;
    result.winLose = WinOrLose::Win;
    result.phase = ShootPhase::Silver;
    proxy->shootParam(result);
    proxy->changeParam(proxy->param().gameType);
    app::Finish();

    ASSERT_EQ(analytics.size(), 1u);
    EXPECT_NE(analytics[0].find(" analytics logLevel " + std::to_string(level)), std::string::npos)
        << analytics[0];
}

// --seed seeds the targets' random source too: one seed draws the same values twice, another
// seed draws others.
TEST_F(RunnerSetUpTest, TheSeedAlsoSeedsTheTargetsRandomSource) {
    auto draw = [this](uint64_t seed, const char* folder) {
        app::StartServices((TempDir() / folder).string(), KM_INSTALLDATA_DIR, seed);
        RandomGenerator values;
        values.Init(5);
        app::Finish();
        ResetAll();
        return values.m_listValues;
    };
    const auto first = draw(7, "a");
    EXPECT_EQ(draw(7, "b"), first);
    EXPECT_NE(draw(8, "c"), first);
}

}  // namespace
}  // namespace km::test
