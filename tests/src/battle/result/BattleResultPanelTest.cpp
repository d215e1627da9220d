// The result screen built from the shipped template: the ten-step path and its line fill, the
// weapon preview and the tenth-level award, the key of a replay, Next, the reward parachute's
// conditions, and the fail state's two buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "battle/result/BattleResultPanel.h"
#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "engine/prefs/Preferences.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/util/UtilitySources.h"
#include "menu/carousel/LevelsMaker.h"
#include "services/ads/AdManager.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"
#include "ui/widgets/ShopWeaponUI.h"

#include "engine/camera/Camera.h"
#include "menu/entry/EnterViewPanel.h"
#include "menu/rating/ToEvaluate.h"
#include "services/ads/ContrastTest.h"
#include "ui/PrventMultipleCall.h"

namespace battletest {
namespace {

using Qel::Data::PlayerProxy;
using Qel::Data::PlayerShootParam;

class ReadyListener : public km::Mediator {
public:
    ReadyListener() : km::Mediator("ResultReadyListener") {}
    std::vector<std::string> ListNotificationInterests() const override { return {"ready"}; }
    void HandleNotification(const km::Notification&) override { ++count; }
    int count = 0;
};

class BattleResultPanelTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        (void)Qel::Data::SharedPrefs::SharedSecret();
        UIManager::InitRewardWeaponList();
        OrvexFacade::Instance().RegisterMediator(ready);
    }
    void TearDown() override {
        if (PlayerProxy* p = CarouselPlayer()) p->WaitSavesForTests();
        BattleTest::TearDown();
    }

    // `best` becomes the best level (a won record), then `played` the level just played.
    static void Record(int best, int played) {
        PlayerProxy* p = CarouselPlayer();
        ASSERT_NE(p, nullptr);
        p->create(1, 100, 100, 100, best, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        won.phase = ShootPhase::Copper;
        p->shootParam(won);
        p->changeParam(GameType::TargetPractice);
        ASSERT_TRUE(p->WaitSavesForTests()) << "the save's trace line comes from the worker";
        p->create(1, 100, 100, 100, played, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    }
    static void RewardedUpTo(int level) { km::Preferences::Instance().SetInt(Global::rewardMaxLevel, level); }
    static int Rewarded() { return km::Preferences::Instance().GetInt(Global::rewardMaxLevel, 0); }
    static PlayerShootParam Result(bool win, bool dropKey = false, int score = 0) {
        PlayerShootParam r;
        r.winLose = win ? WinOrLose::Win : WinOrLose::Lose;
        r.phase = win ? ShootPhase::Gold : ShootPhase::Fail;
        r.dropKey = dropKey;
        r.score = score;
        return r;
    }
    BattleResultPanel* Open(const PlayerShootParam& result, std::function<void()> retry = {}) {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::BattleResultPanel));
        panel = obj ? obj->GetComponent<BattleResultPanel>() : nullptr;
        if (panel) panel->ShowWinOrLose(result, std::move(retry));
        return panel;
    }
    static void Seconds(double s) { Step(static_cast<int>(std::lround(s * 60.0))); }
    bool DotShown(int k) const {
        return panel->Dots.Get()->GetTransform().GetChild(k)->GetGameObject()->IsActiveSelf();
    }
    float Fill(int line) const { return panel->Lines.at(line).Get()->GetFillAmount(); }
    glm::vec2 Marker() const {
        const glm::vec3 p = panel->PosItem.Get()->GetTransform().GetLocalPosition();
        return {p.x, p.y};
    }
    int BattleEnds() const {
        int n = 0;
        for (const std::string& l : Lines("event"))
            if (l.starts_with("event BATTLE_END")) ++n;
        return n;
    }
    static bool Shown(const km::Handle<corvane::ShopWeaponUI>& ui) {
        return ui.Get()->GetGameObject()->IsActiveSelf();
    }
    static bool ShowsWeapon(const km::Handle<corvane::ShopWeaponUI>& ui, int id) {
        const corvane::WeaponSpriteInfo* info = ui.Get()->FindSprite(std::to_string(id));
        return Shown(ui) && info && ui.Get()->image.Get()->GetSprite() == info->sprite;
    }

    BattleResultPanel* panel = nullptr;
    std::shared_ptr<ReadyListener> ready = std::make_shared<ReadyListener>();
};

// The parachute opens the payout panel with the level's three-star dollars and no multiplier;
// receive adds them to the player's dollars at once, refreshes the screen's figure, shows the
// weapon model again and closes the payout panel.
TEST_F(BattleResultPanelTest, TheParachutePaysTheThreeStarDollarsIntoTheRecord) {
    Record(15, 15);
    corvane::LevelDefine& row = *Tables().GetLevelByID(15);
    row.coinsStar1 = 100;
    row.coinsStar2 = 50;
    row.coinsStar3 = 30;
    ASSERT_NE(Open(Result(true)), nullptr);
    km::GameObject* weapon = km::GameObject::Create("WeaponModel");
    panel->curWeapon = weapon->GetHandle();
    corvane::Player& player = corvane::Player::instance();
    const int32_t dollars = player.dollars();
    panel->OnClickReward();
    CountdownSettlement* settle = panel->Settle.Get();
    ASSERT_NE(settle, nullptr);
    EXPECT_TRUE(settle->GetGameObject()->IsActiveInHierarchy());
    EXPECT_TRUE(settle->isWinPanel);
    EXPECT_EQ(settle->dollars, 180);
    EXPECT_FALSE(weapon->IsActiveSelf());
    Seconds(2.0);
    EXPECT_EQ(settle->dollarText.Get()->GetText(), "180");
    EXPECT_EQ(settle->dollars, 180);
    ASSERT_TRUE(settle->clickToReceive.Get()->Press());
    EXPECT_EQ(player.dollars(), dollars + 180);
    EXPECT_EQ(panel->TxtDollar.Get()->GetText(), Global::CurrencyScaleConversion(dollars + 180));
    EXPECT_TRUE(weapon->IsActiveSelf());
    Step();
    EXPECT_EQ(panel->Settle.Get(), nullptr);
    EXPECT_EQ(UIManager::TempCoins(), 0);
}

// Best level 23 won for the first time, 20 rewarded: step 3 of the path, the last line filled by
// the reward step, step 3's box not open below 500, so the buttons come right after the fill; the
// preview is list position 2 (weapon 83).
TEST_F(BattleResultPanelTest, ANewBestLevelFillsItsLastLineThenWiresTheButtons) {
    Record(23, 23);
    RewardedUpTo(20);
    ASSERT_NE(Open(Result(true)), nullptr);
    EXPECT_EQ(panel->IndexLevel, 3);
    EXPECT_TRUE(panel->IsNewRewardLevel);
    ASSERT_EQ(panel->DotPos.size(), 11u);
    ASSERT_EQ(panel->Lines.size(), 10u);
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(DotShown(k), k <= 3) << "dot " << k;
    for (int line = 0; line < 10; ++line)
        EXPECT_FLOAT_EQ(Fill(line), line < 2 ? 1.0f : 0.0f) << "line " << line;
    EXPECT_EQ(Marker(), panel->DotPos[2]) << "the marker waits on the step before";
    EXPECT_TRUE(panel->Items.empty()) << "no marks below level 30";
    EXPECT_FALSE(panel->BtnNext.Get()->Press() && BattleEnds() > 0) << "Next does nothing yet";

    Seconds(0.55);
    EXPECT_EQ(panel->weaponId, 83);
    EXPECT_TRUE(ShowsWeapon(panel->weaponUI, 83));
    EXPECT_FALSE(Shown(panel->weaponUIDarts));

    Seconds(1.0);  // "WinRewardAni" has ended (1.5 s): the line fills over 0.1 s
    EXPECT_FALSE(panel->ButtonsWired());
    EXPECT_EQ(Marker(), panel->DotPos[3]);
    Seconds(0.12);
    EXPECT_FLOAT_EQ(Fill(2), 1.0f);
    EXPECT_TRUE(panel->ButtonsWired());
    EXPECT_EQ(Rewarded(), 20) << "a box step below 500 rewards nothing";
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open BattleResultPanel(Clone)"});
}

// Level 30 won for the first time: the tenth-level award is the first weapon not owned from list
// position 2 on (83 owned, so shotgun 62, previewed in the shotgun widget), granted by the award
// screen, and 30 is stored as rewarded.
TEST_F(BattleResultPanelTest, ATenthLevelGrantsTheFirstWeaponNotOwned) {
    Record(30, 30);
    RewardedUpTo(20);
    corvane::Player::instance().SetWeaponOwn(83);
    ASSERT_NE(Open(Result(true)), nullptr);
    EXPECT_EQ(panel->IndexLevel, 10);
    Seconds(0.55);
    EXPECT_EQ(panel->weaponId, 62);
    EXPECT_TRUE(ShowsWeapon(panel->weaponUIDarts, 62));
    EXPECT_FALSE(corvane::Player::instance().IsWeaponOwn(62));
    Seconds(1.1);
    EXPECT_TRUE(panel->ButtonsWired());
    EXPECT_TRUE(corvane::Player::instance().IsWeaponOwn(62));
    EXPECT_TRUE(corvane::Player::instance().IsWeaponInUse(62));
    EXPECT_EQ(Rewarded(), 30);
    EXPECT_EQ(Lines("ui"), (std::vector<std::string>{"ui open BattleResultPanel(Clone)",
                                                     "ui open ModelShowPanel(Clone)"}));
}

// The default shotgun is the preview of levels 11 to 20 even when owned; every id of the list has
// its Weapon row and picture, so level 41's 84 is previewed too, reading no missing row.
struct PreviewCase {
    const char* what;
    int best;
    int weapon;
    bool shown;
};
void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.what;
}
class PreviewTest : public BattleResultPanelTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewTest, TheChosenWeaponIsPreviewedWhenItHasARow) {
    const PreviewCase& c = GetParam();
    Record(c.best, c.best);
    ASSERT_TRUE(corvane::Player::instance().IsWeaponOwn(61));
    ASSERT_NE(Open(Result(true)), nullptr);
    Seconds(0.55);
    EXPECT_EQ(panel->weaponId, c.weapon);
    EXPECT_EQ(Shown(panel->weaponUI) || Shown(panel->weaponUIDarts), c.shown);
    EXPECT_EQ(CountLog("GetWeaponByid"), 0);
}
INSTANTIATE_TEST_SUITE_P(Weapons, PreviewTest,
                         ::testing::Values(PreviewCase{"61 owned", 15, 61, true},
                                           PreviewCase{"84", 45, 84, true}));

// A replay of level 12 at best level 40: all ten steps reached; a dropped key adds one key and
// stores 40 as rewarded, no key leaves both; the buttons work after "WinRewardAni".
class ReplayKeyTest : public BattleResultPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ReplayKeyTest, ADroppedKeyAddsOneKey) {
    const bool key = GetParam();
    Record(40, 12);
    RewardedUpTo(30);
    const int keys = corvane::Player::instance().Keys();
    ASSERT_NE(Open(Result(true, key)), nullptr);
    EXPECT_FALSE(panel->IsNewRewardLevel);
    for (int k = 0; k <= 10; ++k)
        EXPECT_TRUE(DotShown(k)) << k;
    for (int line = 0; line < 10; ++line)
        EXPECT_FLOAT_EQ(Fill(line), 1.0f) << line;
    EXPECT_EQ(Marker(), panel->DotPos[10]);
    Seconds(1.45);
    EXPECT_FALSE(panel->ButtonsWired());
    Seconds(0.1);
    EXPECT_TRUE(panel->ButtonsWired());
    EXPECT_EQ(corvane::Player::instance().Keys(), keys + (key ? 1 : 0));
    EXPECT_EQ(Rewarded(), key ? 40 : 30);
}
INSTANTIATE_TEST_SUITE_P(Keys, ReplayKeyTest, ::testing::Bool());

// Above level 30 step 6 carries the coin mark, which lifts the marker by 30. A first win of best
// level 36 shows the mark not reached, then plays it with its sound once the line has filled; a
// replay at best 36 shows it reached and plays nothing.
class CoinStepTest : public BattleResultPanelTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CoinStepTest, TheCoinMarkOfStepSix) {
    const bool firstWin = GetParam();
    Record(36, firstWin ? 36 : 33);
    RewardedUpTo(30);
    ASSERT_NE(Open(Result(true)), nullptr);
    ASSERT_EQ(panel->Items.size(), 1u);
    BattleResultItem* coin = panel->FindRewardItem(6);
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->ItemType, SettleRewardType::Coin);
    EXPECT_TRUE(coin->Coin.Get()->IsActiveSelf());
    EXPECT_FALSE(coin->Box.Get()->IsActiveSelf());
    km::Transform& parts = coin->Coin.Get()->GetTransform();
    EXPECT_EQ(parts.GetChild(0)->GetGameObject()->IsActiveSelf(), firstWin) << "not reached yet";
    EXPECT_EQ(parts.GetChild(1)->GetGameObject()->IsActiveSelf(), !firstWin) << "reached";
    const glm::vec3 at = coin->GetGameObject()->GetTransform().GetLocalPosition();
    EXPECT_EQ(glm::vec2(at.x, at.y), panel->DotPos[6]);
    EXPECT_FLOAT_EQ(panel->ItemOffsetY, 30.0f);
    EXPECT_EQ(Marker(), panel->DotPos[firstWin ? 5 : 6] + glm::vec2(0.0f, 30.0f));
    Seconds(1.65);
    EXPECT_TRUE(panel->ButtonsWired());
    EXPECT_EQ(Marker(), panel->DotPos[6] + glm::vec2(0.0f, 30.0f));
    EXPECT_EQ(coin->Anim.Get()->IsPlaying(BattleResultItem::kCoinAni), firstWin);
}
INSTANTIATE_TEST_SUITE_P(FirstWinOrReplay, CoinStepTest, ::testing::Bool());

// Next after winning level 41 sends "BATTLE_END" 42 once and closes the screen; before the
// buttons are wired it does nothing.
TEST_F(BattleResultPanelTest, NextSendsTheNextLevelAndCloses) {
    Record(41, 41);
    RewardedUpTo(40);
    ASSERT_NE(Open(Result(true)), nullptr);
    panel->BtnNext.Get()->Press();
    EXPECT_EQ(BattleEnds(), 0);
    Seconds(1.7);
    ASSERT_TRUE(panel->ButtonsWired());
    panel->BtnNext.Get()->Press();
    Step(1);
    EXPECT_EQ(Lines("event"), std::vector<std::string>{"event BATTLE_END 42"});
    const std::vector<std::string> ui = Lines("ui");
    EXPECT_NE(std::find(ui.begin(), ui.end(), "ui close BattleResultPanel(Clone)"), ui.end());
    EXPECT_EQ(km::GameObject::Find("BattleResultPanel(Clone)"), nullptr);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0) << "Next loads nothing itself";
}

// The parachute: from level 15, with an initialised ad manager and a loaded rewarded ad, at most
// six a day, never on a key or box step, never on a level ending in 6 or 0; level 15 at best 15
// always, other levels on a draw of at most 2.5 in [1, 10.01].
struct ParachuteCase {
    const char* what;
    int best, played;
    bool ads;
    int shownToday;
    float draw;
    bool shown;
};
void PrintTo(const ParachuteCase& c, std::ostream* os) {
    *os << c.what;
}
class ParachuteTest : public BattleResultPanelTest, public ::testing::WithParamInterface<ParachuteCase> {};

TEST_P(ParachuteTest, ShowsOnlyWhenEveryConditionHolds) {
    const ParachuteCase& c = GetParam();
    Record(c.best, c.played);
    AdManager::SetRewardedProvider([](AdManager::Answer) {});
    AdManager::SetRewardedAdLoaded(c.ads);
    UIManager::RewardExhibitionCount(c.shownToday);
    const float draw = c.draw;
    corvane::UtilitySources::SetFloatDraw([draw](float, float) { return draw; });
    ASSERT_NE(Open(Result(true)), nullptr);
    EXPECT_EQ(panel->BtnReward.Get()->GetGameObject()->IsActiveSelf(), c.shown);
    EXPECT_EQ(panel->Animation.Get()->IsPlaying(BattleResultPanel::kParachuteAni), c.shown);
    EXPECT_EQ(UIManager::RewardExhibitionCount(), c.shownToday + (c.shown ? 1 : 0));
}
INSTANTIATE_TEST_SUITE_P(Conditions, ParachuteTest,
                         ::testing::Values(ParachuteCase{"15 at best 15", 15, 15, true, 0, 9.0f, true},
                                           ParachuteCase{"the sixth of the day", 15, 15, true, 5, 9.0f, true},
                                           ParachuteCase{"a seventh", 15, 15, true, 6, 1.0f, false},
                                           ParachuteCase{"no ad loaded", 15, 15, false, 0, 1.0f, false},
                                           ParachuteCase{"a lucky draw", 25, 25, true, 0, 2.5f, true},
                                           ParachuteCase{"an unlucky draw", 25, 25, true, 0, 2.6f, false},
                                           ParachuteCase{"a level ending in 6", 26, 26, true, 0, 1.0f, false},
                                           ParachuteCase{"a level ending in 0", 35, 30, true, 0, 1.0f, false},
                                           ParachuteCase{"a key step", 27, 27, true, 0, 1.0f, false},
                                           ParachuteCase{"below level 15", 15, 12, true, 0, 1.0f, false}));

TEST_F(BattleResultPanelTest, TheParachuteNeverShowsWithoutAnAdManager) {
    Record(15, 15);
    AdManager::SetRewardedAdLoaded(true);
    ASSERT_NE(Open(Result(true)), nullptr);
    EXPECT_FALSE(panel->BtnReward.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(UIManager::RewardExhibitionCount(), 0);
}

// A fail record: the fail state with its score and clip; the win buttons stay silent, Replay runs
// the caller's retry action (none from the overlay), Home closes the screen and sends "ready".
TEST_F(BattleResultPanelTest, AFailAnswersOnlyHomeAndReplay) {
    Record(5, 6);
    int retries = 0;
    ASSERT_NE(Open(Result(false, false, 50), [&retries] { ++retries; }), nullptr);
    EXPECT_TRUE(panel->FailState.Get()->IsActiveSelf());
    EXPECT_FALSE(panel->WinState.Get()->IsActiveSelf());
    EXPECT_EQ(panel->TxtFailScore.Get()->GetText(), "50");
    EXPECT_TRUE(panel->Animation.Get()->IsPlaying(BattleResultPanel::kFailAni));
    EXPECT_TRUE(panel->ButtonsWired());
    Seconds(2.0);
    for (const km::Handle<km::Button>& b :
         {panel->BtnNext, panel->BtnReplay, panel->BtnReward, panel->BtnChallenge})
        b.Get()->Press();
    EXPECT_EQ(BattleEnds(), 0);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0);
    panel->BtnFailReplay.Get()->Press();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(ready->count, 0);
    panel->BtnFailHome.Get()->Press();
    Step(1);
    EXPECT_EQ(ready->count, 1);
    EXPECT_EQ(Lines("ui").back(), "ui close BattleResultPanel(Clone)");
    EXPECT_EQ(Global::currLevel(), 0) << "a fail leaves the current level";
}

// ---- the prompts and further operations (bound by templates only) ----

// The prompt 2.3 s after a player ran out of stamina: the rating prompt on its level, else the
// level entry panel; a level beyond the table is clamped to the last row.
TEST_F(BattleResultPanelTest, TheStaminaPromptOpensTheRatingOrTheEntryPanelOfAClampedLevel) {
    const int rows = static_cast<int>(Tables().ChallengeData.size());
    struct Row {
        const char* what;
        int level, rating;
        const char* opens;
        int stage;
    };
    const Row cases[] = {
        {"the rating level", 12, 12, "EvaluationOfPromptNew(Clone)", 0},
        {"an ordinary level", 12, -1, "LeveLEnterInfo(Clone)", 12},
        {"beyond the table", rows + 40, -1, "LeveLEnterInfo(Clone)", rows - 1},
    };
    Record(11, 11);
    for (const Row& c : cases) {
        ASSERT_NE(Open(Result(false)), nullptr);
        Global::assessmentLevel(c.rating);
        panel->OnPhysicalVauleNone(c.level);
        EXPECT_FALSE(UIManager::cor.IsNull()) << c.what;
        Seconds(2.25);
        EXPECT_EQ(km::GameObject::Find(c.opens), nullptr) << c.what << ": not before 2.3 s";
        Seconds(0.1);
        km::GameObject* opened = km::GameObject::Find(c.opens);
        ASSERT_NE(opened, nullptr) << c.what;
        EXPECT_TRUE(UIManager::cor.IsNull()) << c.what;
        if (ToEvaluate* prompt = opened->GetComponent<ToEvaluate>()) {
            EXPECT_EQ(prompt->level, c.level) << c.what;
        }
        if (EnterViewPanel* entry = opened->GetComponent<EnterViewPanel>()) {
            ASSERT_TRUE(entry->mWrapperData().has_value()) << c.what;
            EXPECT_EQ(entry->mWrapperData()->stageID, c.stage) << c.what;
            EXPECT_EQ(entry->mWrapperData()->challengeData, Tables().GetChallengeDataByID(c.stage)) << c.what;
        }
        km::GameObject::Destroy(opened);
        km::GameObject::Destroy(panel->GetGameObject());
        Step(1);
    }
}

TEST_F(BattleResultPanelTest, PendingGotItemsWithTheMateSwitchOnOpenNoPrompt) {
    ContrastTest::SetMetas({ContrastTest::ADD_GAMEMATE});
    UIManager::AddGetItem(5, 21, UIGetTips::GetItemType::AddWeaponEquipment);
    ASSERT_TRUE(UIManager::UIGetItems.has_value());
    Record(11, 11);
    ASSERT_NE(Open(Result(false)), nullptr);
    Global::assessmentLevel(-1);
    panel->OnPhysicalVauleNone(12);
    EXPECT_TRUE(UIManager::cor.IsNull());
    Seconds(3.0);
    EXPECT_EQ(km::GameObject::Find("LeveLEnterInfo(Clone)"), nullptr);
    ContrastTest::SetMetas({});
}

TEST_F(BattleResultPanelTest, TheEntryWorkerLoadsOnceAndSendsEnterLevelCsWithoutARow) {
    StageWrapperData stage;
    stage.stageID = 2003;
    BattleResultPanel::Worker(stage);
    EXPECT_EQ(Lines("event"), std::vector<std::string>{"event ENTER_LEVEL_CS 2003"});
    StageWrapperData row;
    row.challengeData = Tables().GetChallengeDataByID(5);
    PrventMultipleCall::reset();
    BattleResultPanel::Worker(row);
    BattleResultPanel::Worker(row);
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 1);
    EXPECT_EQ(CarouselPlayer()->param().choosenFieldID, 5);
    StepUntilLoaded();
}

// The block's tenth-level weapon as a model 5 and 80 pixels off path point 10, at depth 1,
// growing from nothing to twice its template scale over 0.3 s.
TEST_F(BattleResultPanelTest, TheTenthLevelModelStandsOverPathPointTenAndGrowsToTwiceItsSize) {
    Record(30, 30);
    const int weapon = UIManager::rewardWeaponList().at(3);
    AddTemplate("Weapon/RewardWeapon/" + std::to_string(weapon),
                R"({"name": ")" + std::to_string(weapon) + R"(", "transform": {"scale": [1.5, 1.5, 1.5]}})");
    km::GameObject* eye = km::GameObject::Create("eye");
    eye->SetTag("MainCamera");
    km::Camera* cam = eye->AddComponent<km::Camera>();
    eye->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    ASSERT_NE(Open(Result(true)), nullptr);
    panel->CreateWeaponModel_10_90();
    EXPECT_EQ(panel->weaponId, weapon);
    EXPECT_FLOAT_EQ(panel->ItemOffsetY, 50.0f) << "the tenth step of a block";
    km::GameObject* model = panel->curWeapon.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(model->IsActiveSelf());
    const glm::vec3 dot = panel->Dots.Get()->GetTransform().GetChild(10)->GetPosition();
    glm::vec3 screen = cam->WorldToScreenPoint(dot) + glm::vec3(5.0f, 80.0f, 0.0f);
    screen.z = 1.0f;
    const glm::vec3 want = cam->ScreenToWorldPoint(screen);
    const glm::vec3 at = model->GetTransform().GetPosition();
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(at[k], want[k], 1e-3f);
    EXPECT_EQ(model->GetTransform().GetLocalScale(), glm::vec3(0.0f));
    Seconds(0.15);
    const float half = model->GetTransform().GetLocalScale().x;
    EXPECT_GT(half, 0.0f);
    EXPECT_LT(half, 3.0f);
    Seconds(0.2);
    EXPECT_EQ(model->GetTransform().GetLocalScale(), glm::vec3(3.0f));

    RewardedUpTo(40);
    km::GameObject::Destroy(model);
    panel->curWeapon = {};
    panel->rewardMaxLevel = 40;
    panel->CreateWeaponModel_10_90();
    EXPECT_EQ(panel->curWeapon.Get(), nullptr) << "a block already rewarded shows no model";
}

}  // namespace
}  // namespace battletest
