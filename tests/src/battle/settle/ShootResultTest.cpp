// The HUD's shot popup (its ringUI), the gift's currency panel inside "UnPack/GiveGiftsPanel" and
// the practice settlement's gold box.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "battle/settle/SettlePanelOfGolds.h"
#include "battle/settle/UISettle.h"
#include "battle/settle/UIShootResult.h"
#include "data/player/Player.h"
#include "engine/mvc/Mediator.h"
#include "frame/mvc/OrvexFacade.h"
#include "menu/GameBGView.h"
#include "menu/rating/ToEvaluate.h"
#include "modes/dungeon/DungonManager.h"
#include "rewards/box/OpenGoldBoxCtrl.h"
#include "src/battle/settle/SettleFixture.h"
#include "weapons/GivingWeaponsPanel.h"

namespace settletest {
namespace {

// Takes three settlement widgets from their real templates and drives them through the calls and
// button presses the game uses, then reads back labels, sprites, playing clips and the player's
// balance. The popup answers at once, so its tests step no frames. The gift and gold box panels
// wire their buttons on the first frame and are gone a frame after they finish, so those tests
// step once before pressing and once before looking for what is left.
class ShootResultTest : public SettleTest {
protected:
    // The popup of the shooting HUD's template.
    UIShootResult* Popup() {
        // A second, complete HUD is instantiated because the fixture's view is bare and has no
        // popup. A broken link in the chain gives null, which the tests assert on.
        const auto tmpl = km::Resources::Load<km::Template>("UnPack/ShootRootPanelCompared");
        km::GameObject* hud = tmpl ? km::Instantiate(*tmpl) : nullptr;
        ShootView* hudView = hud ? hud->GetComponent<ShootView>() : nullptr;
        return hudView ? hudView->ringUI.Get() : nullptr;
    }
    static bool Shown(const km::Handle<km::GameObject>& h) { return h.Get()->IsActiveSelf(); }
    static bool Playing(UIShootResult* p, const char* clip) { return p->animCtrl.Get()->IsPlaying(clip); }
};

TEST_F(ShootResultTest, APopupShowsThePointsTheBadgeForTheHitsOrTheMiss) {
    UIShootResult* p = Popup();
    ASSERT_NE(p, nullptr);
    km::ClipPlayer* clips = p->animCtrl.Get();
    const float show = clips->GetStateLength(UIShootResult::kShow);
    ASSERT_GT(show, 0.0f);

    // The return value is the length of the clip just started, which is why it is compared with
    // the clip player's own state length.
    EXPECT_EQ(p->ShowRingNum(7, 1, false, WeaponType::Riflt), show);
    EXPECT_TRUE(Shown(p->common));
    EXPECT_FALSE(Shown(p->combo));
    EXPECT_EQ(p->txt_Result_Common.Get()->GetText(), "7");
    EXPECT_TRUE(p->txt_Result_Common.Get()->IsEnabled());
    EXPECT_FALSE(p->txt_Miss_Result.Get()->IsEnabled());
    EXPECT_TRUE(Playing(p, UIShootResult::kShow));

    struct Case {
        int hits;
        WeaponType weapon;
        std::shared_ptr<const km::Sprite> badge;
        const char* clip;
        bool combo;
    };
    // Four and three hits use the combo block with the achievement clip. Two hits get a badge too
    // but stay in the common block with another clip.
    const Case cases[] = {
        {4, WeaponType::Riflt, p->perfect, UIShootResult::kAchievement, true},
        {3, WeaponType::Riflt, p->Wonderful, UIShootResult::kAchievement, true},
        {2, WeaponType::Shotgun, p->great, UIShootResult::kShowNew, false},
    };
    // The cases run on one popup, so each call must also undo the one before: the last has to hide
    // the combo block that the first two left showing.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hits);
        EXPECT_EQ(p->ShowRingNum(25, c.hits, true, c.weapon), clips->GetStateLength(c.clip));
        // Both badge images receive the sprite, whichever of the two clips is playing.
        EXPECT_EQ(p->achievement.Get()->GetSprite(), c.badge);
        EXPECT_EQ(p->achievementNew.Get()->GetSprite(), c.badge);
        EXPECT_TRUE(Playing(p, c.clip));
        EXPECT_EQ(Shown(p->combo), c.combo);
        EXPECT_EQ(Shown(p->common), !c.combo);
        if (c.combo) {
            // The combo block splits the result into a hit count and the points, such as "x 4" and
            // "25", where the common block has the points alone.
            EXPECT_EQ(p->comboCount.Get()->GetText(), "x " + std::to_string(c.hits));
            EXPECT_EQ(p->comboScore.Get()->GetText(), "25");
        } else {
            EXPECT_EQ(p->txt_Result_Common.Get()->GetText(), "25");
        }
    }

    EXPECT_EQ(p->showMiss(), show);
    EXPECT_TRUE(Shown(p->common));
    EXPECT_FALSE(Shown(p->combo));
    // Points and miss share the common block, so a miss has to switch the points text off or both
    // would show together.
    EXPECT_FALSE(p->txt_Result_Common.Get()->IsEnabled());
    EXPECT_TRUE(p->txt_Miss_Result.Get()->IsEnabled());
    EXPECT_EQ(p->txt_Miss_Result.Get()->GetText(), "MISS");
}

TEST_F(ShootResultTest, ANegativeScoreShowsOnlyInTheDungeon) {
    UIShootResult* p = Popup();
    ASSERT_NE(p, nullptr);
    // A valid score first, so that the refused one below has something visible it could have
    // overwritten.
    p->ShowRingNum(5, 1, false, WeaponType::Riflt);
    // Outside the dungeon a negative score starts no clip, and the returned length is 0.
    EXPECT_EQ(p->ShowRingNum(-3, 1, false, WeaponType::Riflt), 0.0f);
    EXPECT_EQ(p->txt_Result_Common.Get()->GetText(), "5") << "nothing changed";
    EXPECT_TRUE(Shown(p->common));

    DungonManager::Instance().IsDungon = true;
    EXPECT_GT(p->ShowRingNum(-3, 1, false, WeaponType::Riflt), 0.0f);
    EXPECT_EQ(p->txt_Result_Common.Get()->GetText(), "-3");
    EXPECT_TRUE(Playing(p, UIShootResult::kShow));
    // The flag sits on a singleton that outlives this test, so it is put back for the tests that
    // follow.
    DungonManager::Instance().IsDungon = false;
}

// The gift's currency panel: 1000 dollars counted up by the clip's event, received once (a second
// press before the panel goes takes nothing), then the rating prompt for the gift's level.
TEST_F(ShootResultTest, TheGiftAddsAThousandDollarsOnceAndOpensTheRatingPrompt) {
    // Stands in for the menu background, whose dollar label must follow the new balance after
    // receiving.
    km::GameObject* bgObj = km::GameObject::Create("MenuBG");
    GameBGView* bg = bgObj->AddComponent<GameBGView>();
    bg->dollarTxt = bgObj->AddComponent<km::Text>()->GetHandleAs<km::Text>();

    const auto tmpl = km::Resources::Load<km::Template>("UnPack/GiveGiftsPanel");
    ASSERT_NE(tmpl, nullptr);
    GivingWeaponsPanel* gift = km::Instantiate(*tmpl)->GetComponent<GivingWeaponsPanel>();
    ASSERT_NE(gift, nullptr);
    // The level is handed on through the panel: the rating prompt at the end must carry the same
    // 9.
    gift->level = 9;
    gift->isWeapon = false;
    gift->OnGiveCurrency();
    Step();  // the button is wired on the first frame
    EXPECT_TRUE(Shown(gift->go_panel));
    ASSERT_TRUE(gift->btn.Get()->Press());
    EXPECT_FALSE(Shown(gift->go_panel));
    UISettle* settle = gift->settle.Get();
    EXPECT_TRUE(settle->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(settle->dollars, 1000);
    EXPECT_TRUE(settle->Box.Get()->IsEnabled());
    EXPECT_TRUE(settle->ani.Get()->IsPlaying(UISettle::kEnterAni));
    // The count runs from 0.2 s to 1.47 s, so 0.8 s lies inside it and 1.6 s, after the next wait,
    // beyond its end.
    Seconds(0.8);  // the count-up event at 0.2 s, 1.27 s long
    const int midway = std::stoi(settle->dollarText.Get()->GetText());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    Seconds(0.8);
    EXPECT_EQ(settle->dollarText.Get()->GetText(), "1000");
    EXPECT_EQ(settle->diamondText.Get()->GetText(), "0");

    corvane::Player& player = corvane::Player::instance();
    // Read after the count-up has finished, so the 1000 measured below comes from receiving and
    // not from the animation.
    const int before = player.dollars();
    ASSERT_TRUE(settle->clickToReceive.Get()->Press());
    // No frame has passed since the press, so the panel still exists and this second call reaches
    // it. It must add nothing.
    settle->ReceiveCurrency();
    EXPECT_EQ(player.dollars(), before + 1000);
    EXPECT_EQ(km::Preferences::Instance().GetInt(UISettle::kAlreadyReceivedKey, 0), 1);
    EXPECT_EQ(bg->dollarTxt.Get()->GetText(), std::to_string(before + 1000));
    km::GameObject* prompt = km::GameObject::Find("EvaluationOfPromptNew(Clone)");
    // The prompt is there in the same frame as the press, before the gift panel itself has gone.
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponent<ToEvaluate>()->level, 9);
    Step();
    EXPECT_EQ(km::GameObject::Find("GiveGiftsPanel(Clone)"), nullptr);
    // Checked again after the panel has gone, so its removal must not pay out either.
    EXPECT_EQ(player.dollars(), before + 1000);
}

// Received gold on the practice settlement's box: the parent's first child shows again, the panel
// and its effects go, and "ready" is sent.
TEST_F(ShootResultTest, ThePracticeSettlementsGoldBoxLeadsBackToTheMainPanel) {
    // Listens for "ready" alone, so its count is the number of times that notification was sent.
    struct Ready : km::Mediator {
        Ready() : km::Mediator("SettleReady") {}
        std::vector<std::string> ListNotificationInterests() const override { return {"ready"}; }
        void HandleNotification(const km::Notification&) override { ++count; }
        int count = 0;
    };
    auto ready = std::make_shared<Ready>();
    OrvexFacade::Instance().RegisterMediator(ready);
    km::GameObject* parent = km::GameObject::Create("Overlay");
    km::GameObject* first = km::GameObject::Create("Main");
    // Attached before the panel is instantiated, which makes it child 0 of the parent, the one the
    // panel is expected to show again. It is switched off so that the change can be seen.
    first->GetTransform().SetParent(&parent->GetTransform());
    first->SetActive(false);
    const auto tmpl = km::Resources::Load<km::Template>("UnPack/Dungeon/SettlementPanelPractice");
    ASSERT_NE(tmpl, nullptr);
    SettlePanelOfGolds* panel =
        km::Instantiate(*tmpl, &parent->GetTransform())->GetComponent<SettlePanelOfGolds>();
    ASSERT_NE(panel, nullptr);
    Step();  // starts: the box's action is set
    // Creates the left and right effects, so that there is something for the panel to clean up
    // when the gold is taken.
    panel->PlaySettleFx();
    km::GameObject* left = panel->go_fx_left.Get();
    km::GameObject* right = panel->go_fx_right.Get();
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    // Calls the box's click handler directly. It runs the action the panel set on its first frame,
    // which is why the step above must come first.
    panel->openGoldBoxCtrl.Get()->OnClickGet();
    EXPECT_TRUE(first->IsActiveSelf());
    EXPECT_EQ(ready->count, 1);
    Step();
    EXPECT_EQ(km::GameObject::Find("SettlementPanelPractice(Clone)"), nullptr);
    // The effects are looked up by name in the whole scene, so they must be destroyed and not just
    // detached from the panel.
    EXPECT_EQ(km::GameObject::Find("FX_SettleGold(Clone)"), nullptr);
    // The facade is shared between tests and would otherwise keep this local mediator registered.
    OrvexFacade::Instance().RemoveMediator("SettleReady");
}

}  // namespace
}  // namespace settletest
