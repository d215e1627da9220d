// The shared UI state: the temporary currency, the per-day counter, the lucky-draw lists, the
// countdowns, mates and got items, the neutral answers of missing rows, and the component's
// listeners (the no-ad toast, level entry).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/player/DateText.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UiDump.h"
#include "frame/async/CorvaneGame.h"
#include "services/ads/AdExhibitionUI.h"
#include "services/ads/ContrastTest.h"
#include "services/ads/InterstitialEnterPanel.h"
#include "src/ui/UiStateFixture.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"

namespace uitest {
namespace {

using km::GameObject;
using km::Preferences;

// Expects lines from Events(), where the frame prefix is already cut off. The match is exact, so a
// save line with more text after the name is not counted.
int SaveLines(const std::vector<std::string>& lines, const std::string& what) {
    int n = 0;
    for (const std::string& l : lines)
        if (l == "save " + what) ++n;
    return n;
}

// The UI state's component on a start-up object kept across loads, started.
UIManager* StartComponent() {
    GameObject* global = GameObject::Create("Global");
    km::SceneManager::KeepAcrossLoads(global);
    UIManager* ui = global->AddComponent<UIManager>();
    // The frame lets the engine start the component. Callers rely on it: they broadcast to its
    // listeners or compare the lists it fills right after this returns.
    km::FrameLoop::Step(1, 1.0 / 60.0);
    return ui;
}

TEST_F(UiStateTest, TemporaryCurrencyGoesToDollarsAndDiamonds) {
    // No rows are added here. Publish() still hands over an empty table set, because Tables()
    // makes one on demand, so csvData is not null.
    Publish();
    corvane::Player& player = corvane::Player::instance();
    player.SetDollars(1000);
    player.SetDiamonds(10);
    player.SetCoins(7);
    // Drops what the balance set-up traced, so the save check below is about HandleTempCurrency().
    ClearTrace();

    auto& prefs = Preferences::Instance();
    // Has to stand before the first TempCoins() call, because that read stores the key itself.
    EXPECT_FALSE(prefs.HasKey(UIManager::kTempCoinsKey));
    EXPECT_EQ(UIManager::TempCoins(), 0);
    EXPECT_TRUE(prefs.HasKey(UIManager::kTempCoinsKey)) << "the first read creates the key";
    // Baseline taken after the set-up writes. An equal count afterwards shows that merging nothing
    // leaves the player record unwritten.
    const int64_t writes = player.WriteCount();
    UIManager::HandleTempCurrency();
    EXPECT_EQ(player.WriteCount(), writes);
    EXPECT_EQ(SaveLines(Events("save"), "player.bin"), 0) << "nothing pending: no save";

    // Pending amounts against known balances: 1000 + 300 gives 1300 dollars and 10 + 2 gives 12
    // diamonds, while the 7 coins must not move although the pending amount is called coins.
    UIManager::TempCoins(300);
    UIManager::TempDiamonds(2);
    EXPECT_TRUE(UIManager::HasTempCurrency());
    UIManager::HandleTempCurrency();
    EXPECT_EQ(player.dollars(), 1300) << "coins earned on a settlement become dollars";
    EXPECT_EQ(player.diamonds(), 12);
    EXPECT_EQ(player.coins(), 7);
    EXPECT_EQ(UIManager::TempCoins(), 0);
    EXPECT_EQ(UIManager::TempDiamonds(), 0);
    // Both pending amounts are 0 by now. If the first merge had not cleared them, this one would
    // bring the dollars to 1600.
    UIManager::HandleTempCurrency();
    EXPECT_EQ(player.dollars(), 1300) << "merged once";
}

TEST_F(UiStateTest, TheDailyCounterStartsAtZeroOnANewDayAndKeepsYesterdays) {
    using namespace std::chrono;
    sys_seconds now = sys_days{2026y / March / 9} + 22h;
    // The clock reads the local variable by reference, so adding to `now` moves the game's date
    // without installing a new clock. It starts at 22:00 on 9 March, and three hours later it is
    // 01:00 on 10 March.
    corvane::DateText::SetClock([&now] { return now; });
    auto& prefs = Preferences::Instance();

    EXPECT_EQ(UIManager::RewardExhibitionCount(), 0);
    // The count is stored under the day's date as its key, here "2026-03-09". That is why the old
    // value can still be read after the date changes.
    UIManager::RewardExhibitionCount(4);
    EXPECT_EQ(UIManager::RewardExhibitionCount(), 4);

    now += 3h;  // past midnight
    // This read alone notices the new day: the date key checked next already holds 2026-03-10
    // although no count has been set on that day yet.
    EXPECT_EQ(UIManager::RewardExhibitionCount(), 0);
    EXPECT_EQ(prefs.GetString(UIManager::kCurrDateTimeKey), "2026-03-10");
    UIManager::RewardExhibitionCount(1);
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(prefs.GetInt("2026-03-09", -1), 4) << "yesterday's count stays stored";
    EXPECT_EQ(prefs.GetInt("2026-03-10", -1), 1);
    // The installed clock refers to a local of this test, so it must be taken out before that
    // variable goes out of scope.
    corvane::DateText::Reset();
}

// The weapon draw: common, inactive, with fragments to win, neither an ad-reward weapon while
// that feature is open (best level above 3, 94 or 70 unowned) nor a level-reward weapon once
// the component filled that list; by orderNum.
struct DrawCase {
    const char* what;
    // The best level to win before the draw. The cases use 3 and 4, the two sides of the limit at
    // which the ad-reward weapons leave the draw.
    int maxLevel;
    // Whether the component runs first. Its start fills the level-reward list, which takes weapon
    // 82 out of the draw.
    bool started;
    // Expected ids in draw order, so a case fails on a wrong sort as well as on a wrong member.
    std::vector<int> ids;
};

// Each case gets a fresh engine, table set and player record from UiStateTest, so a level won or a
// component started in one case does not reach the next.
class LuckyDrawTest : public UiStateTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(LuckyDrawTest, FollowsTheBestLevelAndTheRewardList) {
    const DrawCase& c = GetParam();
    // The rows are added out of order on purpose. Of those that can be drawn, 70 has order 1, 82
    // has 2, 94 has 5 and 10 has 9, which gives 70, 82, 94, 10 when nothing else is filtered.
    AddWeapon(10, 9);
    AddWeapon(94, 5);
    AddWeapon(11, 3, 4);  // fragments already complete
    AddWeapon(82, 2);     // a level-reward weapon
    AddWeapon(70, 1);
    AddWeapon(12, 0, 1, 0);  // not common
    AddWeapon(13, 0, 0);     // no fragments to win
    AddWeapon(14, 0);        // owned
    Publish();
    corvane::Player& player = corvane::Player::instance();
    player.SetFragmentCounts(11, 4);
    player.SetWeaponOwn(14);
    // Wins this one level directly; the levels below it need not be played for it to become the
    // best.
    SetMaxLevel(c.maxLevel);
    if (c.started) StartComponent();

    std::vector<int> ids;
    for (const auto* row : UIManager::GetLuckyDrawList())
        ids.push_back(row->id);
    EXPECT_EQ(ids, c.ids);
    // The draw looked up no weapon that the player record lacks, since such a lookup would leave a
    // log line.
    EXPECT_EQ(CountLog("has no weapon"), 0);
}

// The two filters work independently. From 70, 82, 94, 10, a best level of 4 removes 70 and 94,
// and the started component removes 82. With both in force only weapon 10 is left.
INSTANTIATE_TEST_SUITE_P(Cases, LuckyDrawTest,
                         ::testing::Values(DrawCase{"level 3, before the start", 3, false, {70, 82, 94, 10}},
                                           DrawCase{"level 3, started", 3, true, {70, 94, 10}},
                                           DrawCase{"level 4, before the start", 4, false, {82, 10}},
                                           DrawCase{"level 4, started", 4, true, {10}}),
                         [](const auto& info) {
                             // gtest accepts only letters, digits and underscores in these names,
                             // and they must be unique. Flag and level together give four
                             // different names, such as "BeforeAtLevel3".
                             return std::string(info.param.started ? "Started" : "Before") + "AtLevel" +
                                    std::to_string(info.param.maxLevel);
                         });

TEST_F(UiStateTest, TheEquipmentDrawLeavesCompletePiecesOutAndSortsByOrder) {
    AddEquipment(1, 10, 3);
    AddEquipment(2, 10, 1);
    AddEquipment(3, 5, 2, 5);   // its fragments are all collected
    AddEquipment(4, 10, 0, 0);  // nothing to win
    AddEquipment(5, 10, 2, 3);  // two of three collected: still drawn
    Publish();
    corvane::Player& player = corvane::Player::instance();
    player.AddEquipmentFragments(3, 5);
    player.AddEquipmentFragments(5, 2);
    std::vector<int> ids;
    for (const auto* row : UIManager::GetLuckyEquipmentDrawList())
        ids.push_back(row->ID);
    // Pieces 1, 2 and 5 remain with orders 3, 1 and 2, so they come out as 2, 5, 1. Table order
    // would give 1, 2, 5.
    EXPECT_EQ(ids, (std::vector<int>{2, 5, 1}));
}

// Both countdowns, started together: every frame the callback gets the length left; the last
// call sees 0 or below, and after that frame the flag is clear and the length is 5 again.
TEST_F(UiStateTest, CountdownsEndOnTheFrameTheyReachZero) {
    Publish();
    // Started once, outside the loop, so the second pass also shows that a finished countdown can
    // run again on the same component.
    StartComponent();
    for (double dt : {1.0 / 60.0, 1.0 / 30.0}) {
        SCOPED_TRACE(dt);
        EXPECT_EQ(UIManager::CoolingTime(), 5.0f);
        EXPECT_EQ(UIManager::AdRewardTime, 5.0f);

        std::vector<float> shop, reward;
        // The callbacks are static and write to vectors that live for one pass of the loop, so
        // they must be cleared before the pass ends.
        UIManager::onCoolingToComplete = [&shop](float t) { shop.push_back(t); };
        UIManager::onAdRewardToComplete = [&reward](float t) { reward.push_back(t); };
        UIManager::IsAdCountDown = true;
        UIManager::IsAdRewardCd = true;
        // 300 frames at 1/60 s, 150 at 1/30 s.
        const int frames = static_cast<int>(5.0 / dt);
        // Stops one frame short of five seconds. At 1/60 s, 299 frames leave about 0.017 s, so
        // both flags must still be set.
        Step(frames - 1, dt);
        EXPECT_TRUE(UIManager::IsAdCountDown);
        EXPECT_TRUE(UIManager::IsAdRewardCd);
        // Repeated subtraction in floating point may leave a tiny rest above zero on the nominal
        // last frame, so the end is awaited rather than assumed. The size limit ends the loop if
        // the flag never clears.
        while (UIManager::IsAdCountDown && shop.size() < static_cast<size_t>(frames) + 3)
            Step(1, dt);

        for (const auto* values : {&shop, &reward}) {
            // Also guards the indexing below, which reads the last two entries.
            ASSERT_GE(values->size(), static_cast<size_t>(frames));
            // The first call comes after one frame has been taken off: about 4.983 at 1/60 s, not
            // 5.
            EXPECT_NEAR(values->front(), 5.0 - dt, 1e-5);
            EXPECT_LE(values->back(), 0.0f) << "the last call sees 0 or below";
            EXPECT_GT((*values)[values->size() - 2], 0.0f) << "and only the last";
            EXPECT_GT(values->back(), -dt - 1e-4) << "one frame past zero at most";
        }
        // Equal call counts mean that both countdowns ended on the same frame.
        EXPECT_EQ(shop.size(), reward.size());
        EXPECT_FALSE(UIManager::IsAdCountDown);
        EXPECT_FALSE(UIManager::IsAdRewardCd);
        EXPECT_EQ(UIManager::CoolingTime(), 5.0f);
        EXPECT_EQ(UIManager::AdRewardTime, 5.0f);
        const size_t calls = shop.size();
        Step(3, dt);
        EXPECT_EQ(shop.size(), calls) << "an idle countdown calls nobody";
        // Without this the static callbacks would keep references to vectors that are about to be
        // destroyed.
        UIManager::onCoolingToComplete = nullptr;
        UIManager::onAdRewardToComplete = nullptr;
    }
}

TEST_F(UiStateTest, OwningAMateFillsItsEquipmentOnceAndReportsIt) {
    AddEquipment(1, 10);
    AddEquipment(2, 4);
    AddMate(0, 3, {1, 2});
    Publish();
    corvane::Player& player = corvane::Player::instance();
    player.AddEquipmentFragments(1, 3);
    // Makes sure that there is a mark of 3 to begin with, so the 0 expected later proves that
    // owning the mate cleared it.
    ASSERT_EQ(player.GetTempEquipmentFragments(1), 3);
    ClearTrace();

    UIManager::SetMateOwn(0);
    // The repeat must leave fragments, marks and reports as the first call left them.
    UIManager::SetMateOwn(0);
    EXPECT_EQ(player.GetEquipmentFragments(1), 10);
    EXPECT_EQ(player.GetEquipmentFragments(2), 4);
    EXPECT_EQ(player.GetTempEquipmentFragments(1), 0) << "no new mark for the filled pieces";
    EXPECT_EQ(player.GetTempEquipmentFragments(2), 0);
    EXPECT_EQ(player.MateState(0), corvane::data::MateOwn);
    // Owning the mate also selects it, without a separate call.
    EXPECT_EQ(player.CurMateSelect(), 0);
    // The exact list fixes the order too: the unlock is reported before the equipping.
    EXPECT_EQ(Events("analytics"), (std::vector<std::string>{"analytics EVT_MATE_UNLOCK MATE_ID=0",
                                                             "analytics EVT_MATE_EQUIPED MATE_ID=0"}))
        << "the second call reports nothing";

    // The lookup by skill type answers only while this switch is on. Mate 0 was added with skill
    // type 3, so type 1 finds nothing even then.
    ContrastTest::SetMetas({ContrastTest::ADD_GAMEMATE});
    const corvane::GameMateDefine* mate = UIManager::GetGameMateBySkillType(3);
    // The pointer is checked first, because 0 is a real mate ID here and cannot stand for "not
    // found".
    ASSERT_NE(mate, nullptr);
    EXPECT_EQ(mate->ID, 0);
    EXPECT_EQ(UIManager::GetGameMateBySkillType(1), nullptr);
    ContrastTest::SetMetas({});
    EXPECT_EQ(UIManager::GetGameMateBySkillType(3), nullptr) << "the mate switch is off";

    for (int lv = 1; lv <= 10; ++lv) {
        EXPECT_FALSE(UIManager::openTargetFlash(lv)) << lv;
        EXPECT_FALSE(UIManager::showPrepareProgress(lv)) << lv;
        EXPECT_FALSE(UIManager::ExecuteGuideAni(lv)) << lv;
    }
}

TEST_F(UiStateTest, AGotItemKeepsItsFirstCountAndNeedsTheMateSwitch) {
    Publish();
    using Type = UIGetTips::GetItemType;
    UIManager::AddGetItem(5, 21, Type::AddWeaponEquipment);
    // While the switch is off the list is not even created: the optional stays empty instead of
    // holding an empty vector.
    EXPECT_FALSE(UIManager::UIGetItems.has_value()) << "the mate switch is off";

    ContrastTest::SetMetas({ContrastTest::ADD_GAMEMATE});
    UIManager::AddGetItem(5, 21, Type::AddWeaponEquipment);
    // Same item and type as the line before. The stored count stays 5; it becomes neither 8 nor
    // 13.
    UIManager::AddGetItem(8, 21, Type::AddWeaponEquipment);
    UIManager::AddGetItem(2, 3, Type::AddMateEquipment);
    ASSERT_TRUE(UIManager::UIGetItems.has_value());
    ASSERT_EQ(UIManager::UIGetItems->size(), 2u);
    EXPECT_EQ((*UIManager::UIGetItems)[0].itemId, 21);
    EXPECT_EQ((*UIManager::UIGetItems)[0].count, 5);
    EXPECT_EQ((*UIManager::UIGetItems)[1].itemId, 3);
    EXPECT_EQ((*UIManager::UIGetItems)[1].type, Type::AddMateEquipment);
}

// A row or a player weapon entry that is missing: one log line, the neutral answer, no change.
TEST_F(UiStateTest, MissingRowsGiveOneLineAndTheNeutralAnswer) {
    auto& level = Tables().Level.emplace_back();
    level.ID = 8;
    // The three star amounts add up to the 60 dollars expected once level 8 is the best level.
    level.coinsStar1 = 10;
    level.coinsStar2 = 20;
    level.coinsStar3 = 30;
    Publish();
    corvane::Player& player = corvane::Player::instance();
    ClearLog();
    ClearTrace();

    EXPECT_EQ(UIManager::GetLuckyDrawDollars(), 0.0f) << "no best level yet: no Level row 0";
    EXPECT_EQ(CountLog("no Level row 0"), 1);
    SetMaxLevel(8);
    EXPECT_EQ(UIManager::GetLuckyDrawDollars(), 60.0f);

    // The log is emptied before each step, so every count of 1 below belongs to the call just
    // made.
    ClearLog();
    const int64_t writes = player.WriteCount();
    UIManager::SetMateOwn(5);
    EXPECT_EQ(CountLog("no GameMate row 5"), 1);
    EXPECT_EQ(player.WriteCount(), writes);
    EXPECT_EQ(player.MateState(5), corvane::data::MateCollecting);

    ClearLog();
    EXPECT_TRUE(UIManager::GetAdRewardWeaponList().empty()) << "94 and 70 are not in the record";
    EXPECT_EQ(CountLog("the player has no weapon 94"), 1);
    EXPECT_EQ(CountLog("the player has no weapon 70"), 1);
    // The one line comes from winning level 8 in SetMaxLevel(), after the trace was cleared. The
    // failed SetMateOwn(5) added none.
    EXPECT_EQ(Events("analytics"), (std::vector<std::string>{"analytics logLevel 8"})) << "no mate reports";
}

TEST_F(UiStateTest, TheNoAdToastIsOpenedOnceAndAgainAfterASceneLoad) {
    Publish();
    StartComponent();
    ClearTrace();
    km::Messenger::Broadcast("TIPS_OF_NOAD");
    // A tenth of a second at 1/60 s per frame. The toast is still up when the second broadcast
    // arrives, so the trace shows one opening and no closing.
    Step(6);
    km::Messenger::Broadcast("TIPS_OF_NOAD");
    EXPECT_EQ(Events("ui"), (std::vector<std::string>{"ui open TipPurchase(Clone)"}));
    EXPECT_NE(km::UiDump::Dump().find("text(\"PLEASE TRY AGAIN LATER\")"), std::string::npos)
        << km::UiDump::Dump();

    km::SceneManager::Register("Other", [](km::Scene&) {});
    // StartComponent() put the listener on a kept object, while the toast belongs to the scene
    // that is left. A toast closed this way must not count as still open, or the next broadcast
    // would show nothing.
    km::SceneManager::LoadScene("Other");
    Step(1);
    km::Messenger::Broadcast("TIPS_OF_NOAD");
    EXPECT_EQ(Events("ui"),
              (std::vector<std::string>{"ui open TipPurchase(Clone)", "ui close TipPurchase(Clone)",
                                        "ui open TipPurchase(Clone)"}))
        << "the listener outlives the load; the toast went with its scene";
}

TEST_F(UiStateTest, EnterLevelLoadsItsLevelAsAReplayOnceUntilTheGuardOpens) {
    Publish();
    UIManager* ui = StartComponent();
    ClearTrace();
    km::Messenger::Broadcast<int32_t>("ENTER_LEVEL_CS", 7);
    EXPECT_TRUE(Events("battle").empty()) << "ENTER_LEVEL_CS does nothing";
    // The ignored event must also leave the guard untouched, otherwise the ENTER_LEVEL that
    // follows would be refused.
    EXPECT_EQ(PrventMultipleCall::status(), PrventMultipleCall::RunningStatus::NotEntry);

    km::Messenger::Broadcast<int32_t>("ENTER_LEVEL", 7);
    km::Messenger::Broadcast<int32_t>("ENTER_LEVEL", 8);
    EXPECT_EQ(Events("battle"), (std::vector<std::string>{"battle load 7 0 True"}))
        << "the guard refuses the second";
    const auto analytics = Events("analytics");
    // Stops the test here if a line is missing, since the entries are read by index below.
    ASSERT_EQ(analytics.size(), 3u);
    // Level numbers are padded to five digits in these reports: 7 becomes 00007.
    EXPECT_EQ(analytics[0], "analytics logMissionBegin 00007");
    EXPECT_EQ(analytics[1], "analytics EventLevelStart Level=00007");
    // Only the beginning is compared; the group value after it is left open.
    EXPECT_TRUE(analytics[2].starts_with("analytics lvl_00007_enter groupID=")) << analytics[2];

    PrventMultipleCall::reset();
    km::Messenger::Broadcast<int32_t>("ENTER_LEVEL", 8);
    EXPECT_EQ(Events("battle").back(), "battle load 8 0 True");

    // The entry into level 8 took the static guard again, so it is opened once more before the
    // component goes.
    PrventMultipleCall::reset();
    // Destroys the component, and the frame after it lets the removal finish before the listeners
    // are checked.
    GameObject::Destroy(ui);
    Step(1);
    EXPECT_FALSE(km::Messenger::HasEvent("ENTER_LEVEL")) << "the destroyed component removed its listeners";
    EXPECT_FALSE(km::Messenger::HasEvent("TIPS_OF_NOAD"));
}

TEST_F(UiStateTest, TheInterstitialNoticeIsMadeOnceAndRunsItsCallbackAfterItsClip) {
    int calls = 0;
    // Needs no published tables and no started component: the static call makes the notice by
    // itself.
    UIManager::OnPlayInterstitialAd([&calls] { ++calls; });
    km::GameObject* notice =
        UIManager::adEnterPanel.Get() ? UIManager::adEnterPanel.Get()->node.Get() : nullptr;
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->IsActiveSelf());
    // At 1/60 s per frame the one-second clip ends on frame 60, so after 59 frames the callback
    // must still be waiting.
    Step(59);
    EXPECT_EQ(calls, 0);
    Step(1);  // the clip's second
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(notice->IsActiveSelf()) << "hidden after the callback";

    km::SceneManager::Register("Other", [](km::Scene&) {});
    km::SceneManager::LoadScene("Other");
    // Adding 10 tells the two callbacks apart: 1 + 10 gives 11, whereas running the first one
    // again as well would give 12.
    UIManager::OnPlayInterstitialAd([&calls] { calls += 10; });
    Step(60);
    EXPECT_EQ(calls, 11);
    EXPECT_EQ(Events("ui"), (std::vector<std::string>{"ui open InterstitialEnterTip(Clone)"}))
        << "kept across the load";

    UIManager::CreatAdBgPanel();
    EXPECT_EQ(UIManager::adExhibitionUI.Get(), nullptr) << "the persistent banner is switched off";
}

TEST_F(UiStateTest, CancelCurrCoroutineStopsThePendingFollowUp) {
    int fired = 0;
    // The delay of 2.3 s is 138 frames at 1/60 s. The 180 frames stepped below go well past it, so
    // an uncancelled call would have fired.
    UIManager::cor = corvane::Game::DelayedCall([&fired] { ++fired; }, 2.3f);
    UIManager::CancelCurrCoroutine();
    EXPECT_TRUE(UIManager::cor.IsNull());
    // Cancelling again with the handle already null must do no harm.
    UIManager::CancelCurrCoroutine();
    Step(180);
    EXPECT_EQ(fired, 0);
}

}  // namespace
}  // namespace uitest
