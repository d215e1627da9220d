// The gain-weapon screen from its shipped template: the Shop form's timed sounds and close
// button, closing early, the grade tiers and texts, the main button with isWinPanel and through
// a backpack cell, the reward-box form's buy, and the settle effects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <cmath>

#include "data/player/Player.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/tips/PurchaseTip.h"
#include "weapons/WeaponRules.h"
#include "weapons/backpack/BackpackItemUI.h"
#include "weapons/backpack/BackpackPanelMgr.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace weapontest {
namespace {

class PurchaseSuccessTest : public WeaponTest {
protected:
    // Opens the screen for `id` as the openers do; counts its close callback.
    PurchaseSuccess* Open(int32_t id, WeaponUnlockType type) {
        const corvane::WeaponDefine* row = WeaponRules::Row(id);
        if (!row) return nullptr;
        screen = WeaponRules::OpenGainScreen(*row, type, [this] { ++closed; });
        if (screen) handle = screen->GetHandleAs<PurchaseSuccess>();
        return screen;
    }
    static bool Active(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    template <class T>
    static bool Active(const km::Handle<T>& h) {
        return h.Get() && h.Get()->GetGameObject()->IsActiveSelf();
    }
    static bool Press(const km::Handle<km::Button>& b) { return b.Get() && b.Get()->Press(); }
    // The frame of the first sound line of `name` after `from`, -1 when none.
    int SoundFrame(const std::string& name, int from) const {
        for (const auto& [frame, clip] : Sounds())
            if (clip == name && frame >= from) return frame;
        return -1;
    }

    PurchaseSuccess* screen = nullptr;
    km::Handle<PurchaseSuccess> handle;
    int closed = 0;
};

// Shop form, on the frame clock: sounds at 0, 0.15, 0.55, 1.75 and 2.3 s and, at the end of
// "GainWeaponClipAni" (3 s), UI_LEVELUP where the close button shows and the effects start.
TEST_F(PurchaseSuccessTest, TheShopFormPlaysItsSoundsOnTime) {
    ClearTrace();
    const int start = static_cast<int>(km::Time::FrameCount());
    ASSERT_NE(Open(82, WeaponUnlockType::Shop), nullptr);
    const double d = screen->RewardAnim.Get()->GetStateLength(PurchaseSuccess::kClipAni);
    ASSERT_NEAR(d, 3.0, 1e-6);
    EXPECT_TRUE(Active(screen->RewardRoot));
    EXPECT_FALSE(Active(screen->btnClose)) << "hidden until the clip ends";
    EXPECT_EQ(CountSound("SE_CLASSIC_RESULT_WIN"), 2) << "the unlock step and the show each play it";
    Seconds(d + 0.1);
    struct Due {
        const char* sound;
        double at;
    };
    for (const Due& due : std::vector<Due>{{"SE_OPEN_BOX", 0.15},
                                           {"UI_TIMERACE_ENTRYFEE", 0.55},
                                           {"enemy_slide_07s_05", 1.75},
                                           {"UI_TURN_OUT", 2.3},
                                           {"UI_LEVELUP", d}}) {
        const int frame = SoundFrame(due.sound, start);
        ASSERT_GE(frame, 0) << due.sound;
        EXPECT_NEAR((frame - start) / 60.0, due.at, 1.5 / 60.0) << due.sound;
    }
    EXPECT_TRUE(Active(screen->btnClose));
    EXPECT_FALSE(Active(screen->RewardRoot));
    EXPECT_TRUE(screen->OpenAnim.Get()->IsPlaying(PurchaseSuccess::kOpenAni));
    EXPECT_NE(screen->go_fx_left.Get(), nullptr);
    EXPECT_EQ(closed, 0);
}

// Closed at 1.0 s: nothing plays from 1.75 s on, and the close callback runs once even when
// the button is pressed twice in one frame.
TEST_F(PurchaseSuccessTest, ClosingEarlyStopsTheRestAndRunsTheCallbackOnce) {
    ASSERT_NE(Open(82, WeaponUnlockType::Shop), nullptr);
    Step(1);
    Seconds(1.0);
    ClearTrace();
    EXPECT_FALSE(Active(screen->btnClose));
    screen->OnClose();
    screen->OnClose();
    Seconds(3.0);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(closed, 1);
    for (const char* late : {"enemy_slide_07s_05", "UI_TURN_OUT", "UI_LEVELUP"})
        EXPECT_EQ(CountSound(late), 0) << late;
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui close Gain_weaponNew(Clone)"});
}

// The background tier by grade (A the first, B the second, SS the third), the badge and picture
// on both groups, and the texts of a rifle and a shotgun.
TEST_F(PurchaseSuccessTest, TiersAndTextsFollowTheRow) {
    struct Case {
        int grade;
        int tier;
    };
    for (const Case& c : std::vector<Case>{{2, 0}, {1, 1}, {4, 2}}) {
        corvane::WeaponDefine& row = *Tables().GetWeaponByid(84);
        row.grade = c.grade;
        row.maxFragmentCount = 30;
        ASSERT_NE(Open(84, WeaponUnlockType::Shop), nullptr);
        km::Transform& bg = screen->RewardBg.Get()->GetTransform();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(bg.GetChild(i)->GetGameObject()->IsActiveSelf(), i == c.tier) << c.grade << " " << i;
        EXPECT_EQ(screen->RewardTxt.Get()->GetText(), "30 / 30");
        EXPECT_NE(screen->RewardLevel.Get()->GetSprite(), nullptr);
        EXPECT_EQ(screen->RewardIcon.Get()->GetSprite(), screen->currWeapon.Get()->GetSprite());
        EXPECT_NE(screen->currWeapon.Get()->GetSprite(), nullptr);
        km::GameObject::DestroyImmediate(screen->GetGameObject());
    }
    const corvane::WeaponDefine& rifle = *WeaponRules::Row(82);
    ASSERT_NE(Open(82, WeaponUnlockType::Normal), nullptr);
    EXPECT_EQ(screen->weaponName.Get()->GetText(), rifle.name);
    EXPECT_TRUE(Active(screen->goPropertyRiflt));
    EXPECT_FALSE(Active(screen->goPropertyShotGun));
    EXPECT_EQ(screen->prepareSpeedRatioText.Get()->GetText(),
              WeaponRules::PrepareSpeedText(rifle.displayPrepareSpeed));
    EXPECT_EQ(screen->bulletSpeedRatioText.Get()->GetText(),
              std::to_string(rifle.displayBulletSpeed) + "m/s");
    EXPECT_EQ(screen->magnificationRatioText.Get()->GetText(),
              "+" + std::to_string(rifle.displayScopeFOV) + "%");
    EXPECT_FALSE(Active(screen->RewardRoot)) << "the Normal form hides the unlock group";
    km::GameObject::DestroyImmediate(screen->GetGameObject());
    const corvane::WeaponDefine& shotgun = *WeaponRules::Row(64);
    ASSERT_NE(Open(64, WeaponUnlockType::Normal), nullptr);
    EXPECT_TRUE(Active(screen->goPropertyShotGun));
    EXPECT_FALSE(Active(screen->goPropertyRiflt));
    EXPECT_EQ(screen->chamberCapacityText.Get()->GetText(), std::to_string(shotgun.displayBulletSpeed));
    EXPECT_EQ(screen->attackRangeText.Get()->GetText(), "+" + std::to_string(shotgun.displayScopeFOV) + "%");
    km::GameObject::DestroyImmediate(screen->GetGameObject());
    ClearLog();
    ASSERT_NE(Open(101, WeaponUnlockType::Normal), nullptr);
    EXPECT_EQ(CountLog("can not found this type of weapon", km::LogLevel::Error), 1);
}

// With isWinPanel the main button equips the weapon and plays SE_CHANGEWEAPON; without it, from
// a backpack, it equips through the backpack's selected cell. Both close the screen.
TEST_F(PurchaseSuccessTest, TheMainButtonEquips) {
    corvane::Player& player = corvane::Player::instance();
    player.SetWeaponOwn(83);
    ASSERT_NE(Open(83, WeaponUnlockType::Normal), nullptr);
    screen->isWinPanel = true;
    Step(1);
    ClearTrace();
    ASSERT_TRUE(Press(screen->purchase));
    EXPECT_EQ(player.GetWeaponInUse(0), 83);
    EXPECT_EQ(CountSound("SE_CHANGEWEAPON"), 1);
    Step(1);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(closed, 1);

    player.SetWeaponOwn(62);
    km::GameObject* backpack = km::GameObject::Create("Backpack");
    BackpackPanelMgr* mgr = backpack->AddComponent<BackpackPanelMgr>();
    BackpackItemUI* cell = backpack->AddComponent<BackpackItemUI>();
    cell->weaponId = 62;
    ASSERT_NE(Open(62, WeaponUnlockType::Shop), nullptr);
    screen->backpackPanelMgr = mgr->GetHandleAs<BackpackPanelMgr>();
    Step(1);
    // After the backpack's first frame, which selects its own cell of the weapon in use.
    mgr->curItemUI = cell->GetHandleAs<BackpackItemUI>();
    ASSERT_TRUE(Press(screen->purchase));
    EXPECT_EQ(player.GetWeaponInUse(2), 62);
}

// The reward-box form shows the price on its buy button; too few dollars show the tip and write
// nothing; enough pay, own the weapon and start the unlock animation.
TEST_F(PurchaseSuccessTest, TheRewardBoxFormBuysOnlyWithEnoughDollars) {
    corvane::Player& player = corvane::Player::instance();
    const corvane::WeaponDefine& row = *WeaponRules::Row(85);
    player.SetWeaponInStock(85);
    player.SetDollars(row.price - 1);
    ASSERT_NE(Open(85, WeaponUnlockType::RewardBox), nullptr);
    Step(1);
    EXPECT_TRUE(Active(screen->BtnPurchase));
    EXPECT_FALSE(Active(screen->RewardRoot));
    EXPECT_EQ(screen->TxtPurchase.Get()->GetText(), std::to_string(row.price));
    ClearTrace();
    ASSERT_TRUE(Press(screen->BtnPurchase));
    EXPECT_EQ(player.dollars(), row.price - 1);
    EXPECT_FALSE(player.IsWeaponOwn(85));
    ASSERT_NE(screen->NoEnoughCoin.Get(), nullptr);
    EXPECT_EQ(screen->NoEnoughCoin.Get()->GetComponent<PurchaseTip>()->tips.Get()->GetText(),
              "NO ENOUGH COINS");
    EXPECT_EQ(Lines("save"), std::vector<std::string>{});

    player.SetDollars(row.price);
    ASSERT_TRUE(Press(screen->BtnPurchase));
    EXPECT_EQ(player.dollars(), 0);
    EXPECT_TRUE(player.IsWeaponOwn(85));
    EXPECT_TRUE(Active(screen->RewardRoot));
    EXPECT_FALSE(Active(screen->BtnPurchase));
}

// The right copy is the left one mirrored; its particles start a second after the left's, and
// not at all when the copy is gone by then.
TEST_F(PurchaseSuccessTest, TheRightEffectStartsASecondAfterTheLeft) {
    ASSERT_NE(Open(82, WeaponUnlockType::Normal), nullptr);
    km::GameObject* left = screen->go_fx_left.Get();
    km::GameObject* right = screen->go_fx_right.Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    const glm::vec3 l = left->GetTransform().GetLocalPosition();
    const glm::vec3 r = right->GetTransform().GetLocalPosition();
    EXPECT_FLOAT_EQ(r.x, -l.x);
    EXPECT_FLOAT_EQ(r.y, l.y);
    const float ly = km::math::EulerAngles(left->GetTransform().GetLocalRotation()).y;
    const float ry = km::math::EulerAngles(right->GetTransform().GetLocalRotation()).y;
    EXPECT_NEAR(std::fmod(ly + ry, 360.0f), 0.0f, 1e-3f);
    km::ParticleSystem* lp = left->GetComponent<km::ParticleSystem>();
    km::ParticleSystem* rp = right->GetComponent<km::ParticleSystem>();
    EXPECT_TRUE(lp->IsPlaying());
    EXPECT_FALSE(rp->IsPlaying());
    Seconds(0.9);
    EXPECT_FALSE(rp->IsPlaying());
    Seconds(0.2);
    EXPECT_TRUE(rp->IsPlaying());

    ASSERT_NE(Open(83, WeaponUnlockType::Normal), nullptr);
    km::GameObject::Destroy(screen->go_fx_right.Get());
    Seconds(1.2);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

}  // namespace
}  // namespace weapontest
