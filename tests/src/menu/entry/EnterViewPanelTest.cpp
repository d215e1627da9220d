// The level entry panel: what it shows for each kind of entry, the roller's locked, free and
// paid rolls, and Play with and without the opener's loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "data/TableData.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "menu/rating/ToEvaluate.h"
#include "services/ads/ContrastTest.h"
#include "src/menu/entry/EntryFixture.h"
#include "ui/widgets/EmptyGraphic.h"

namespace entrytest {
namespace {

using km::GameObject;
using Strings = std::vector<std::string>;

// The group id analytics send: the stored one, 0 when none is stored.
int GroupKey() {
    return km::Preferences::Instance().GetInt(ContrastTest::CONTRAST_TEST_KEY(), 0);
}

// Tests that go through Open get a panel built by the static OnLevelEnter, which takes only a
// level number. The one test that needs a loader builds its panel by hand and calls showEnterView
// itself.
class EnterViewPanelTest : public EntryTest {
protected:
    // EXPECT is used because the ASSERT macros need a function that returns void. A null panel is
    // therefore only recorded here, and each test asserts the pointer again before using it.
    EnterViewPanel* Open(int level) {
        EnterViewPanel* panel = EnterViewPanel::OnLevelEnter(level);
        EXPECT_NE(panel, nullptr);
        return panel;
    }
    static GameObject* Find(const char* path) { return GameObject::Find(path); }
};

TEST_F(EnterViewPanelTest, EachEntryShowsItsCaptionStripeWeaponAndRollerState) {
    // A time-limited shotgun level of our own.
    Tables().GetChallengeDataByID(15)->ConstraintType = 1;
    // Both edits must come before the panel opens. The "time row" case relies on them for its red
    // stripe and its sprayer icon; level 14, left as shipped, shows neither.
    Tables().GetLevelByID(15)->fittedWeapon = 2;
    // The button states are read right after opening, before a frame has run. That is why adUsable
    // is false for level 13: its roll button becomes usable only once the unlock clip has ended.
    struct Case {
        const char* name;
        int level;
        bool stored;  // a roller result is already stored for the level
        const char* caption;
        bool red;
        const char* icon;
        bool goUnlock;
        bool playShown;
        bool adUsable;
        const char* clip;
    };
    // Level 13 is the award level, so 12 stands for the locked side and 14 and 15 for the paid
    // side. On 13 Play stays hidden until a roll result is stored, which is what separates the two
    // rows for that level. 9999 has no table row and yields an empty caption.
    const Case cases[] = {
        {"locked", 12, false, "STAGE 12", false, "commonWeapon", true, true, true, "EnterLevelAniDefault"},
        {"award level", 13, false, "STAGE 13", false, "commonWeapon", true, false, false, "EnterLevelAni_1"},
        {"award level, rolled", 13, true, "STAGE 13", false, "commonWeapon", true, true, false,
         "EnterLevelAni_1"},
        {"paid", 14, false, "STAGE 14", false, "commonWeapon", false, true, true, "EnterLevelAni_1"},
        {"time row", 15, false, "STAGE 15", true, "sprayer", false, true, true, "EnterLevelAni_1"},
        {"no row", 9999, false, "", false, "gatlin", true, true, true, "EnterLevelAniDefault"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Wiping the preferences first keeps a result stored for one row from leaking into the
        // next. The order matters: the row's own result is written after the wipe and before the
        // panel opens and reads it.
        km::Preferences::Instance().DeleteAll();
        if (c.stored) km::Preferences::Instance().SetString("13REWARD", "100");
        EnterViewPanel* p = Open(c.level);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(Global::currLevel(), c.level);
        EXPECT_EQ(p->StageNum.Get()->GetText(), c.caption);
        // For a row that is not red this proves only that the stripe differs from the red sprite,
        // not which sprite it shows.
        EXPECT_EQ(p->horizontalStripe.Get()->GetSprite() == p->horizontalStripeRed, c.red);
        const km::SpriteRef& icon = p->weaponType.Get()->GetSprite();
        // The sprite is turned into its field's name so that a mismatch prints readable text.
        // "none" matches no row, so an unexpected sprite fails.
        const char* shown = icon == p->commonWeapon ? "commonWeapon"
                            : icon == p->sprayer    ? "sprayer"
                            : icon == p->gatlin     ? "gatlin"
                                                    : "none";
        EXPECT_STREQ(shown, c.icon);
        EXPECT_EQ(p->goUnlock.Get()->IsActiveSelf(), c.goUnlock);
        EXPECT_EQ(Shown(p->btnPlay), c.playShown);
        EXPECT_EQ(Usable(p->btnAD), c.adUsable);
        EXPECT_TRUE(Playing(p->mainAni, c.clip));
        EXPECT_EQ(p->StageIcon.Get()->IsActiveSelf(), c.level == 9999);
        EXPECT_EQ(p->unlockTip.Get()->GetSprite(), p->lvTip_En);
        GameObject::Destroy(p->GetGameObject());
        Step();
    }
}

TEST_F(EnterViewPanelTest, ThePanelIsAFullScreenObjectAboveTheOverlayThatSurvivesLoads) {
    EnterViewPanel* p = Open(12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Lines("ui"), Strings{"ui open LeveLEnterInfo(Clone)"});
    km::Transform& root = p->GetGameObject()->GetTransform();
    ASSERT_NE(root.Find("btnPlay"), nullptr);
    // The path lookup and the component's reference must lead to the same object. This catches a
    // template whose reference points at another button of the same kind.
    EXPECT_EQ(root.Find("btnPlay")->GetGameObject(), p->btnPlay.Get()->GetGameObject());
    ASSERT_NE(root.Find("randomExhibition/btn_enter"), nullptr);
    RandomRewardExhibition* view = Roller(p)->randomExhibition.Get();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->btn_enter.Get(), nullptr);
    EXPECT_EQ(root.Find("randomExhibition/btn_enter")->GetGameObject(),
              view->btn_enter.Get()->GetGameObject());
    EXPECT_EQ(view->enterViewPanel.Get(), p);
    EXPECT_EQ(Roller(p)->btn_AD.Get(), p->btnAD.Get()) << "the roller's button is the panel's";
    EXPECT_EQ(Roller(p)->imgList.size(), 7u);
    EXPECT_NE(root.Find("blocker")->GetGameObject()->GetComponent<tarvo::NoDrawingRayCast>(), nullptr);
    // Loading another scene is the check for survival: the panel must still be found by name a
    // frame later.
    km::SceneManager::LoadScene("Empty");
    Step();
    EXPECT_NE(Find("LeveLEnterInfo(Clone)"), nullptr);
}

TEST_F(EnterViewPanelTest, BelowTheAwardLevelTheRollerOnlyPlaysTheLockedHint) {
    EnterViewPanel* p = Open(12);
    ASSERT_NE(p, nullptr);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    km::ClipPlayer* roller = Roller(p)->randomAni.Get();
    ASSERT_TRUE(roller->IsPlaying("RandomLevelUnlock"));
    EXPECT_FLOAT_EQ(roller->GetState("RandomLevelUnlock")->Speed(), 0.5f);
    // Six seconds is longer than the five-second ad time-out of a paid roll. An empty ui log
    // therefore also shows that no ad wait was started.
    Seconds(6);
    EXPECT_EQ(Kinds({"sound", "analytics", "ui", "event"}), Strings{});
    EXPECT_TRUE(Usable(p->btnPlay));
    EXPECT_EQ(RewardRandomInfo::GetRewardItemID(12), 0);
}

TEST_F(EnterViewPanelTest, TheFreeRollSpinsStoresThePrizeAndItsEnterStartsTheMatch) {
    EnterViewPanel* p = Open(13);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(Usable(p->btnAD));
    Seconds(1);  // the unlock clip, then the roll button is usable
    RandomDrawManager* roller = Roller(p);
    ASSERT_TRUE(Usable(p->btnAD));
    EXPECT_TRUE(roller->go_Hand.Get()->IsActiveSelf());
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    EXPECT_FALSE(Usable(p->btnPlay));
    EXPECT_FALSE(roller->go_Hand.Get()->IsActiveSelf());
    // Read straight after the press, before any frame has run, so the prize is settled before the
    // reels move. The key is the level number followed by REWARD.
    EXPECT_EQ(km::Preferences::Instance().GetString("13REWARD"), "93") << "stored as the spin starts";
    EXPECT_EQ(km::Preferences::Instance().GetInt("LotteryNumber"), 2);
    Step();
    EXPECT_EQ(Kinds({"sound"}), Strings{"sound SE_ROLL 1"});
    Seconds(2);
    EXPECT_EQ(Kinds({"sound"}).back(), "sound SE_ROLL_STOP 1") << "on the channel SE_ROLL left";
    Seconds(1.6);
    // rfind with position 0 is a prefix test: it returns 0 only when the line starts with this
    // text. Whatever follows the sound's name is left unchecked.
    EXPECT_EQ(Kinds({"sound"}).back().rfind("sound SE_PITH_ON", 0), 0u);
    RandomRewardExhibition* view = roller->randomExhibition.Get();
    ASSERT_TRUE(view->GetGameObject()->IsActiveSelf());
    Clear();
    ASSERT_TRUE(Press(view->btn_enter));
    // The order is part of the check, Blur before START. The level is padded to five digits, so 13
    // is sent as 00013.
    EXPECT_EQ(Kinds({"event", "analytics EventLevelStart"}),
              (Strings{"event Blur", "event START", "analytics EventLevelStart Level=00013"}));
    Step();
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
}

TEST_F(EnterViewPanelTest, TheResultViewsCloseDestroysThePanel) {
    EnterViewPanel* p = Open(13);
    ASSERT_NE(p, nullptr);
    Seconds(1);
    ASSERT_TRUE(Press(p->btnAD));
    // The same 2 s plus 1.6 s after which the free roll test finds the result view active; its
    // close button is pressed only then.
    Seconds(3.6);
    Clear();
    ASSERT_TRUE(Press(Roller(p)->randomExhibition.Get()->btn_close));
    Step();
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
    EXPECT_EQ(Kinds({"event", "analytics"}), Strings{}) << "closing enters nothing";
}

TEST_F(EnterViewPanelTest, APaidRollWithoutAnAdFacadeReportsAtOnceAndTipsAfterTheTimeOut) {
    EnterViewPanel* p = Open(14);
    ASSERT_NE(p, nullptr);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    const Strings report{
        fmt::format("analytics EVT_REWARDEDAD_SUCCESS groupID={} TYPE=Roller LEVEL=14", GroupKey()),
        fmt::format("analytics EVT_RWD_Roller groupID={} LEVEL=14", GroupKey())};
    EXPECT_EQ(Kinds({"analytics"}), report);
    EXPECT_FALSE(Usable(p->btnPlay));
    EXPECT_TRUE(p->loading.Get()->IsActiveSelf());
    // The handler is called directly, so the result does not depend on whether the button would
    // take a press. The unchanged report shows that the repeat sends nothing.
    p->OnClickAd();  // a second tap while the spinner shows
    EXPECT_EQ(Kinds({"analytics"}), report);
    // 4.9 s without a tip and then 0.2 s more bracket the time-out: it fires between 4.9 and 5.1 s
    // after the press.
    Seconds(4.9);
    EXPECT_EQ(Kinds({"ui"}), Strings{});
    Seconds(0.2);
    EXPECT_EQ(Kinds({"ui"}), Strings{"ui open TipPurchase(Clone)"});
    EXPECT_TRUE(Usable(p->btnPlay));
    EXPECT_FALSE(p->loading.Get()->IsActiveSelf());
    EXPECT_TRUE(p->play.Get()->IsActiveSelf());
    EXPECT_EQ(Kinds({"sound"}), Strings{}) << "no roll";
}

TEST_F(EnterViewPanelTest, AWatchedAdSpinsAndLetsPlaySkipTheInterstitial) {
    // This provider answers inside the request itself, so the flag and the button states can be
    // checked right after the press without running a frame.
    AdManager::SetRewardedProvider([](AdManager::Answer a) { a(true, "", 0); });
    EnterViewPanel* p = Open(14);
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(AdManager::IsOpenRollerAD());
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    EXPECT_TRUE(AdManager::IsOpenRollerAD());
    EXPECT_FALSE(Usable(p->btnAD));
    EXPECT_FALSE(p->loading.Get()->IsActiveSelf());
    Step();
    EXPECT_EQ(Kinds({"sound"}), Strings{"sound SE_ROLL 1"});
    Seconds(6);
    EXPECT_EQ(Kinds({"ui"}), Strings{}) << "the time-out was cancelled";
    EXPECT_EQ(km::Preferences::Instance().GetString("14REWARD"), "93");
    Clear();
    // Set by hand so that the press goes through whatever state the roll left the button in. The
    // subject here is what Play does after a watched ad.
    p->btnPlay.Get()->interactable = true;
    ASSERT_TRUE(Press(p->btnPlay));
    EXPECT_EQ(Kinds({"event"}), (Strings{"event Blur", "event START"})) << "at once, without the gate";

    // A new panel clears the flag again.
    EnterViewPanel* next = Open(14);
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(AdManager::IsOpenRollerAD());
}

TEST_F(EnterViewPanelTest, AFailedAdTipsAtOnceAndRollsNothing) {
    AdManager::SetRewardedProvider([](AdManager::Answer a) { a(false, "", 0); });
    EnterViewPanel* p = Open(14);
    ASSERT_NE(p, nullptr);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnAD));
    // The tip is already there when the press returns, unlike the unanswered request, which needs
    // about five seconds.
    EXPECT_EQ(Kinds({"ui"}), Strings{"ui open TipPurchase(Clone)"});
    EXPECT_TRUE(Usable(p->btnPlay));
    EXPECT_FALSE(AdManager::IsOpenRollerAD());
    Seconds(6);
    EXPECT_EQ(Kinds({"sound"}), Strings{});
    // A time-out still running would have opened a second tip by now, so a count of one proves it
    // was stopped.
    EXPECT_EQ(Kinds({"ui"}).size(), 1u) << "the time-out was cancelled";
}

TEST_F(EnterViewPanelTest, AnAdAnswerOrTimeOutAfterCloseChangesNothing) {
    for (bool success : {true, false}) {
        SCOPED_TRACE(success ? "success" : "failure");
        HoldAds();
        EnterViewPanel* p = Open(14);
        ASSERT_NE(p, nullptr);
        Step();
        ASSERT_TRUE(Press(p->btnAD));
        ASSERT_TRUE(answer);
        ASSERT_TRUE(Press(p->btnClose));
        // One second is ample for the disappear clip, so the panel is gone before the answer
        // arrives.
        Seconds(1);
        ASSERT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
        Clear();
        // The request outlives its panel here. The late answer must find that out and neither
        // spin, tip, store a prize nor set the flag; the six seconds that follow cover the
        // time-out as well.
        answer(success, "", 0);
        Seconds(6);
        EXPECT_EQ(Kinds({"sound", "ui", "event", "analytics"}), Strings{});
        EXPECT_FALSE(AdManager::IsOpenRollerAD());
        EXPECT_EQ(RewardRandomInfo::GetRewardItemID(14), 0);
    }
}

TEST_F(EnterViewPanelTest, PlayPressedInTwoFramesEntersOnce) {
    EnterViewPanel* p = Open(14);
    ASSERT_NE(p, nullptr);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnPlay));
    // The frame lasts only 5 ms because a longer one could let the gate answer before the second
    // press is tried.
    km::FrameLoop::Step(1, 0.005);  // a fast frame, inside the gate's wait
    EXPECT_EQ(Kinds({"event"}), Strings{}) << "the gate answers a little later";
    EXPECT_FALSE(Press(p->btnPlay)) << "one press per panel";
    Seconds(1);
    // The full list is compared, so a second entry would show up as extra lines.
    EXPECT_EQ(Kinds({"event", "analytics EventLevelStart"}),
              (Strings{"event Blur", "event START", "analytics EventLevelStart Level=00014"}));
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
}

TEST_F(EnterViewPanelTest, PlayWithALoaderLoadsTheLevelOnceAndCloses) {
    GameObject* obj = UnPackTemplates::Instantiate("UnPack/LeveLEnterInfo");
    ASSERT_NE(obj, nullptr);
    EnterViewPanel* p = obj->GetComponent<EnterViewPanel>();
    StageWrapperData entry;
    entry.challengeData = Tables().GetChallengeDataByID(14);
    p->showEnterView(entry, &ToEvaluate::worker);
    Step();
    Clear();
    ASSERT_TRUE(Press(p->btnPlay));
    km::FrameLoop::Step(1, 0.005);
    // The return value is ignored on purpose: whether or not the button takes this press, the
    // single load line below is what counts.
    Press(p->btnPlay);
    Seconds(0.5);
    EXPECT_EQ(Lines("battle load"), Strings{"battle load 14 0 False"});
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
    EXPECT_EQ(Kinds({"event START", "analytics EventLevelStart"}), Strings{})
        << "the loader's road starts the match, not the panel";
}

TEST_F(EnterViewPanelTest, CloseRunsTheDisappearClipOnceThenDestroys) {
    EnterViewPanel* p = Open(12);
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(Press(p->btnClose));
    EXPECT_TRUE(Playing(p->mainAni, EnterViewPanel::kDisappearAni));
    Step();
    p->CloseSelf();  // while the clip plays: nothing more
    // Two waits of 0.2 s bracket the clip's end: the panel is still there after the first and gone
    // after the second, although CloseSelf was called twice.
    Seconds(0.2);
    EXPECT_NE(Find("LeveLEnterInfo(Clone)"), nullptr);
    Seconds(0.2);
    EXPECT_EQ(Find("LeveLEnterInfo(Clone)"), nullptr);
}

}  // namespace
}  // namespace entrytest
