// The level-carousel overlay: made once from its template and kept across scene loads, its
// fades, and the automatic entry of a pending replay.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/result/BattleResultPanel.h"
#include "battle/root/LevelHelper.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Screen.h"
#include "engine/res/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/UiDump.h"
#include "engine/ui/UiQuery.h"
#include "frame/res/ResourcePaths.h"
#include "frame/startup/Global.h"
#include "menu/LevelSelecter.h"
#include "menu/carousel/LevelItem.h"
#include "menu/carousel/LevelsMaker.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/weaponoffer/AdRewardPanel.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"
#include "weapons/backpack/BackpackPanelMgr.h"

namespace battletest {
namespace {

class LevelSelecterTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (int level : {2, 3})
            Tables().GetFieldDataByID(level)->FieldShapeID = 1;  // on the scene field too
    }
    void TearDown() override {
        if (player_) player_->DetachFromFrameLoop();
        if (Qel::Data::PlayerProxy* p = CarouselPlayer()) p->WaitSavesForTests();
        BattleTest::TearDown();
    }
    // Shows the overlay's result and steps until its screen is made (null when none after 10 frames).
    static km::GameObject* ShowResult(LevelSelecter* overlay) {
        overlay->ShowWinOrLoss();
        km::GameObject* panel = nullptr;
        for (int i = 0; i < 10 && !panel; ++i) {
            Step(1);
            panel = km::GameObject::Find("BattleResultPanel(Clone)");
        }
        return panel;
    }
    // Wins `level` (it becomes the best level when higher).
    static void Win(int level) {
        Qel::Data::PlayerProxy* p = CarouselPlayer();
        ASSERT_NE(p, nullptr);
        p->create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        won.phase = ShootPhase::Copper;
        p->shootParam(won);
        p->changeParam(GameType::TargetPractice);
        ASSERT_TRUE(p->WaitSavesForTests());
    }
    // The level whose field counts as loaded.
    static void SetLoaded(int level) {
        CarouselPlayer()->create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play,
                                 GameType::TargetPractice, 0);
    }
    // Opens the overlay on a 1080 x 1920 screen; the carousel starts on its first frame.
    LevelSelecter* Open() {
        km::Screen::SetResolution(1080, 1920);
        LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
        Step(1);
        return overlay;
    }
    // Replays input script lines, their frames counted from the next frame, with the button
    // resolver of the runner.
    void Play(const std::string& lines) {
        std::string text;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);) {
            const auto space = line.find(' ');
            text += std::to_string(km::Time::FrameCount() + 1 + std::stoi(line.substr(0, space))) +
                    line.substr(space) + "\n";
        }
        auto script = km::InputScript::Parse(text);
        ASSERT_TRUE(script);
        if (player_) player_->DetachFromFrameLoop();
        player_ = std::make_unique<km::InputScriptPlayer>(std::move(*script));
        player_->SetButtonResolver(km::UiQuery::ButtonResolver());
        player_->AttachToFrameLoop();
    }
    bool StepUntilTraced(const std::string& line, int limit = 600) {
        auto seen = [&] {
            for (const std::string& l : Trace())
                if (l.substr(l.find(' ') + 1) == line) return true;
            return false;
        };
        for (int i = 0; i < limit && !seen(); ++i)
            Step(1);
        return seen();
    }
    std::unique_ptr<km::InputScriptPlayer> player_;

    std::vector<std::string> UiAndEvents() const {
        std::vector<std::string> out;
        for (const std::string& l : Trace())
            if (l.find(" ui ") != std::string::npos || l.find(" event ") != std::string::npos)
                out.push_back(l.substr(l.find(' ') + 1));
        return out;
    }
};

TEST_F(LevelSelecterTest, TheOverlayIsMadeOnceAndKeptAcrossLoads) {
    LevelSelecter::HidLevelSelecter();  // nothing to hide yet
    EXPECT_EQ(LevelSelecter::Current(), nullptr);
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(UiAndEvents(), (std::vector<std::string>{"ui open LevelSelecter(Clone)", "event BlurOpen"}));
    km::GameObject* root = overlay->GetGameObject();
    EXPECT_TRUE(root->IsActiveSelf());
    EXPECT_EQ(root->GetTransform().GetChild(0)->GetGameObject()->GetName(), "Main");
    EXPECT_EQ(overlay->btnStart.Get()->GetGameObject()->GetName(), "btnStart");
    EXPECT_EQ(root->GetTransform().Find("Main/btn_WeaponShop")->GetGameObject(),
              overlay->btn_WeaponShop.Get()->GetGameObject());

    km::SceneManager::LoadScene("Empty");
    LevelSelecter::HidLevelSelecter();
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_EQ(LevelSelecter::Instance(), overlay) << "the same overlay, still hidden";
    EXPECT_FALSE(root->IsActiveSelf());
    EXPECT_EQ(LevelSelecter::ShowLevelSelecter(), overlay);
    EXPECT_TRUE(root->IsActiveSelf());
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open LevelSelecter(Clone)"}) << "made once";
}

TEST_F(LevelSelecterTest, InstanceMakesAndShowsTheOverlayOnFirstUse) {
    LevelSelecter* overlay = LevelSelecter::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf());
    EXPECT_EQ(Lines("event"), std::vector<std::string>{"event BlurOpen"});
}

TEST_F(LevelSelecterTest, FadesCoverTheOverlayAndLockItsButtons) {
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    const km::Button* buttons[] = {overlay->btnStart.Get(), overlay->btn_AdReward.Get(),
                                   overlay->btn_WeaponShop.Get()};
    overlay->FadeIn();
    EXPECT_TRUE(overlay->mask.Get()->IsActiveSelf());
    for (const km::Button* b : buttons)
        EXPECT_FALSE(b->interactable);
    overlay->FadeOut();
    EXPECT_FALSE(overlay->mask.Get()->IsActiveSelf());
    for (const km::Button* b : buttons)
        EXPECT_TRUE(b->interactable);
    EXPECT_EQ(CountLog("Animator"), 0) << "both triggers exist";
}

// A pending replay: showing sends no "BlurOpen"; the overlay hides itself at once, clears the
// flag and shows the player.
TEST_F(LevelSelecterTest, AnAutomaticEntryHidesTheOverlayAndShowsThePlayer) {
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "existing overlay" : "new overlay");
        trace.clear();
        LevelSelecter::IsAutoEnter() = true;
        LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
        ASSERT_NE(overlay, nullptr);
        EXPECT_FALSE(overlay->GetGameObject()->IsActiveSelf());
        EXPECT_FALSE(LevelSelecter::IsAutoEnter());
        EXPECT_EQ(Lines("event"), (std::vector<std::string>{"event Blur", "event START"}));
        LevelSelecter::ShowLevelSelecter();
        EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf()) << "the flag was used up";
        LevelSelecter::HidLevelSelecter();
    }
}

// A lost match: the result screen still opens (its fail state) and the road still moves on: the
// played level's lottery result is deleted and the current level goes from none to 2, but the
// level-progress record is neither changed nor saved, so the carousel's centring comes back to
// the highest open level, level 1, whose field is loaded.
TEST_F(LevelSelecterTest, ALostResultStoresNothingButStillMovesOn) {
    km::Screen::SetResolution(1080, 1920);
    (void)Qel::Data::SharedPrefs::SharedSecret();
    Qel::Data::PlayerProxy* p = CarouselPlayer();
    ASSERT_NE(p, nullptr);
    p->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    Qel::Data::PlayerShootParam lost;
    lost.score = 30;
    p->shootParam(lost);
    km::Preferences::Instance().SetString(RewardRandomInfo::RewardKey(1), "5");
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    Step(1);
    LevelSelecter::HidLevelSelecter();
    trace.clear();

    km::GameObject* panel = ShowResult(overlay);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(overlay->GetGameObject()->GetTransform().GetChild(0)->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(panel->GetComponent<BattleResultPanel>()->FailState.Get()->IsActiveSelf());
    EXPECT_FALSE(km::Preferences::Instance().HasKey(RewardRandomInfo::RewardKey(1)));
    EXPECT_EQ(Global::currLevel(), 2);
    Step(3);
    EXPECT_EQ(LevelsMaker::instance()->selectIndex, 1) << "level 2 is still locked";
    EXPECT_TRUE(Lines("battle").empty()) << "level 1's field is the loaded one";
    ASSERT_TRUE(p->WaitSavesForTests());
    EXPECT_EQ(p->maxlevel(), 0);
    EXPECT_TRUE(Lines("save").empty());
}

// Start opens the entry panel of the selected level, or only the rate-the-app prompt at the
// assessment level.
TEST_F(LevelSelecterTest, StartOpensTheEntryPanelOrTheRatingPrompt) {
    km::Screen::SetResolution(1080, 1920);
    (void)Qel::Data::SharedPrefs::SharedSecret();
    SetLoaded(1);
    LevelSelecter* overlay = LevelSelecter::ShowLevelSelecter();
    ASSERT_NE(overlay, nullptr);
    Step(2);
    ASSERT_EQ(LevelsMaker::instance()->selectIndex, 1);
    struct Case {
        int assessment;
        const char* opens;
    };
    for (const Case& c :
         {Case{1, "ui open EvaluationOfPromptNew(Clone)"}, Case{7, "ui open LeveLEnterInfo(Clone)"}}) {
        SCOPED_TRACE(c.assessment);
        trace.clear();
        Global::assessmentLevel(c.assessment);
        ASSERT_TRUE(overlay->btnStart.Get()->Press());
        EXPECT_EQ(Lines("ui"), std::vector<std::string>{c.opens});
    }
    EXPECT_EQ(Global::currLevel(), 1) << "the entry panel makes the level current";
}

// The result road on records made here: a win raises the best level and keeps the better
// medal, saved; a non-win touches nothing; every result runs the next-level step, and the screen
// is the overlay's last child with "Main" hidden.
TEST_F(LevelSelecterTest, AResultRecordsAWinKeepsTheBetterMedalAndAlwaysMovesOn) {
    (void)Qel::Data::SharedPrefs::SharedSecret();
    Win(1);
    Win(2);
    Qel::Data::PlayerProxy* p = CarouselPlayer();
    {  // level 2 holds Gold
        Qel::Data::PlayerShootParam gold;
        gold.winLose = WinOrLose::Win;
        gold.phase = ShootPhase::Gold;
        p->shootParam(gold);
        p->changeParam(GameType::TargetPractice);
    }
    Win(3);
    SetLoaded(4);
    LevelSelecter* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    LevelSelecter::HidLevelSelecter();
    km::GameObject* main = overlay->GetGameObject()->GetTransform().GetChild(0)->GetGameObject();

    struct Case {
        const char* name;
        int level;
        WinOrLose result;
        ShootPhase phase;
        int best;
        ShootPhase medal;  // of the level afterwards
        int saved;         // 1 saved, 0 not, -1 either (nothing changed)
    };
    const Case kCases[] = {
        {"a win above the best level", 4, WinOrLose::Win, ShootPhase::Silver, 4, ShootPhase::Silver, 1},
        {"a Silver win of a Gold level", 2, WinOrLose::Win, ShootPhase::Silver, 4, ShootPhase::Gold, -1},
        {"a lost match", 5, WinOrLose::Lose, ShootPhase::Fail, 4, ShootPhase::None, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        SetLoaded(c.level);
        Global::currLevel(c.level);
        km::Preferences::Instance().SetString(RewardRandomInfo::RewardKey(c.level), "5");
        Qel::Data::PlayerShootParam result;
        result.winLose = c.result;
        result.phase = c.phase;
        result.score = 30;
        p->shootParam(result);
        trace.clear();
        km::GameObject* panel = ShowResult(overlay);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(p->WaitSavesForTests());
        EXPECT_EQ(p->maxlevel(), c.best);
        EXPECT_EQ(p->getMedal(c.level), c.medal);
        if (c.saved >= 0) {
            EXPECT_EQ(!Lines("save").empty(), c.saved == 1);
        }
        EXPECT_EQ(Global::currLevel(), c.level + 1);
        EXPECT_FALSE(km::Preferences::Instance().HasKey(RewardRandomInfo::RewardKey(c.level)));
        km::Transform& root = overlay->GetGameObject()->GetTransform();
        EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf());
        EXPECT_EQ(root.GetChild(root.GetChildCount() - 1)->GetGameObject(), panel);
        EXPECT_FALSE(main->IsActiveSelf());
        EXPECT_EQ(panel->GetComponent<BattleResultPanel>()->ShootParam.score, 30);
        km::GameObject::Destroy(panel);
        main->SetActive(true);
        StepUntilLoaded();
        Step(2);
    }
}

// The next-level step: the played level's lottery result goes (level 1 when none is current),
// the current level goes one past it, and the carousel is refreshed to the level after the loaded
// one: seated there with the loaded level selected, before its own centring.
TEST_F(LevelSelecterTest, TheNextLevelStepClearsTheLotteryAndRefreshesTheCarousel) {
    (void)Qel::Data::SharedPrefs::SharedSecret();
    Win(5);
    SetLoaded(6);
    LevelSelecter* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    LevelsMaker* maker = LevelsMaker::instance();
    struct Case {
        int current;
        int cleared;
        int after;
    };
    for (const Case& c : {Case{4, 4, 5}, Case{0, 1, 2}}) {
        SCOPED_TRACE(c.current);
        for (int level : {c.cleared, c.cleared + 1})
            km::Preferences::Instance().SetString(RewardRandomInfo::RewardKey(level), "5");
        Global::currLevel(c.current);
        overlay->LoadNext();
        EXPECT_FALSE(km::Preferences::Instance().HasKey(RewardRandomInfo::RewardKey(c.cleared)));
        EXPECT_TRUE(km::Preferences::Instance().HasKey(RewardRandomInfo::RewardKey(c.cleared + 1)));
        EXPECT_EQ(Global::currLevel(), c.after);
        EXPECT_EQ(maker->selectIndex, 6);
        EXPECT_FLOAT_EQ(maker->scrollViewHelper->GetNowSet(), LevelItem::GetLocation(7));
        ASSERT_NE(maker->centerTransfrom.Get(), nullptr) << "level 7 centres itself next";
        maker->centerTransfrom = {};
    }
}

// Game type 1 hands the record to the settlement panel of its type, not to the result screen; a
// result load that brings no template is one error line and shows "Main" again, with the
// progress step and the next-level step run as usual.
TEST_F(LevelSelecterTest, OtherGameTypesAndAMissingTemplateGiveNoResultScreen) {
    (void)Qel::Data::SharedPrefs::SharedSecret();
    SetLoaded(1);
    LevelSelecter* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    km::GameObject* main = overlay->GetGameObject()->GetTransform().GetChild(0)->GetGameObject();
    Qel::Data::PlayerProxy* p = CarouselPlayer();
    Qel::Data::PlayerShootParam won;
    won.winLose = WinOrLose::Win;
    won.phase = ShootPhase::Copper;
    won.score = 30;

    p->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::ActualCombat, 0);
    p->shootParam(won);
    km::GameObject* panel = ShowResult(overlay);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetComponent<BattleResultPanel>()->ShootParam.score, 0)
        << "not handed to the result screen";
    km::GameObject::Destroy(panel);
    Step(1);

    // A document of another kind where the result template belongs.
    RemoveResource("UnPack/BattleResultPanel");
    {
        const auto file = resources_ / "UnPack/BattleResultPanel.json";
        std::ofstream(file) << R"({"type": "texture", "width": 4, "height": 4})";
        km::Resources::ClearCache();
    }
    SetLoaded(1);
    p->shootParam(won);
    Global::currLevel(1);
    main->SetActive(false);
    ASSERT_TRUE(p->WaitSavesForTests());
    ClearLog();
    overlay->ShowWinOrLoss();
    Step(5);
    ASSERT_TRUE(p->WaitSavesForTests());
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("LevelSelecter.loadFinished: no template", km::LogLevel::Error), 1);
    EXPECT_TRUE(main->IsActiveSelf());
    EXPECT_EQ(km::GameObject::Find("BattleResultPanel(Clone)"), nullptr);
    EXPECT_EQ(p->maxlevel(), 1) << "the progress step ran";
    EXPECT_EQ(Global::currLevel(), 2) << "the next-level step ran";
}

// Start reads the carousel's level only while that level's field is the loaded one: at the fresh
// assessment level 7 it opens only the rating prompt, elsewhere the entry panel of that level.
// Within the 0.6 s of a centring on another level (whose load a press would cancel) Start is
// locked and does nothing; once that level has loaded it opens its entry.
TEST_F(LevelSelecterTest, StartOpensTheSelectedLevelOnlyOnceItsFieldIsLoaded) {
    (void)Qel::Data::SharedPrefs::SharedSecret();
    Win(6);
    SetLoaded(7);
    LevelSelecter* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    LevelsMaker* maker = LevelsMaker::instance();
    ASSERT_EQ(maker->selectIndex, 7);
    auto closeScreens = [] {
        for (const char* name : {"LeveLEnterInfo(Clone)", "EvaluationOfPromptNew(Clone)"})
            if (km::GameObject* obj = km::GameObject::Find(name)) km::GameObject::Destroy(obj);
        Step(1);
    };
    trace.clear();
    ASSERT_TRUE(overlay->btnStart.Get()->Press());
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open EvaluationOfPromptNew(Clone)"});
    closeScreens();

    struct Case {
        int level;
        int framesBeforeStart;  // after the centring
    };
    // The first centring after the carousel starts loads at once; later ones wait 0.6 s.
    for (const Case& c : {Case{2, 2}, Case{5, 18}}) {
        SCOPED_TRACE(c.level);
        maker->scrollViewHelper->JumpTo(LevelItem::GetLocation(c.level));
        Step(1);
        LevelItem* cell = maker->FindCell(c.level);
        ASSERT_NE(cell, nullptr);
        trace.clear();
        cell->OnClick();
        Step(c.framesBeforeStart);
        EXPECT_FALSE(overlay->btnStart.Get()->IsInteractable());
        EXPECT_FALSE(overlay->btnStart.Get()->Press());
        overlay->ClickStart();
        EXPECT_TRUE(Lines("ui").empty());
        ASSERT_TRUE(StepUntilTraced("battle load " + std::to_string(c.level) + " 0 False"));
        ASSERT_TRUE(StepUntilLoaded());
        Step(1);
        ASSERT_TRUE(overlay->btnStart.Get()->Press());
        EXPECT_EQ(Lines("ui").back(), "ui open LeveLEnterInfo(Clone)");
        EXPECT_EQ(Global::currLevel(), c.level) << "the entry panel of that level";
        closeScreens();
    }
}

// The ad-reward button opens the ad panel on its first weapon and the weapon-shop button the
// backpack, after the button sound; both screens stay across a scene load and close themselves.
// The shop also ends the current level and merges the temporary currency into the player record.
TEST_F(LevelSelecterTest, TheAdAndShopButtonsOpenScreensThatOutliveALoad) {
    LevelSelecter* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    Global::currLevel(4);
    UIManager::TempCoins(250);
    const int32_t dollars = corvane::Player::instance().dollars();
    trace.clear();

    auto sounds = [&] {
        std::vector<std::string> out;
        for (const std::string& l : Lines("sound"))
            out.push_back(l.substr(0, l.rfind(' ')));  // without the channel
        return out;
    };
    ASSERT_TRUE(overlay->btn_AdReward.Get()->Press());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound UI_BUTTON"});
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open AdRewardPanel(Clone)"});
    EXPECT_EQ(Global::currLevel(), 4);
    EXPECT_EQ(UIManager::TempCoins(), 250);
    trace.clear();
    ASSERT_TRUE(overlay->btn_WeaponShop.Get()->Press());
    EXPECT_EQ(sounds(), std::vector<std::string>{"sound UI_BUTTON"});
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open BackpackPanelNew(Clone)"});
    EXPECT_EQ(Global::currLevel(), 0);
    EXPECT_EQ(UIManager::TempCoins(), 0);
    EXPECT_EQ(corvane::Player::instance().dollars(), dollars + 250);
    ASSERT_FALSE(Lines("save").empty());
    for (const std::string& l : Lines("save"))
        EXPECT_EQ(l, "save player.bin");

    km::SceneManager::LoadScene("Empty");
    Step(1);
    km::GameObject* ad = km::GameObject::Find("AdRewardPanel(Clone)");
    km::GameObject* shop = km::GameObject::Find("BackpackPanelNew(Clone)");
    ASSERT_NE(ad, nullptr);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(ad->GetComponent<AdRewardPanel>()->weaponId, -1);
    ASSERT_TRUE(ad->GetComponent<AdRewardPanel>()->btnBack.Get()->Press());
    ASSERT_TRUE(shop->GetComponent<BackpackPanelMgr>()->btnBack.Get()->Press());
    Step(1);
    EXPECT_EQ(km::GameObject::Find("AdRewardPanel(Clone)"), nullptr);
    EXPECT_EQ(km::GameObject::Find("BackpackPanelNew(Clone)"), nullptr);
}

// While a field loads the mask covers the overlay and its three buttons read disabled, so a
// scripted tap on Start (through the pointer path) opens nothing; the fade-out undoes both.
TEST_F(LevelSelecterTest, TheFadeInLocksTheButtonsAgainstAScriptedTap) {
    SetLoaded(1);
    LevelSelecter* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    ASSERT_EQ(LevelsMaker::instance()->selectIndex, 1);
    auto line = [&](const std::string& name) {
        const std::string dump = km::UiDump::DumpObject(*overlay->GetGameObject());
        const auto at = dump.find("  " + name + " ");
        return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
    };
    overlay->FadeIn();
    Step(1);
    for (const char* name : {"btnStart", "btn_AdReward", "btn_WeaponShop"})
        EXPECT_NE(line(name).find("button(disabled)"), std::string::npos) << line(name);
    EXPECT_EQ(line("mask").find("(inactive)"), std::string::npos) << line("mask");
    trace.clear();
    Play("0 tapbutton LevelSelecter(Clone)/Main/btnStart");
    Step(4);
    EXPECT_TRUE(Lines("ui").empty());

    overlay->FadeOut();
    Step(1);
    for (const char* name : {"btnStart", "btn_AdReward", "btn_WeaponShop"})
        EXPECT_NE(line(name).find("button(interactable)"), std::string::npos) << line(name);
    EXPECT_NE(line("mask").find("(inactive)"), std::string::npos) << line("mask");
    Play("0 tapbutton LevelSelecter(Clone)/Main/btnStart");
    Step(4);
    EXPECT_EQ(Lines("ui"), std::vector<std::string>{"ui open LeveLEnterInfo(Clone)"});
}

// A load that does not come from the carousel (a map cell, the pause dialog, the fail panel)
// finds the carousel on another level: once the field is placed the strip sits on the loaded
// level and selects it, and nothing else loads.
TEST_F(LevelSelecterTest, TheFadeOutSeatsTheCarouselOnTheLoadedLevel) {
    (void)Qel::Data::SharedPrefs::SharedSecret();
    Win(5);
    SetLoaded(6);
    LevelSelecter* overlay = Open();
    ASSERT_NE(overlay, nullptr);
    LevelsMaker* maker = LevelsMaker::instance();
    ASSERT_EQ(maker->selectIndex, 6);
    trace.clear();
    SetLoaded(3);
    StaticObjectManager::LoadBattleField(3, GameType::TargetPractice, false);
    ASSERT_TRUE(StepUntilLoaded());
    Step(120);
    EXPECT_EQ(maker->selectIndex, 3);
    EXPECT_FLOAT_EQ(maker->scrollViewHelper->GetNowSet(), LevelItem::GetLocation(3));
    EXPECT_EQ(Lines("battle"), std::vector<std::string>{"battle load 3 0 False"});
    EXPECT_TRUE(overlay->btnStart.Get()->IsInteractable());
    // The caption, made on level 6, follows the loaded level.
    km::Transform* caption = overlay->GetGameObject()->GetTransform().Find("Main/levelCaption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetGameObject()->GetComponent<km::Text>()->GetText(), "Level 3");
}

}  // namespace
}  // namespace battletest
