// Every analytics function as the local SDK journals it: methods, event names, parameters and
// their order of sending; the group id read per event; nothing inside the editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "frame/startup/Global.h"
#include "localsdk/LocalSdk.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/GMSExt.h"
#include "services/bridge/RaveltProxy.h"
#include "src/services/bridge/SdkJournal.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// Calls the analytics functions and compares, as text, the lines the local SDK wrote to its
// journal. The fixture gives each test a temporary persistent directory, a newly installed SDK, an
// initialised proxy and a stored contrast group of 8. Reading the journal consumes it: a check
// sees only the lines written since the check before, so calls and checks have to alternate in the
// intended order. One test walks a table of single calls, the other changes the stored group
// between calls and then turns the editor flag on.
class GMSExtTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistent(TempDir());
        localsdk::LocalSdk::Install({});
        RaveltProxy::Init();
        // This 8 is the groupID=8 in the expected lines of the table; changing it means changing
        // them too.
        Preferences::Instance().SetInt(ContrastTest::CONTRAST_TEST_KEY(), 8);
    }
    // The journal object remembers how many lines it has handed out, so a second call without new
    // events returns an empty list. The lines come in the order they were written, which is what
    // checks the order of sending.
    std::vector<std::string> Take() { return journal_.Take(); }
    // The line count starts at 0 with each fixture object, so lines already in the journal file at
    // that point would turn up in the first Take().
    sdktest::SdkJournal journal_;
};

using Lines = std::vector<std::string>;

TEST_F(GMSExtTest, EveryFunctionSendsItsEvents) {
    // The rewarded-ad calls pass no level, so the LEVEL=6 in their expected lines comes from here.
    Global::currLevel(6);
    struct Case {
        const char* label;
        // Held as a function so that building the table sends nothing; the event goes out only
        // when the loop runs the case.
        std::function<void()> call;
        Lines want;
    };
    // Parameters inside a line are sorted by byte value, capitals before small letters (LEVEL,
    // TYPE, groupID), so only the order of whole lines shows the order of sending. Level numbers
    // are filled with zeros to five digits: 12 gives 00012, 10000 stays as it is, and -1 gives
    // 0000-1 because the zeros go before the sign. An ad type without a name is sent as its
    // number, 15. Calls with several numbers use different ones, so that two swapped parameters
    // show up, as in rowNum=1 and periodNum=2 of the dungeon pass.
    const std::vector<Case> cases{
        {"level start 12",
         [] { GMSExt::LogLevelStart(12); },
         {"logMissionBegin 00012", "EventLevelStart Level=00012", "lvl_00012_enter groupID=8"}},
        {"level start 7",
         [] { GMSExt::LogLevelStart(7); },
         {"logMissionBegin 00007", "EventLevelStart Level=00007", "lvl_00007_enter groupID=8"}},
        {"level start 1234",
         [] { GMSExt::LogLevelStart(1234); },
         {"logMissionBegin 01234", "EventLevelStart Level=01234", "lvl_01234_enter groupID=8"}},
        {"level start 9999",
         [] { GMSExt::LogLevelStart(9999); },
         {"logMissionBegin 09999", "EventLevelStart Level=09999", "lvl_09999_enter groupID=8"}},
        {"level start 10000",
         [] { GMSExt::LogLevelStart(10000); },
         {"logMissionBegin 10000", "EventLevelStart Level=10000", "lvl_10000_enter groupID=8"}},
        {"level start -1",
         [] { GMSExt::LogLevelStart(-1); },
         {"logMissionBegin 0000-1", "EventLevelStart Level=0000-1", "lvl_0000-1_enter groupID=8"}},
        {"level lost",
         [] { GMSExt::LogLevelEnd(12, false); },
         {"logMissionFailed 00012 fail", "lvl_00012_failed groupID=8 maxLevelID=0",
          "EventLevelEnd Level=00012 Success=False"}},
        {"level won",
         [] { GMSExt::LogLevelEnd(12, true); },
         {"logMissionCompleted 00012", "EventLevelEnd Level=00012 Success=True"}},
        {"replay", [] { GMSExt::LogLevelReplay(3); }, {"lvl_Replay LEVEL=00003"}},
        {"best level", [] { GMSExt::LogLevel(40); }, {"logLevel 40"}},
        {"rewarded, store",
         [] { GMSExt::LogRewardedAd("WEAPON", RewardedAdType::STORE); },
         {"EVT_REWARDEDAD_SUCCESS LEVEL=6 TYPE=STORE groupID=8", "EVT_RWD_STORE LEVEL=6 groupID=8"}},
        {"rewarded, outside the members",
         [] { GMSExt::LogRewardedAd("", static_cast<RewardedAdType>(15)); },
         {"EVT_REWARDEDAD_SUCCESS LEVEL=6 TYPE=15 groupID=8", "EVT_RWD_15 LEVEL=6 groupID=8"}},
        {"rewarded, mixed-case name",
         [] { GMSExt::LogRewardedAd("", RewardedAdType::UnlimitFirePower); },
         {"EVT_REWARDEDAD_SUCCESS LEVEL=6 TYPE=UnlimitFirePower groupID=8",
          "EVT_RWD_UnlimitFirePower LEVEL=6 groupID=8"}},
        {"interstitial",
         [] { GMSExt::LogInterstitialAd(InterstitialAdType::LEVEL_END); },
         {"EVT_INT_AD TYPE=LEVEL_END groupID=8", "EVT_INT_LEVEL_END groupID=8"}},
        {"first login", [] { GMSExt::LogFirstLogin(); }, {"FIRST_LOGIN"}},
        {"weapon use", [] { GMSExt::LogWeaponUse(81); }, {"EVT_WEAPON_USE WEAPON_ID=81"}},
        {"weapon purchase", [] { GMSExt::LogWeaponPurchase(5); }, {"EVT_WEAPON_PURCHASE WEAPON_ID=5"}},
        {"review", [] { GMSExt::LogReview(40, true); }, {"EVT_REVIEW_GAME GO_AHEADID=True LEVEL=40"}},
        {"slot machine", [] { GMSExt::LogSlotMachineOpen(); }, {"EVT_SLOTMACHINE_OPEN"}},
        {"slot machine ad", [] { GMSExt::LogSlotMachineAdRequest(); }, {"LogSlotMachineAdRequest"}},
        {"reward box", [] { GMSExt::LogRewardBoxOpen(); }, {"EVT_REWARDBOX_OPEN"}},
        {"reward box ad", [] { GMSExt::LogRewardBoxAdRequest(); }, {"EVT_REWARDBOX_REQUEST"}},
        {"ad for a weapon",
         [] { GMSExt::LogAd2Weapon(4, 2, 3); },
         {"EVT_AD_2_WEAPON CURR=2 TOTAL=3 WEAPONID=4"}},
        {"mate function", [] { GMSExt::OnMateFunctionUnlock(500); }, {"EVT_MATE_FUNCTION_UNLOCK"}},
        {"mate panel", [] { GMSExt::OnEnterMatePanel(); }, {"EVT_ENTER_MATE_PANEL"}},
        {"mate unlock", [] { GMSExt::OnMateUnlock(2); }, {"EVT_MATE_UNLOCK MATE_ID=2"}},
        {"mate equip", [] { GMSExt::OnMateEquiped(2); }, {"EVT_MATE_EQUIPED MATE_ID=2"}},
        {"talent draw",
         [] { GMSExt::OnTalentDrawCount(3, 2); },
         {"EVT_TALENT_DRAWCOUNT DrawCount=3 Talent_ID=2"}},
        {"talent points",
         [] { GMSExt::OnFirstOpenTalentEnoughPoint(); },
         {"EVT_FIRST_OPEN_TALENT_ENOUGH_POINT"}},
        {"dungeon",
         [] { GMSExt::OnEnterDungeon("DungeonDoor", 4); },
         {"EVT_ENTER_DUNGEON EnterMethod=DungeonDoor periodNum=4"}},
        {"talent", [] { GMSExt::OnEnterTalent(9); }, {"EVT_ENTER_TALENT point=9"}},
        {"dungeon pass",
         [] { GMSExt::OnPassDungeonLevel(1, 2, 3, 4, 5, 6, 7); },
         {"EVT_PASS_DUNGEON_LEVEL periodNum=2 playAdCount=7 rowNum=1 shootgunBulletCount=6 shootgunCount=4 "
          "sinperBulletCount=5 sinperCount=3"}},
        {"dungeon fail",
         [] { GMSExt::OnFailDungeonLevel(1, 2, 3, 4, 5); },
         {"EVT_FAIL_DUNGEON_LEVEL infoID=2 levelID=3 periodNum=1 shootgunLeftBulletCount=5 "
          "sinperLeftBulletCount=4"}},
        {"dungeon grid",
         [] { GMSExt::OnClickDungeonGrid(1, 2, 3, 4); },
         {"EVT_CLICK_DUNGEON_GRID infoID=3 kindType=4 periodNum=1 rowNum=2"}},
        {"dungeon result",
         [] { GMSExt::OnResultDungeonLevel(3, "win", 12); },
         {"EVT_RESULT_DUNGEON_LEVEL bulletCostCount=12 levelID=3 result=win"}},
    };
    for (const Case& c : cases) {
        c.call();
        // A mismatch does not stop the loop, and Take() has consumed the lines either way, so a
        // wrong case cannot spill into the next one. The label tells which case failed.
        EXPECT_EQ(Take(), c.want) << c.label;
    }
}

TEST_F(GMSExtTest, GroupReadPerEventAndEditorSendsNothing) {
    // With no stored group the event carries groupID=0. The key is then set to 3 without
    // initialising anything again, and the next event already carries 3, so a value cached at the
    // first read would fail here.
    Preferences::Instance().DeleteKey(ContrastTest::CONTRAST_TEST_KEY());
    GMSExt::LogLevelStart(1);
    Preferences::Instance().SetInt(ContrastTest::CONTRAST_TEST_KEY(), 3);
    GMSExt::LogInterstitialAd(InterstitialAdType::LEVEL_BEGIN);
    // Both calls are read back together: three lines from the level start with group 0, then two
    // from the interstitial with group 3.
    EXPECT_EQ(Take(),
              (Lines{"logMissionBegin 00001", "EventLevelStart Level=00001", "lvl_00001_enter groupID=0",
                     "EVT_INT_AD TYPE=LEVEL_BEGIN groupID=3", "EVT_INT_LEVEL_BEGIN groupID=3"}));

    // By the table above, these four calls would write seven lines outside the editor: one, three,
    // two and one. They cover direct method calls as well as named events.
    Application::Settings().isEditor = true;
    GMSExt::LogLevel(3);
    GMSExt::LogLevelEnd(3, false);
    GMSExt::LogRewardedAd("", RewardedAdType::HP);
    GMSExt::LogFirstLogin();
    EXPECT_EQ(Take(), Lines{});
    // The flag lives in the application settings and not in the fixture, so the test puts it back
    // itself. The check before it is an EXPECT, which lets this line run even after a failure.
    Application::Settings().isEditor = false;
}

}  // namespace
}  // namespace km::test
