// The medal and bullet flights (nothing in the game starts them): the cubic path through four
// anchors, the icons turned to it, and the order of the flights up to the bullets' callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/settle/SettleAniCtrl.h"
#include "engine/core/Math.h"
#include "src/battle/settle/SettleFixture.h"

namespace settletest {
namespace {

// Checks the path arithmetic on its own through the static PointAt and AngleAt, then plays a whole
// flight on a component built by hand. Anchors and icons have to be assigned before the
// component's first frame, because its paths are made then; PlayStarAni comes after that. The
// flight is sampled every 0.35 s.
class SettleAniCtrlTest : public SettleTest {};

TEST_F(SettleAniCtrlTest, APathRunsThroughItsEndsAndTurnsTheIconAlongIt) {
    const SettleAniCtrl::Path up = {glm::vec3(0, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 2, 0),
                                    glm::vec3(0, 3, 0)};
    EXPECT_EQ(SettleAniCtrl::PointAt(up, 0.0f), up[0]);
    EXPECT_EQ(SettleAniCtrl::PointAt(up, 1.0f), up[3]);
    // The controls are evenly spaced on a straight line, so the cubic gives (0 + 3 * 1 + 3 * 2 +
    // 3) / 8 = 1.5 at its middle.
    EXPECT_NEAR(SettleAniCtrl::PointAt(up, 0.5f).y, 1.5f, 1e-5f);
    // Angles are in degrees from the x axis, so straight up is 90.
    EXPECT_NEAR(SettleAniCtrl::AngleAt(up, 0.5f), 90.0f, 0.01f);
    // The first leg, (0, 0) to (1, 0), points along x and the last, (2, 1) to (2, 2), along y, so
    // the icon turns from 0 to 90 degrees.
    const SettleAniCtrl::Path arc = {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(2, 1, 0),
                                     glm::vec3(2, 2, 0)};
    EXPECT_NEAR(SettleAniCtrl::AngleAt(arc, 0.0f), 0.0f, 0.5f) << "leaves along its first control";
    EXPECT_NEAR(SettleAniCtrl::AngleAt(arc, 1.0f), 90.0f, 0.5f) << "arrives along its last";
}

TEST_F(SettleAniCtrlTest, GoldMeetsTheOthersThenCopperFliesOnAndTheBulletsFollow) {
    km::GameObject* root = km::GameObject::Create("Settle");
    auto* ctrl = root->AddComponent<SettleAniCtrl>();
    for (int i = 0; i < 13; ++i) {
        km::GameObject* anchor = km::GameObject::Create("pos" + std::to_string(i));
        // Each anchor's x equals its index, so an icon's position tells which anchor it has
        // reached.
        anchor->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        ctrl->pos.push_back(anchor->GetHandle());
    }
    for (auto* icon : {&ctrl->go_Copper, &ctrl->go_Sliver, &ctrl->go_Gold, &ctrl->bullet}) {
        km::GameObject* o = km::GameObject::Create("icon");
        // Icons begin inactive and at zero scale, so a scale of 1 later on can only come from the
        // flight.
        o->GetTransform().SetLocalScale(glm::vec3(0.0f));
        o->SetActive(false);
        *icon = o->GetHandle();
    }
    Step();  // starts: the paths
    int done = 0;
    trace.clear();
    ctrl->PlayStarAni(Result(ShootPhase::Gold), 2, nullptr, [&done] { ++done; });
    EXPECT_TRUE(ctrl->go_Gold.Get()->IsActiveSelf());
    // The meeting is over by now: gold and silver are hidden and copper stands alone at full size.
    Seconds(0.35);
    EXPECT_FALSE(ctrl->go_Gold.Get()->IsActiveSelf());
    EXPECT_FALSE(ctrl->go_Sliver.Get()->IsActiveSelf());
    EXPECT_EQ(ctrl->go_Copper.Get()->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    Seconds(0.35);
    EXPECT_EQ(ctrl->go_Copper.Get()->GetTransform().GetPosition(), glm::vec3(12, 0, 0))
        << "the main star path's end";
    EXPECT_EQ(done, 0);
    Seconds(0.35);
    EXPECT_EQ(done, 1) << "0.15 s after the second bullet started";
    EXPECT_EQ(ctrl->bullet.Get()->GetTransform().GetLocalScale(), glm::vec3(1.0f));
    // One sound for the meeting and one for each of the 2 bullets asked for in PlayStarAni. The
    // trace was cleared just before the call, so nothing earlier is counted.
    EXPECT_EQ(CountLines("sound SE_SCORE_SHOW"), 3) << "the meeting and each bullet";
}

}  // namespace
}  // namespace settletest
