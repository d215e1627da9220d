// The per-round wind step of the shooting view: off while the A/B switch is off; on, the match's
// first call only counts, then the wind is drawn on the second call and every `windChange` calls
// after it (0: the second call only), from the level's lowest and highest wind.
#include <gtest/gtest.h>

#include <vector>

#include "services/ads/ContrastTest.h"
#include "shooting/wind/WindManager.h"
#include "src/battle/settle/SettleFixture.h"

namespace settletest {
namespace {

class WindStepTest : public SettleTest {
protected:
    // The calls (1-based) of `calls` on which the wind was drawn again.
    std::vector<int> DrawnOn(int calls) {
        std::vector<int> drawn;
        view->reCalcWindCount = -1;
        view->mMediator = mediator.get();
        const glm::vec3 unchanged(99.0f);
        for (int call = 1; call <= calls; ++call) {
            WindManager::Instance().m_activatedWindForce = unchanged;
            view->InitWind();
            if (WindManager::Instance().m_activatedWindForce != unchanged) drawn.push_back(call);
        }
        return drawn;
    }
};

TEST_F(WindStepTest, TheWindIsDrawnOnTheSecondCallThenEveryWindChangeCalls) {
    corvane::LevelDefine* row = Tables().GetLevelByID(kLevel);
    ASSERT_NE(row, nullptr);
    row->windMin = 1.0f;
    row->windMax = 3.9f;  // truncated to 3
    struct Case {
        int windChange;
        std::vector<int> drawn;
    };
    ContrastTest::SetMetas({ContrastTest::OPEN_WIND});
    for (const Case& c :
         {Case{2, {2, 4, 6}}, Case{1, {2, 3, 4, 5, 6}}, Case{0, {2}}, Case{-1, {2, 3, 4, 5, 6}}}) {
        SCOPED_TRACE(c.windChange);
        row->windChange = c.windChange;
        EXPECT_EQ(DrawnOn(6), c.drawn);
        if (c.drawn.back() != 6) continue;  // the last call left the marker
        const float strength =
            glm::length(WindManager::Instance().m_activatedWindForce) / WindManager::kForcePerStrength;
        EXPECT_GE(strength, 0.99f);
        EXPECT_LE(strength, 3.01f);
    }
    ContrastTest::SetMetas({});
    row->windChange = 1;
    EXPECT_TRUE(DrawnOn(6).empty()) << "off with the switch";
}

}  // namespace
}  // namespace settletest
