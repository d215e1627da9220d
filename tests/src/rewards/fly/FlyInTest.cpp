// The currency fly-in of the menu root (what is credited and when, the clip, the icon groups and
// the counters) and the icon burst (its angles and the throw before the homing).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "data/player/Player.h"
#include "engine/scene/GameObject.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/map/ChallengeItem.h"
#include "rewards/fly/CurrencyAniCtrl.h"
#include "rewards/fly/FlyIconAnim.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/UIManager.h"

namespace weapontest {
namespace {

// Both tests drive live objects frame by frame with Step and Seconds, then read the components'
// own fields.
class FlyInTest : public WeaponTest {};

TEST_F(FlyInTest, PendingCurrencyIsCreditedFirstThenFliesAndCounts) {
    struct Case {
        int coins;
        int diamonds;
        const char* clip;
    };
    // Diamonds alone, coins alone and both together each select their own clip.
    for (const Case c : {Case{0, 4, "CurrencyPopupDiamondAni"}, Case{30, 0, "CurrencyPopupMoneyAni"},
                         Case{30, 4, "CurrencyPopupAni"}}) {
        SCOPED_TRACE(c.clip);
        corvane::Player& p = corvane::Player::instance();
        p.SetDollars(100);
        p.SetDiamonds(7);
        km::GameObject* root = UnPackTemplates::Instantiate("UnPack/GameRootNew");
        ASSERT_NE(root, nullptr);
        Step();
        CurrencyAniCtrl* ctrl = root->GetComponentInChildren<CurrencyAniCtrl>(true);
        ASSERT_NE(ctrl, nullptr);
        ASSERT_FALSE(ctrl->mCoins.empty());
        ASSERT_FALSE(ctrl->mDiamonds.empty());
        km::GameObject* cellObj = km::GameObject::Create("Cell");
        km::GameObject* start = km::GameObject::Create("Start");
        // A point away from the origin, so the position check below cannot pass on a default of
        // zero.
        start->GetTransform().SetPosition({300.0f, 400.0f, 0.0f});
        ChallengeItem* cell = cellObj->AddComponent<ChallengeItem>();
        cell->startPos = start->GetHandle();
        // With an argument these calls set the pending amounts, without one they read them. They
        // must be set before PlayCurrencyAni, which moves them into the balance: 30 and 4 pending
        // turn 100 and 7 into 130 and 11, and leave both at 0.
        UIManager::TempCoins(c.coins);
        UIManager::TempDiamonds(c.diamonds);
        ctrl->PlayCurrencyAni(7, cell);
        EXPECT_EQ(p.dollars(), 100 + c.coins) << "credited before any animation";
        EXPECT_EQ(p.diamonds(), 7 + c.diamonds);
        EXPECT_EQ(UIManager::TempCoins(), 0);
        EXPECT_EQ(UIManager::TempDiamonds(), 0);
        // Early in the clip the icons are still hidden; they appear once its full length has
        // passed, hence the wait on GetAniLength below.
        Seconds(0.25);
        ASSERT_TRUE(ctrl->go.Get()->IsActiveSelf());
        EXPECT_EQ(ctrl->go.Get()->GetTransform().GetPosition(), start->GetTransform().GetPosition());
        EXPECT_TRUE(ctrl->ani.Get()->IsPlaying(c.clip));
        EXPECT_FALSE(ctrl->mCoins[0].Get()->IsActiveSelf());
        Seconds(ctrl->GetAniLength() + 0.05);
        EXPECT_EQ(ctrl->mCoins[0].Get()->IsActiveSelf(), c.coins > 0) << "only what is pending flies";
        EXPECT_EQ(ctrl->mDiamonds[0].Get()->IsActiveSelf(), c.diamonds > 0);
        // The counters: 0.6 s after the flight, 0.5 s of counting up to the new amounts.
        Seconds(0.6 + 0.25);
        // Counting runs from about 0.6 s to 1.1 s after the flight. The 0.85 s wait lands in the
        // middle of it, and the next 0.5 s reaches 1.35 s, past its end.
        const std::string halfway = ctrl->coinsTxt.Get()->GetText();
        Seconds(0.5);
        EXPECT_EQ(ctrl->coinsTxt.Get()->GetText(), std::to_string(100 + c.coins));
        EXPECT_EQ(ctrl->diamondsTxt.Get()->GetText(), std::to_string(7 + c.diamonds));
        // With no coins pending the counter starts and ends at 100, so a halfway value could not
        // differ.
        if (c.coins > 0) {
            EXPECT_NE(halfway, std::to_string(100 + c.coins)) << "still counting";
        }
        EXPECT_FALSE(ctrl->mCoins[0].Get()->IsActiveSelf()) << "arrived icons hide";
        // A second credit when the counting ends would read 160 instead of 130.
        EXPECT_EQ(p.dollars(), 100 + c.coins) << "credited once";
        km::GameObject::Destroy(root);
        km::GameObject::Destroy(cellObj);
        km::GameObject::Destroy(start);
        Step();
    }
    // Halves round to even.
    EXPECT_EQ(CurrencyAniCtrl::CounterValue(2.5f), 2);
    // Truncation would also turn 2.5 into 2, and rounding halves up would also turn 3.5 into 4;
    // the two together allow neither.
    EXPECT_EQ(CurrencyAniCtrl::CounterValue(3.5f), 4);
    EXPECT_EQ(CurrencyAniCtrl::CounterValue(3.4f), 3);
}

TEST_F(FlyInTest, ABurstThrowsItsIconsThenHomesOnTheEnd) {
    km::GameObject* host = km::GameObject::Create("Burst");
    km::GameObject* container = km::GameObject::Create("Container");
    km::GameObject* clone = km::GameObject::Create("Icon");
    km::GameObject* from = km::GameObject::Create("From");
    km::GameObject* to = km::GameObject::Create("To");
    clone->SetActive(false);
    // Far enough away that one frame of homing does not arrive.
    to->GetTransform().SetLocalPosition({2000.0f, 0.0f, 0.0f});
    FlyIconAnim* burst = host->AddComponent<FlyIconAnim>();
    burst->ImgClone = clone->GetHandle();
    burst->Container = container->GetHandle();
    burst->LocalPosStart = from->GetHandle();
    burst->LocalPosEnd = to->GetHandle();
    int completed = 0;
    burst->Complete = [&completed] { ++completed; };
    // A frame runs before Play so that the component has started; the angle it has then, 0, is
    // what Stop must bring back.
    Step();
    const float pi = glm::pi<float>();
    burst->Play();
    ASSERT_EQ(burst->DataList.size(), 10u);
    // The first angle is known only to lie between 0 and pi. Play has already added its pi/10
    // step, so that is taken off again before the range check.
    const float first = burst->Rotate - pi / 10.0f;
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, pi);
    burst->Stop();
    // Stop runs Complete even though no icon has reached the end.
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(burst->Rotate, 0.0f) << "Stop restores the angle the component started with";
    // Stop has reset the angle to 0. Putting the first one back makes the next two bursts
    // predictable, as each Play adds pi/10 to the angle it finds.
    burst->Rotate = first;
    burst->Play();
    EXPECT_FLOAT_EQ(burst->Rotate, first + pi / 10.0f);
    burst->Play();
    EXPECT_FLOAT_EQ(burst->Rotate, first + 2.0f * pi / 10.0f) << "the next burst starts pi/10 further";

    // One icon thrown straight up at ySpeed 40: five rising frames, then the homing.
    burst->DataList.resize(1);
    // This reference holds while DataList keeps its storage; the check after the homing frame
    // indexes the list again.
    FlyIconData& d = burst->DataList[0];
    d.ySpeed = 40.0f;
    d.xDir = 0.0f;
    d.yDir = 1.0f;
    d.speed = 0.0f;
    d.endX = 2000.0f;
    d.endY = 0.0f;
    km::GameObject* icon = d.data.Get();
    ASSERT_NE(icon, nullptr);
    icon->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    std::vector<float> rises;
    for (int i = 0; i < 5; ++i) {
        // The height is read before the frame, so each entry is the rise of that frame alone.
        const float y = icon->GetTransform().GetLocalPosition().y;
        Step();
        rises.push_back(icon->GetTransform().GetLocalPosition().y - y);
    }
    // Each frame takes 7 off the speed before moving: 40 gives 33, then 26, 19, 12 and 5, a height
    // of 95 in all. The next value would be -2, so the sixth frame homes instead. Small whole
    // numbers are exact in a float, which allows the plain comparison.
    EXPECT_EQ(rises, (std::vector<float>{33.0f, 26.0f, 19.0f, 12.0f, 5.0f}));
    EXPECT_FLOAT_EQ(icon->GetTransform().GetLocalPosition().x, 0.0f);
    Step();
    // The speed was set to 0 above, so one homing frame brings it to 1 and starts the move towards
    // x = 2000.
    EXPECT_FLOAT_EQ(burst->DataList[0].speed, 1.0f) << "homing: the speed grows";
    EXPECT_GT(icon->GetTransform().GetLocalPosition().x, 0.0f);
    km::GameObject::Destroy(host);
    Step();
}

}  // namespace
}  // namespace weapontest
