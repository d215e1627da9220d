// The roller on the level entry panel over the test clock: the spin's sounds and clips, the prize
// stored as the spin starts, the result panel, a panel closed mid-spin, the stored-result view and
// a level without a table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "frame/sound/SoundManager.h"
#include "rewards/RandomDrawManager.h"
#include "rewards/RandomRewardExhibition.h"
#include "rewards/RewardRandomInfo.h"
#include "src/menu/entry/EntryFixture.h"

namespace rewardtest {
namespace {

using Strings = std::vector<std::string>;

km::Preferences& Prefs() {
    return km::Preferences::Instance();
}

// Tells whether the effect is sounding at this moment; Sounds() below lists the logged sound lines
// instead, so a looped effect shows there once however long it runs.
bool SoundOn(const char* name) {
    return Qel::Sound::SoundManager::Instance().IsPlaying(name, Qel::Sound::MuteType::SoundEff);
}

// Looks the path up through the roller's own PictureOf, so the sprite comparisons below compare
// two results of the same lookup.
km::SpriteRef Picture(const std::string& path) {
    return RandomDrawManager::PictureOf(path);
}

class RollerSpinTest : public entrytest::EntryTest {
protected:
    // The free roll of the award level, its button usable once the unlock clip has run.
    EnterViewPanel* OpenAwardLevel() {
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. Callers therefore repeat the null check with ASSERT_NE before they
        // touch the panel.
        EnterViewPanel* p = EnterViewPanel::OnLevelEnter(13);
        EXPECT_NE(p, nullptr);
        if (p) Seconds(1);
        return p;
    }
    // Sound lines without their channel.
    Strings Sounds() const {
        // Cuts each line at its last space, so a line "sound SE_ROLL x" is kept as "sound
        // SE_ROLL".
        Strings out;
        for (const std::string& l : Kinds({"sound"}))
            out.push_back(l.substr(0, l.rfind(' ')));
        return out;
    }
};

TEST_F(RollerSpinTest, TheSpinStoresAtOnceAndRevealsThePrizeAfterItsClips) {
    EnterViewPanel* p = OpenAwardLevel();
    ASSERT_NE(p, nullptr);
    RandomDrawManager* roller = Roller(p);
    ASSERT_EQ(roller->rewardItemId, 93) << "row 1 of the rifle table";
    km::ClipPlayer* clips = roller->randomAni.Get();
    const float L = clips->GetStateLength("RandomAnimation");
    // The steps below wait L - 0.2 seconds, so a very short or missing clip has to stop the test
    // here.
    ASSERT_GT(L, 0.5f);
    RandomRewardExhibition* view = roller->randomExhibition.Get();
    // Drops what opening the panel logged, so the sound lists below count from the press.
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    // No time has passed since the press: the prize is already stored under the level id followed
    // by "REWARD", before any clip has ended.
    EXPECT_EQ(Prefs().GetString("13REWARD"), "93");
    EXPECT_EQ(Prefs().GetInt("LotteryNumber", 0), 2);
    EXPECT_TRUE(clips->IsPlaying("RandomRotateAni"));
    EXPECT_TRUE(roller->rewardImg.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(roller->rewardImg.Get()->GetSprite(), Picture("Weapon/WeaponRoller/93"));
    EXPECT_FALSE(Usable(p->btnAD));
    // The checks at 1.9 s and 2.1 s bracket the change from the looped roll to the stop sound,
    // which falls about 2 s after the press.
    Seconds(1.9);
    EXPECT_EQ(Sounds(), Strings{"sound SE_ROLL"});
    EXPECT_TRUE(SoundOn("SE_ROLL"));
    Seconds(0.2);
    EXPECT_EQ(Sounds(), (Strings{"sound SE_ROLL", "sound SE_ROLL_STOP"}));
    EXPECT_FALSE(SoundOn("SE_ROLL"));
    EXPECT_FALSE(clips->IsPlaying("RandomRotateAni"));
    EXPECT_TRUE(clips->IsPlaying("RandomAnimation"));
    // Time since the press is now 2.1 + L - 0.2 = L + 1.9, just before a clip begun at about 2 s
    // ends. The next step reaches L + 2.1, just after it.
    Seconds(L - 0.2);
    EXPECT_TRUE(SoundOn("SE_ROLL_STOP")) << "looped past its own length";
    Seconds(0.2);
    EXPECT_FALSE(SoundOn("SE_ROLL_STOP"));
    EXPECT_FALSE(view->GetGameObject()->IsActiveSelf());
    // Reaches L + 2.5 with still two sounds; the next step, to L + 2.7, finds the third. The
    // result panel thus opens a little over half a second after the clip ends.
    Seconds(0.4);
    EXPECT_EQ(Sounds().size(), 2u);
    Seconds(0.2);
    EXPECT_EQ(Sounds(), (Strings{"sound SE_ROLL", "sound SE_ROLL_STOP", "sound SE_PITH_ON"}));
    EXPECT_FALSE(clips->IsPlaying("RandomAnimation"));
    ASSERT_TRUE(view->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(view->go_bg.Get()->IsActiveSelf());
    EXPECT_FALSE(view->go_BG_begin.Get()->IsActiveSelf());
    EXPECT_TRUE(view->reward.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(view->reward.Get()->GetSprite(), Picture("Weapon/WeaponDiagram/93"));
    EXPECT_TRUE(Playing(view->ani, "RewardExhibitionAni"));
    Seconds(4);
    EXPECT_EQ(Sounds().size(), 3u);
    // Calls the handler directly instead of pressing, so the refusal of a second roll does not
    // rest on the button being unusable.
    p->OnClickAd();
    Seconds(4);
    EXPECT_EQ(Sounds().size(), 3u) << "a roller rolls once";
    EXPECT_EQ(Prefs().GetInt("LotteryNumber", 0), 2);
}

TEST_F(RollerSpinTest, ACounterAtItsCapStaysThere) {
    // Without the cap, a spin starting from 6 would leave 7.
    Prefs().SetInt("LotteryNumber", 6);
    EnterViewPanel* p = OpenAwardLevel();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Press(p->btnAD));
    EXPECT_EQ(Prefs().GetInt("LotteryNumber", 0), 6);
    // Shows that the roll did run, so the unchanged counter is not simply the result of a press
    // that did nothing.
    EXPECT_NE(RewardRandomInfo::GetRewardItemID(13), 0);
}

TEST_F(RollerSpinTest, APanelClosedDuringTheSpinKeepsThePrizeAndFallsSilent) {
    EnterViewPanel* p = OpenAwardLevel();
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Press(p->btnAD));
    // One second is well inside the roll, which lasts about two, so the panel closes while the
    // loop is still sounding.
    Seconds(1);
    ASSERT_TRUE(SoundOn("SE_ROLL"));
    Clear();
    km::GameObject::Destroy(p->GetGameObject());
    Seconds(0.5);
    EXPECT_FALSE(SoundOn("SE_ROLL")) << "the looped roll stops with the panel";
    // Runs to 5.5 s after the press, well past the 2 s mark where the stop sound would have
    // started had the spin outlived its panel.
    Seconds(4);
    EXPECT_EQ(Kinds({"sound"}), Strings{});
    EXPECT_EQ(Prefs().GetString("13REWARD"), "93");
    EXPECT_EQ(Prefs().GetInt("LotteryNumber", 0), 2);
}

TEST_F(RollerSpinTest, TheResultPanelShowsTheWonItemsOwnPicture) {
    struct Case {
        int won;
        bool buff;
    };
    for (const Case& c : {Case{95, false}, Case{96, false}, Case{200, true}}) {
        SCOPED_TRACE(c.won);
        // Removes the "13REWARD" stored by the previous case; a level with a stored result opens
        // on that result instead of a usable roller.
        Prefs().DeleteAll();
        EnterViewPanel* p = OpenAwardLevel();
        ASSERT_NE(p, nullptr);
        RandomDrawManager* roller = Roller(p);
        // Replaces the prize drawn at opening. This has to come before the press, which stores the
        // prize and sets its picture.
        roller->rewardItemId = c.won;
        ASSERT_TRUE(Press(p->btnAD));
        // The spin shows the WeaponRoller picture and the result panel the WeaponDiagram one, both
        // by the same item id; 200 goes to the buff image, 95 and 96 to the reward image.
        EXPECT_EQ((c.buff ? roller->buffImg : roller->rewardImg).Get()->GetSprite(),
                  Picture("Weapon/WeaponRoller/" + std::to_string(c.won)));
        Seconds(4);
        RandomRewardExhibition* view = roller->randomExhibition.Get();
        const km::Handle<km::Image>& shown = c.buff ? view->buffImg : view->reward;
        EXPECT_TRUE(shown.Get()->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(shown.Get()->GetSprite(), Picture("Weapon/WeaponDiagram/" + std::to_string(c.won)));
        // Checks both directions at once: the currency image carries currency_new for the buff
        // item and a different sprite for the others.
        EXPECT_EQ(view->currency.Get()->GetSprite() == view->currency_new, c.buff);
        km::GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

TEST_F(RollerSpinTest, AStoredResultShowsInPlaceOfTheRoller) {
    struct Case {
        const char* stored;
        bool buff;
    };
    for (const Case& c : {Case{"95", false}, Case{"100", true}}) {
        SCOPED_TRACE(c.stored);
        Prefs().DeleteAll();
        // Has to be stored before the panel opens, since the choice between roller and stored
        // result is already made when OnLevelEnter returns.
        Prefs().SetString("14REWARD", c.stored);
        EnterViewPanel* p = EnterViewPanel::OnLevelEnter(14);
        ASSERT_NE(p, nullptr);
        RandomDrawManager* roller = Roller(p);
        EXPECT_FALSE(roller->GetGameObject()->IsActiveSelf());
        EXPECT_TRUE(roller->rewardDisplay.Get()->IsActiveSelf());
        // Asks for activity in the hierarchy, so the button also counts as hidden when it is a
        // parent that is switched off.
        EXPECT_FALSE(p->btnAD.Get()->GetGameObject()->IsActiveInHierarchy())
            << "nothing left to roll or pay for";
        const km::Handle<km::Image>& shown = c.buff ? roller->buffImg : roller->rewardImg;
        const km::Handle<km::Image>& other = c.buff ? roller->rewardImg : roller->buffImg;
        EXPECT_TRUE(shown.Get()->GetGameObject()->IsActiveSelf());
        EXPECT_FALSE(other.Get()->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(shown.Get()->GetSprite(), Picture(std::string("Weapon/WeaponDiagram/") + c.stored));
        EXPECT_EQ(roller->currency.Get()->GetSprite() == roller->currency_new, c.buff);
        EXPECT_EQ(roller->rewardItemId, 0) << "no new draw";
        km::GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

TEST_F(RollerSpinTest, ALevelWithoutATableHasNothingToRoll) {
    // Must precede the opening, because the draw happens there: rewardItemId is checked below
    // before any press.
    Tables().GetLevelByID(13)->fittedWeapon = 3;
    EnterViewPanel* p = OpenAwardLevel();
    ASSERT_NE(p, nullptr);
    RandomDrawManager* roller = Roller(p);
    EXPECT_EQ(roller->displayItemId, 0);
    EXPECT_EQ(roller->rewardItemId, 0);
    EXPECT_TRUE(roller->mSprits.empty());
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    // The button still accepts the press, but the clip is the unlock one, where a roll would be on
    // RandomRotateAni.
    EXPECT_TRUE(Playing(roller->randomAni, "RandomLevelUnlock"));
    Seconds(4);
    EXPECT_EQ(Kinds({"sound"}), Strings{});
    EXPECT_FALSE(Prefs().HasKey("13REWARD"));
    // A spin leaves 2 here, as in the first test, so 1 means that this press was not counted.
    EXPECT_EQ(Prefs().GetInt("LotteryNumber", 0), 1);
}

// Nothing in the game opens the panel for a stage; the roller's stage form still draws, spins and
// stores under the stage's own key.
TEST_F(RollerSpinTest, AStageRollStoresOneOfTheThreeStageItemsUnderTheStageKey) {
    EnterViewPanel* p = EnterViewPanel::OnLevelEnter(14);
    ASSERT_NE(p, nullptr);
    RandomDrawManager* roller = Roller(p);
    // Level 14 only supplies a panel with a roller; this call then replaces the level's draw with
    // one for stage 4.
    roller->SetExhibitionInfo_stage(4);
    const int won = roller->rewardItemId;
    // The draw is not fixed, so the test accepts 300, 301 or 302 and derives the later
    // expectations from the id it got.
    ASSERT_TRUE(won >= 300 && won <= 302) << won;
    EXPECT_EQ(roller->displayItemId, 0);
    ASSERT_EQ(roller->mSprits.size(), 7u);
    // Index 3 is the middle of the seven pictures, with three on either side, and holds the prize.
    EXPECT_EQ(roller->mSprits[3], Picture("Weapon/WeaponRoller/" + std::to_string(won)));
    for (const km::Handle<km::Image>& slot : roller->imgList)
        EXPECT_EQ(km::GetRectTransform(slot.Get()->GetGameObject())->GetSizeDelta(), glm::vec2(80.0f, 80.0f));
    roller->PlayRandomAni();
    EXPECT_EQ(Prefs().GetString("4REWARDSTAGE"), std::to_string(won));
    // Level results use the level id followed by "REWARD", so this is the key a level write with
    // id 0 would leave behind.
    EXPECT_FALSE(Prefs().HasKey("0REWARD")) << "a stage roll stores no level result";
    Seconds(4);
    EXPECT_TRUE(roller->randomExhibition.Get()->GetGameObject()->IsActiveSelf());
}

}  // namespace
}  // namespace rewardtest
