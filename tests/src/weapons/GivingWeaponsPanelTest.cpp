// The gift pop-up on its template: the weapon gift (given, in use, then the level or the rating
// prompt), its picture, the hint in the device's language, the other weapon step, the currency
// gift and the start step behind the level-entry guard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/settle/UISettle.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/texts/LanguageInfo.h"
#include "engine/content/Template.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Preferences.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/UnPackTemplates.h"
#include "menu/GameBGView.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/map/ChallengeItem.h"
#include "menu/rating/ToEvaluate.h"
#include "src/weapons/WeaponFixture.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"
#include "weapons/GivingWeaponsPanel.h"

namespace weapontest {
namespace {

using Strings = std::vector<std::string>;

// Drives the gift pop-up from its template through button presses and timed steps, then reads the
// result from the player record, the trace lines and the objects found by name. A test opens the
// panel, sets the fields that choose the follow-up (`level`, `item`, `isWeapon`), makes the gift
// call and presses the button. What comes next depends on those fields: a level entry, the rating
// prompt or the settlement view. Destroyed objects leave the scene on the next step, so checks
// that something is gone come after a Step.
class GivingWeaponsPanelTest : public WeaponTest {
protected:
    // The device language and the call guard are static state that outlives a test. A guard left
    // held would make the next test's level entry start nothing, and a leftover language would
    // change its hint.
    void TearDown() override {
        km::Device::Settings().systemLanguage = km::SystemLanguage::English;
        PrventMultipleCall::reset();
        WeaponTest::TearDown();
    }
    static corvane::Player& Player() { return corvane::Player::instance(); }
    // The panel as the level-25 opener leaves it, after its first frame.
    static GivingWeaponsPanel* OpenWeapon(int id, bool isFree, int level = 25) {
        GivingWeaponsPanel* panel = Make();
        if (!panel) return nullptr;
        // Set before the button is pressed, because the press hands this number on to the level
        // entry or the rating prompt.
        panel->level = level;
        panel->OnGiveWeapon(id, isFree);
        Step();
        return panel;
    }
    // Gives null when the template makes no object or the object lacks the component, so callers
    // assert on it. Tests that must set `item` or `isWeapon` before the gift call start here and
    // not from OpenWeapon.
    static GivingWeaponsPanel* Make() {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/GiveGiftsPanel");
        return obj ? obj->GetComponent<GivingWeaponsPanel>() : nullptr;
    }
    static bool Shown(const km::Handle<km::GameObject>& h) { return h.Get() && h.Get()->IsActiveSelf(); }
    static km::GameObject* Find(const char* name) { return km::GameObject::Find(name); }
    static Qel::Data::PlayerProxy* Proxy() { return CarouselPlayer(); }
};

TEST_F(GivingWeaponsPanelTest, AFreeWeaponIsOwnedAndInUseAndTheLevelOpensAfterThePanelIsGone) {
    BestLevel(24);
    // A known rifle in slot 0 makes the later change to 16 visible as a replacement.
    Player().SetWeaponInUse(81);
    ASSERT_FALSE(Player().IsOwnWeapon(16));
    GivingWeaponsPanel* panel = OpenWeapon(16, true);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ani.Get()->IsPlaying(GivingWeaponsPanel::kAni));
    EXPECT_EQ(CountSound("UI_TURN_OUT"), 1);
    EXPECT_EQ(panel->rewardName.Get()->GetText(), "Kestrel R16 Gift");
    EXPECT_TRUE(Shown(panel->currlevel));
    EXPECT_TRUE(Shown(panel->img_weapon));
    EXPECT_FALSE(Shown(panel->img_box));

    ClearTrace();
    ASSERT_TRUE(panel->btn.Get()->Press());
    EXPECT_TRUE(Player().IsOwnWeapon(16));
    EXPECT_EQ(Player().GetWeaponInUse(0), 16) << "the gift replaces the rifle held";
    // The press marks the panel for destruction, and the name lookup stops finding it after this
    // frame.
    Step();
    EXPECT_EQ(Find("GiveGiftsPanel(Clone)"), nullptr);
    EXPECT_EQ(Find("EvaluationOfPromptNew(Clone)"), nullptr);
    // The two waits bracket the 0.8 s delay. With the step above at 1/60 s, about 0.77 s have
    // passed after this one and about 0.87 s after the next.
    Seconds(0.75);
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr) << "not before 0.8 s";
    Seconds(0.1);
    km::GameObject* entry = Find("LeveLEnterInfo(Clone)");
    ASSERT_NE(entry, nullptr);
    EnterViewPanel* enter = entry->GetComponent<EnterViewPanel>();
    EXPECT_EQ(enter->StageNum.Get()->GetText(), "STAGE 25");

    // The level does not start by itself after the gift; it takes this second press, on the entry
    // view.
    ASSERT_TRUE(enter->btnPlay.Get()->Press());
    Seconds(0.5);
    EXPECT_EQ(Lines("battle load"), Strings{"battle load 25 0 False"});
    // The battle gets arm 1 and 100 for bow, crosshair and arrow, although rifle 16 is now the
    // weapon in use. The gift shows up in the player record, not in these ids.
    const Qel::Data::PlayerParameter p = Proxy()->param();
    EXPECT_EQ(p.arm_id, 1);
    EXPECT_EQ(p.bow_id, 100);
    EXPECT_EQ(p.crosshair_id, 100);
    EXPECT_EQ(p.arrow_id, 100);
    EXPECT_EQ(p.choosenFieldID, 25);
    EXPECT_EQ(p.mode, GameMode::Play);
    EXPECT_EQ(p.gameType, GameType::TargetPractice);
    EXPECT_EQ(p.cellIndex, 0);
}

TEST_F(GivingWeaponsPanelTest, TheStartStepStartsNothingUnderTheGuardOrWithoutARow) {
    BestLevel(24);
    StageWrapperData wrapper;
    wrapper.challengeData = Tables().GetChallengeDataByID(25);
    ASSERT_NE(wrapper.challengeData, nullptr);
    ClearTrace();
    GivingWeaponsPanel::worker(wrapper);
    GivingWeaponsPanel::worker(wrapper);  // the first entry holds the guard
    GivingWeaponsPanel::worker(StageWrapperData{});
    // Time for a second load to reach the trace, so that a single line proves the repeated call
    // started nothing.
    Seconds(0.5);
    EXPECT_EQ(Lines("battle load"), Strings{"battle load 25 0 False"});
    for (const std::string& l : Lines("event"))
        EXPECT_FALSE(l.starts_with("event ENTER_LEVEL_CS")) << "no row: no practice entry either";
}

TEST_F(GivingWeaponsPanelTest, AGiftThatIsNotPureFreeOpensTheRatingPromptAndPlaysTheClipBackwards) {
    km::GameObject* cellObj = km::GameObject::Create("Cell");
    // Deactivated before the component is added, since adding a component to an active object can
    // run its start-up code at once. The test needs the cell just as a reference to pass along.
    cellObj->SetActive(false);
    ChallengeItem* cell = cellObj->AddComponent<ChallengeItem>();
    GivingWeaponsPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    panel->item = cell->GetHandleAs<ChallengeItem>();
    panel->level = 25;
    // With `isFree` false the press still gives and equips the weapon, but the rating prompt
    // follows in place of the level entry.
    panel->OnGiveWeapon(16, false);
    Step();
    // The closing clip (the button plays it on the panel it destroys in the same step).
    panel->PlayAniBackwards();
    const km::AnimationState* clip = panel->ani.Get()->GetState(GivingWeaponsPanel::kAni);
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->IsEnabled());
    EXPECT_FLOAT_EQ(clip->Speed(), -1.0f);
    // A clip of zero length would make the next check pass trivially, as 0 equals 0. Playing at
    // speed -1 has to begin at the clip's end, because from time 0 there would be nothing left to
    // play.
    EXPECT_GT(clip->Length(), 0.0f);
    EXPECT_NEAR(clip->Time(), clip->Length(), 1e-6);
    ASSERT_TRUE(panel->btn.Get()->Press());
    EXPECT_TRUE(Player().IsOwnWeapon(16));
    EXPECT_EQ(Player().GetWeaponInUse(0), 16);
    // The prompt exists right after the press, before any frame has run, while the panel itself
    // goes with the next step.
    km::GameObject* prompt = Find("EvaluationOfPromptNew(Clone)");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponent<ToEvaluate>()->level, 25);
    EXPECT_EQ(prompt->GetComponent<ToEvaluate>()->item.Get(), cell);
    Step();
    EXPECT_EQ(Find("GiveGiftsPanel(Clone)"), nullptr);
    // Longer than the 0.8 s after which a free gift opens the level, so an entry wrongly scheduled
    // here would have appeared.
    Seconds(1);
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr) << "the prompt leads on, not the panel";
}

TEST_F(GivingWeaponsPanelTest, WeaponTwoShowsItsOwnPictureAndEveryOtherIdSixteens) {
    struct Case {
        int id;
        const char* sprite;
    };
    // 81 is a real weapon without a picture of its own on the panel, so it takes the fallback, 16.
    for (const Case c : {Case{2, "weapon_2"}, Case{16, "weapon_16"}, Case{81, "weapon_16"}}) {
        SCOPED_TRACE(c.id);
        GivingWeaponsPanel* panel = OpenWeapon(c.id, true);
        ASSERT_NE(panel, nullptr);
        km::Image* gun = panel->gun.Get();
        const km::SpriteRef& expected = c.id == 2 ? panel->weapon_2 : panel->weapon_16;
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(gun->GetSpriteName(), c.sprite);
        const glm::vec2 size = gun->GetRectTransform()->GetSizeDelta();
        EXPECT_FLOAT_EQ(size.x, expected->size.x) << "at native size";
        EXPECT_FLOAT_EQ(size.y, expected->size.y);
        // Removes this case's panel before the next one opens, so that two never stand in the
        // scene together.
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

TEST_F(GivingWeaponsPanelTest, TheHintIsInTheDeviceLanguageAndInEnglishOutsideTheTable) {
    struct Case {
        km::SystemLanguage language;
        const char* hint;
    };
    const char* english = "Well done! Here's a gift for you, and wish you have a good time!";
    // German has a row in the language table; Hungarian has none and falls back to the English
    // text.
    const Case cases[] = {
        {km::SystemLanguage::English, english},
        {km::SystemLanguage::German, "Gut gemacht! Hier ist ein Geschenk für dich, viel Spaß!"},
        {km::SystemLanguage::Hungarian, english}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        // Must come before the panel opens, because the hint is already chosen when OpenWeapon
        // returns.
        km::Device::Settings().systemLanguage = c.language;
        GivingWeaponsPanel* panel = OpenWeapon(16, true);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->mText.Get()->GetText(), c.hint);
        ASSERT_NE(panel->languageInfo, nullptr);
        EXPECT_EQ(panel->languageInfo->giveHints, c.hint);
        km::GameObject::Destroy(panel->GetGameObject());
        Step();
    }
}

TEST_F(GivingWeaponsPanelTest, TheOtherWeaponStepGivesTheWeaponAndGoesOnToTheLevel) {
    BestLevel(24);
    // Not free, as in the rating prompt test, yet OnClickOnIOS goes to the level: the step taken
    // decides here, not the flag.
    GivingWeaponsPanel* panel = OpenWeapon(2, false, 38);
    ASSERT_NE(panel, nullptr);
    panel->OnClickOnIOS();
    EXPECT_TRUE(Player().IsOwnWeapon(2));
    EXPECT_EQ(Player().GetWeaponInUse(0), 2);
    Seconds(0.9);
    EXPECT_EQ(Find("GiveGiftsPanel(Clone)"), nullptr);
    EXPECT_EQ(Find("EvaluationOfPromptNew(Clone)"), nullptr) << "no prompt on this step";
    ASSERT_NE(Find("LeveLEnterInfo(Clone)"), nullptr);
}

TEST_F(GivingWeaponsPanelTest, AMapCellsGiftEntersTheCellsLevelAtOnceAndOpensNoSecondPanel) {
    BestLevel(24);
    km::GameObject* cellObj = km::GameObject::Create("Cell");
    cellObj->SetActive(false);
    ChallengeItem* cell = cellObj->AddComponent<ChallengeItem>();
    // The cell carries its own level row, and the panel's `level` is left unset. That row is what
    // the press enters.
    cell->wrapperData.challengeData = Tables().GetChallengeDataByID(25);
    GivingWeaponsPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    panel->item = cell->GetHandleAs<ChallengeItem>();
    panel->OnGiveWeapon(16, true);
    Step();
    ClearTrace();
    ASSERT_TRUE(panel->btn.Get()->Press());
    // Checked before any frame runs: a cell with a row skips the 0.8 s wait.
    ASSERT_NE(Find("LeveLEnterInfo(Clone)"), nullptr);
    // Runs past the 0.8 s delay of the other path, so a second entry would be counted below.
    Seconds(1);
    int entries = 0;
    for (const std::string& l : Lines("ui open"))
        if (l == "ui open LeveLEnterInfo(Clone)") ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(GivingWeaponsPanelTest, TheCurrencyGiftPaysAThousandDollarsOnceAndHandsTheCellToThePrompt) {
    km::GameObject* bgObj = km::GameObject::Create("MenuBG");
    GameBGView* bg = bgObj->AddComponent<GameBGView>();
    bg->dollarTxt = bgObj->AddComponent<km::Text>()->GetHandleAs<km::Text>();
    km::GameObject* cellObj = km::GameObject::Create("Cell");
    cellObj->SetActive(false);
    ChallengeItem* cell = cellObj->AddComponent<ChallengeItem>();
    // Two different non-zero balances show a sum and not an overwrite: 300 + 1000 = 1300 dollars
    // and 7 + 0 = 7 diamonds.
    Player().SetDollars(300);
    Player().SetDiamonds(7);

    GivingWeaponsPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    panel->item = cell->GetHandleAs<ChallengeItem>();
    // Goes together with OnGiveCurrency: the press then leads to the settlement view and leaves
    // the weapons alone.
    panel->isWeapon = false;
    panel->OnGiveCurrency();
    Step();
    EXPECT_EQ(panel->rewardName.Get()->GetText(), "GIFT");
    EXPECT_FALSE(Shown(panel->currlevel));
    EXPECT_TRUE(Shown(panel->img_box));
    // The first of two presses. It hides the panel's body and shows the settlement view holding
    // the amounts; the receive button below completes the gift.
    ASSERT_TRUE(panel->btn.Get()->Press());
    EXPECT_FALSE(Shown(panel->go_panel));
    UISettle* settle = panel->settle.Get();
    ASSERT_TRUE(settle->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(settle->dollars, 1000);
    EXPECT_EQ(settle->diamonds, 0);
    Seconds(2);
    ASSERT_TRUE(settle->clickToReceive.Get()->Press());
    EXPECT_EQ(Player().dollars(), 1300);
    EXPECT_EQ(Player().diamonds(), 7);
    EXPECT_EQ(km::Preferences::Instance().GetInt("AlreadyReceived", 0), 1);
    km::GameObject* prompt = Find("EvaluationOfPromptNew(Clone)");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->GetComponent<ToEvaluate>()->item.Get(), cell);
    // No level was set on this panel, so the prompt gets 0 and has the cell to go by.
    EXPECT_EQ(prompt->GetComponent<ToEvaluate>()->level, 0);
    Step();
    EXPECT_EQ(Find("GiveGiftsPanel(Clone)"), nullptr);
    EXPECT_FALSE(Player().IsOwnWeapon(16)) << "the currency gift gives no weapon";
}

// The gift rifles stand in the built tables as common rifles on the rifle rig, with a picture,
// and no lucky list deals them (no fragments as a reward).
TEST_F(GivingWeaponsPanelTest, TheGiftRiflesAreCommonRiflesThatNoLuckyListDeals) {
    // Weapon 81 is the reference row: the gift rifles must share its arm, weapon resource and base
    // arrow ids.
    const corvane::WeaponDefine* rig = Tables().GetWeaponByid(81);
    ASSERT_NE(rig, nullptr);
    for (const int id : {2, 16}) {
        SCOPED_TRACE(id);
        const corvane::WeaponDefine* row = Tables().GetWeaponByid(id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->isCommon, 1);
        EXPECT_EQ(row->weaponType, 0);
        EXPECT_EQ(row->rewardFragmentCount, 0);
        EXPECT_EQ(row->armID, rig->armID);
        EXPECT_EQ(row->weaponResID, rig->weaponResID);
        EXPECT_EQ(row->baseArrowID, rig->baseArrowID);
        EXPECT_NE(km::Resources::Load<km::Template>("Weapon/WeaponDiagram/" + std::to_string(id)), nullptr);
    }
    // The two inequality checks would pass on an empty list without testing anything; this flag
    // rules that out.
    bool dealsOthers = false;
    for (const corvane::WeaponDefine* row : UIManager::GetLuckyDrawList()) {
        EXPECT_NE(row->id, 2);
        EXPECT_NE(row->id, 16);
        dealsOthers = true;
    }
    EXPECT_TRUE(dealsOthers) << "the list is not empty for another reason";
}

}  // namespace
}  // namespace weapontest
