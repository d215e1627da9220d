// The quit and pause dialog over a match on the scene field and in the menu scene: its fade
// states (a close in the opening clip no longer locks it shut), the hold of the match piece by
// piece (targets, the level timer, the fruit clock), the ad gate before Continue and Home, the
// reload of the running level rather than the stored current level, the road to the menu scene,
// the application's quit, and the music and sound switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/progress/PlayerProxy.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/platform/Application.h"
#include "engine/time/Time.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/state/GamePlayFSM.h"
#include "frame/util/OrvexUtils.h"
#include "menu/GameMediator.h"
#include "menu/LevelSelecter.h"
#include "menu/QuitMediator.h"
#include "menu/QuitView.h"
#include "menu/QuitVoiceSet.h"
#include "menu/carousel/LevelsMaker.h"
#include "modes/CountDownGameManager.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/AdManager.h"
#include "src/battle/BattleFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

namespace battletest {
namespace {

using Qel::Data::PlayerProxy;
using Status = QuitView::QuitStatus;
using Strings = std::vector<std::string>;
using Rule = Global::Enum_ConstraintType;

constexpr int kOpenFrames = 30;   // the opening clips' 0.5 s
constexpr int kCloseFrames = 18;  // the closing clips' 0.3 s

class QuitDialogTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        km::Screen::SetResolution(1080, 1920);
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        MediatorPlug::Register<QuitMediator>(MediatorEnum::Quit, "QuitMediator");
        km::GameObject* overlay = UnPackTemplates::Instantiate("UnPack/QuitRootPaneNew");
        ASSERT_NE(overlay, nullptr);
        km::SceneManager::KeepAcrossLoads(overlay);
        dialog = overlay->GetComponent<QuitView>()->GetHandleAs<QuitView>();
        Step();
    }
    void TearDown() override {
        if (PlayerProxy* p = CarouselPlayer()) p->WaitSavesForTests();
        BattleTest::TearDown();
    }

    QuitView& Dialog() { return *dialog.Get(); }
    PlayerProxy& Proxy() { return *QelCore::Core::DCore->getNetworkProxy<PlayerProxy>(); }

    // Level `level` loaded as a replay (the carousel hidden) on the scene field, up to its ready
    // step, as the current level.
    void Play(int level, int cell = 0) {
        Tables().GetFieldDataByID(level)->FieldShapeID = 1;
        Global::currLevel(level);
        LevelSelecter::ShowLevelSelecter();
        Proxy().create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice,
                       cell);
        StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, true);
        ASSERT_TRUE(StepUntilLoaded());
        ASSERT_TRUE(StepUntilTraced("battle ready " + std::to_string(level)));
        view = km::SceneManager::FindFirst<ShootView>();
        ASSERT_NE(view, nullptr);
        trace.clear();
    }
    static void Back() {
        km::InputFrame down;
        down.keys.push_back({km::KeyCode::Escape, true});
        km::Input::BeginFrame(down);
        Step();
        km::InputFrame up;
        up.keys.push_back({km::KeyCode::Escape, false});
        km::Input::BeginFrame(up);
    }
    static void SendQuit() { OrvexFacade::Instance().SendNotification("quit"); }
    // The menu scene "Game" as the game state machine's scene (what a scene change reports).
    static void ReportScene(const std::string& name) {
        OrvexUtils::JumpToScene(QelCore::Core::GameFSM, QelCore::Core::GameFSM->CurScene(), name);
    }
    bool Shown(const km::Handle<km::GameObject>& panel) const { return panel.Get()->IsActiveSelf(); }
    bool Traced(const std::string& line) const { return FrameOf(line) >= 0; }
    // The frame number of the first trace line that reads `line` after its frame, -1 when none.
    int FrameOf(const std::string& line) const {
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1) == line) return std::stoi(l.substr(1, l.find(' ') - 1));
        return -1;
    }
    bool StepUntilTraced(const std::string& line, int limit = 600) {
        for (int i = 0; i < limit && !Traced(line); ++i)
            Step();
        return Traced(line);
    }
    // Lines of a kind in order, each without its frame.
    Strings Kinds(std::initializer_list<std::string_view> kinds) const {
        Strings out;
        for (const std::string& l : Trace()) {
            const std::string text = l.substr(l.find(' ') + 1);
            for (std::string_view k : kinds)
                if (text.starts_with(std::string(k) + " "))
                    out.push_back(k == "sound" ? text.substr(0, text.find(' ', 6)) : text);
        }
        return out;
    }

    km::Handle<QuitView> dialog;
    ShootView* view = nullptr;
};

TEST_F(QuitDialogTest, ItOpensOnceAndClosesInAFieldSceneAndElsewhere) {
    Play(1);
    QuitView& d = Dialog();
    EXPECT_FALSE(Shown(d.ShootQuit));
    EXPECT_FALSE(Shown(d.GameQuit));
    SendQuit();
    EXPECT_EQ(d.Status, Status::FadeIn_Begin);
    EXPECT_TRUE(Shown(d.ShootQuit));
    EXPECT_FALSE(Shown(d.GameQuit));
    EXPECT_TRUE(d.Pause);
    Step(kOpenFrames);
    EXPECT_EQ(d.Status, Status::FadeIn_End);
    Back();
    Back();
    EXPECT_EQ(d.Status, Status::FadeIn_End) << "back again changes nothing";
    EXPECT_TRUE(Shown(d.ShootQuit));
    ASSERT_TRUE(d.btnClose.Get()->Press());
    EXPECT_EQ(d.Status, Status::FadeOut_Begin);
    Step();
    const Strings sounds = Kinds({"sound"});
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sound UI_SETTINGMISS"), sounds.end());
    Step(kCloseFrames);
    EXPECT_EQ(d.Status, Status::FadeOut_End);
    EXPECT_FALSE(Shown(d.ShootQuit));
    EXPECT_FALSE(d.Pause);

    // Elsewhere the quit panel asks its question; cancel closes it.
    ReportScene("Game");
    Back();
    EXPECT_EQ(d.Status, Status::FadeIn_Begin);
    EXPECT_TRUE(Shown(d.GameQuit));
    EXPECT_FALSE(Shown(d.ShootQuit));
    EXPECT_EQ(d.txtContent.Get()->GetText(), "QUIT?");
    Step(kOpenFrames);
    ASSERT_TRUE(d.btnCancel.Get()->Press());
    Step(kCloseFrames);
    EXPECT_EQ(d.Status, Status::FadeOut_End);
    EXPECT_FALSE(Shown(d.GameQuit));
    EXPECT_FALSE(km::Application::QuitRequested());
}

TEST_F(QuitDialogTest, AClosePressedInTheOpeningClipLeavesTheDialogFreeToOpenAgain) {
    Play(1);
    QuitView& d = Dialog();
    Back();
    Step(2);
    ASSERT_TRUE(d.btnClose.Get()->Press());
    // The 0.3-s closing clip ends before the 0.5-s opening clip would have.
    Step(kCloseFrames);
    EXPECT_EQ(d.Status, Status::FadeOut_End);
    Step(kOpenFrames);
    EXPECT_EQ(d.Status, Status::FadeOut_End) << "the opening clip's end no longer writes its state";
    EXPECT_FALSE(Shown(d.ShootQuit));
    EXPECT_FALSE(d.Pause);
    Back();
    EXPECT_EQ(d.Status, Status::FadeIn_Begin) << "the back key opens it again";
    EXPECT_TRUE(Shown(d.ShootQuit));
}

TEST_F(QuitDialogTest, NothingOpensWithoutAMatchViewOrWhileTheShopIsOpen) {
    Play(1);
    QuitView& d = Dialog();
    UIManager::isEnterShop = true;
    Back();
    EXPECT_EQ(d.Status, Status::None) << "the back key is ignored in the shop";
    UIManager::isEnterShop = false;
    // Between levels the shoot panel is hidden under the carousel.
    view->GetGameObject()->SetActive(false);
    Back();
    SendQuit();
    EXPECT_EQ(d.Status, Status::None);
    EXPECT_FALSE(Shown(d.ShootQuit));
    EXPECT_FALSE(d.Pause);
}

TEST_F(QuitDialogTest, TheHoldStopsTheRoundsTargetsUntilTheClosingClipHasRun) {
    Play(2);  // target 202 slides on its control clip
    TargetObject* slider = nullptr;
    for (TargetObject* t : view->targetMgr->GetRoundTargets(0))
        if (t->m_targetData.ID == 202) slider = t;
    ASSERT_NE(slider, nullptr);
    ASSERT_TRUE(slider->animPlayed);
    km::ClipPlayer* clip = slider->m_aniEventCtrl.Get();
    ASSERT_NE(clip, nullptr);
    const std::string name = slider->m_targetData.CtrlAniFileName;
    auto at = [clip, &name] { return clip->GetState(name)->Time(); };
    const double before = at();
    Step(10);
    ASSERT_GT(at(), before) << "it slides while the match runs";
    SendQuit();
    Step();
    const double held = at();
    Step(120);
    EXPECT_EQ(at(), held) << "held";
    ASSERT_TRUE(Dialog().btnClose.Get()->Press());
    Step(kCloseFrames - 2);
    EXPECT_EQ(at(), held) << "still held while the closing clip runs";
    Step(10);
    EXPECT_GT(at(), held) << "released after the clip";
}

TEST_F(QuitDialogTest, TheLevelClocksStandStillOnEveryFrameOfTheHold) {
    // A Time fixture level: level 1 with a 20-s limit.
    corvane::ChallengeDataDefine* row = Tables().GetChallengeDataByID(1);
    row->ConstraintType = static_cast<int>(Rule::Time);
    row->ConstraintValue = 20;
    Play(1);
    for (int i = 0; i < 600 && !view->timerEnable; ++i)
        Step();
    ASSERT_TRUE(view->timerEnable);
    Step(30);
    SendQuit();
    const float elapsed = view->elapsedTime;
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_FALSE(view->timerEnable) << "frame " << i;
    }
    EXPECT_EQ(view->elapsedTime, elapsed);
    ASSERT_TRUE(Dialog().btnClose.Get()->Press());
    Step(kCloseFrames + 1);
    EXPECT_TRUE(view->timerEnable);
    Step(60);
    EXPECT_NEAR(view->elapsedTime, elapsed + 1.0f, 0.05f);
}

TEST_F(QuitDialogTest, TheFruitClockOfLevelEightHoldsOverATenSecondHold) {
    Play(8);
    CountDownGameManager* clock = CountDownGameManager::instance();
    ASSERT_TRUE(clock->IsTimeFruit());
    Step(60);
    SendQuit();
    const float left = clock->GetLeftTime();
    Step(10 * 60);
    EXPECT_EQ(clock->GetLeftTime(), left);
    ASSERT_TRUE(Dialog().btnClose.Get()->Press());
    Step(kCloseFrames + 60);
    EXPECT_NEAR(clock->GetLeftTime(), left - 1.0f, 0.05f) << "counting goes on after the closing clip";
    EXPECT_FALSE(Traced("event FRUIT_TIME_OVER"));
}

// Level 8 runs out 30 s after its ready step, then its match ends; a hold moves both by the time
// the dialog was open (the opening clip, the hold and the closing clip).
TEST_F(QuitDialogTest, LevelEightEndsOnItsClockLaterByTheTimeTheDialogHeldIt) {
    struct Case {
        int holdFrames;  // from the "quit" to the close press; 0: no hold
    };
    for (const Case c : {Case{0}, Case{5 * 60}}) {
        SCOPED_TRACE(c.holdFrames);
        // Every road into a level drops the held field first, so a field scene loads anew.
        StaticObjectManager::goField().Reset();
        Play(8);
        const int ready = static_cast<int>(km::Time::FrameCount());
        if (c.holdFrames > 0) {
            Step(120);
            SendQuit();
            Step(c.holdFrames);
            ASSERT_TRUE(Dialog().btnClose.Get()->Press());
        }
        ASSERT_TRUE(StepUntilTraced("event FRUIT_TIME_OVER", 40 * 60));
        const int over = FrameOf("event FRUIT_TIME_OVER");
        const int held = c.holdFrames > 0 ? c.holdFrames + kCloseFrames : 0;
        EXPECT_NEAR(over - ready, 30 * 60 + held, 2);
        ASSERT_TRUE(StepUntilTraced("event MATCH_END", 3 * 60));
        EXPECT_NEAR(FrameOf("event MATCH_END") - over, 60, 2) << "the match ends a second later";
    }
}

TEST_F(QuitDialogTest, ContinueRestartsTheRunningLevelHalfASecondAfterThePress) {
    Play(2);
    // A result screen's Replay of 2 has already moved the current level on.
    Global::currLevel(3);
    SendQuit();
    Step(kOpenFrames);
    EXPECT_EQ(Dialog().level.Get()->GetText(), "LEVEL  2");
    trace.clear();
    LevelSelecter::IsAutoEnter() = false;
    ASSERT_TRUE(Dialog().btnContinue.Get()->Press());
    EXPECT_FALSE(Dialog().btnHome.Get()->interactable) << "the gate disables both buttons";
    const int pressed = static_cast<int>(km::Time::FrameCount());
    ASSERT_TRUE(StepUntilTraced("battle load 2 0 True", 60));
    EXPECT_EQ(FrameOf("battle load 2 0 True") - pressed, 30) << "0.5 s without an interstitial";
    for (const std::string& l : Trace()) {
        if (l.find(" analytics ") == std::string::npos) continue;
        EXPECT_GE(std::stoi(l.substr(1)), FrameOf("battle load 2 0 True")) << "the gate logs nothing: " << l;
    }
    EXPECT_TRUE(LevelSelecter::IsAutoEnter() || Traced("event START"));
    EXPECT_EQ(Proxy().param().choosenFieldID, 2);
    ASSERT_TRUE(StepUntilLoaded());
    Step(kCloseFrames);
    EXPECT_FALSE(Shown(Dialog().ShootQuit)) << "the overlay hidden";
    EXPECT_TRUE(StepUntilTraced("event START"));
    EXPECT_TRUE(StepUntilTraced("battle ready 2"));
}

TEST_F(QuitDialogTest, ALoadedInterstitialShowsFirstAndTheRestartFollowsItsClose) {
    Play(2);
    AdManager::SetRewardedProvider([](AdManager::Answer) {});
    AdManager::SetInterstitialAdState(AdManager::AdState::Loaded);
    SendQuit();
    Step(kOpenFrames);
    ASSERT_TRUE(Dialog().btnContinue.Get()->Press());
    Step(2);
    EXPECT_EQ(AdManager::InterstitialShows(), 1);
    Step(60);
    EXPECT_FALSE(Traced("battle load 2 0 True")) << "the load waits for the ad";
    ASSERT_TRUE(AdManager::CloseInterstitialAd());
    EXPECT_TRUE(Traced("battle load 2 0 True"));
}

TEST_F(QuitDialogTest, HomeReloadsTheRunningLevelUnderTheCarousel) {
    Play(2);
    SendQuit();
    Step(kOpenFrames);
    ASSERT_TRUE(Dialog().btnHome.Get()->Press());
    ASSERT_TRUE(StepUntilTraced("battle load 2 0 False", 40));
    ASSERT_TRUE(StepUntilLoaded());
    Step(5);
    LevelSelecter* carousel = LevelSelecter::Instance();
    ASSERT_NE(carousel, nullptr);
    EXPECT_TRUE(carousel->GetGameObject()->IsActiveSelf()) << "the carousel comes up over level 2";
    EXPECT_EQ(Proxy().param().choosenFieldID, 2);
}

// A dungeon level is never on the carousel, which would wait for it for ever: Home in a dungeon
// cell battle restarts it at once, as Continue does.
TEST_F(QuitDialogTest, HomeInADungeonCellBattleRestartsItAtOnce) {
    Play(2, 3);
    DungonManager::Instance().IsDungon = false;
    SendQuit();
    Step(kOpenFrames);
    ASSERT_TRUE(Dialog().btnHome.Get()->Press());
    ASSERT_TRUE(StepUntilTraced("battle load 2 0 True", 60));
    EXPECT_FALSE(Traced("battle load 2 0 False"));
    EXPECT_TRUE(DungonManager::Instance().IsDungon);
    EXPECT_EQ(Proxy().param().cellIndex, 3);
    EXPECT_TRUE(LevelSelecter::IsAutoEnter()) << "it starts under the loading curtain";
    ASSERT_TRUE(StepUntilLoaded());
    DungonManager::Instance().IsDungon = false;
}

TEST_F(QuitDialogTest, LeavingGoesToTheMenuSceneWhereQuitEndsTheApplication) {
    struct Case {
        const char* name;
        bool dungeon;
        const char* opened;  // what the menu scene's entry opens
    };
    for (const Case c : {Case{"level", false, "ui open GameRootNew(Clone)"},
                         Case{"dungeon", true, "ui open DungonCanvas(Clone)"}}) {
        SCOPED_TRACE(c.name);
        Play(2, c.dungeon ? 3 : 0);
        DungonManager::Instance().IsDungon = c.dungeon;
        Global::preScene = "";
        SendQuit();
        Step(kOpenFrames);
        trace.clear();
        ASSERT_TRUE(Dialog().btnQuit.Get()->Press());
        Step();
        ASSERT_TRUE(Dialog().btnQuit.Get()->Press()) << "a second press during the closing clip";
        ASSERT_TRUE(StepUntilTraced("scene Game", 120));
        Step(3);
        // The road's lines in order (the analytics line without its parameters).
        Strings road;
        for (const std::string& l : Kinds({"sound", "notify", "scene", "ui", "analytics"})) {
            if (l.starts_with("analytics EVT_RESULT_DUNGEON_LEVEL"))
                road.push_back("analytics EVT_RESULT_DUNGEON_LEVEL");
            else if (l.starts_with("sound UI_") || l == "notify free" || l == "notify ready" ||
                     l == "scene Game" || l == c.opened)
                road.push_back(l);
        }
        Strings expected{"sound UI_BUTTON", "sound UI_SETTINGMISS", "sound UI_BUTTON", "notify free"};
        if (c.dungeon) expected.push_back("analytics EVT_RESULT_DUNGEON_LEVEL");
        // The scene's objects are made (the menu root sends "ready", the dungeon map does not)
        // before the scene becomes the active one.
        expected.push_back(c.opened);
        if (!c.dungeon) expected.push_back("notify ready");
        expected.push_back("scene Game");
        EXPECT_EQ(road, expected);
        if (c.dungeon) {
            bool quitResult = false;
            for (const std::string& l : Kinds({"analytics"}))
                quitResult |= l.find("DUNGON_QUIT") != std::string::npos;
            EXPECT_TRUE(quitResult);
        }
        EXPECT_EQ(Global::preScene, "Splash");
        EXPECT_GE(FrameOf("notify free") - FrameOf("sound UI_BUTTON"), kCloseFrames - 1) << "after the clip";
    }
    // In the menu scene the back key asks "QUIT?" and its quit button ends the application.
    QuitView& d = Dialog();
    Step(kCloseFrames);
    Back();
    ASSERT_TRUE(Shown(d.GameQuit));
    EXPECT_EQ(d.txtContent.Get()->GetText(), "QUIT?");
    Step(kOpenFrames);
    km::GameObject* exit = d.GameQuit.Get()->GetTransform().Find("btnExit")->GetGameObject();
    ASSERT_TRUE(exit->GetComponent<km::Button>()->Press());
    EXPECT_TRUE(km::Application::QuitRequested());
}

TEST_F(QuitDialogTest, ReplayReloadsTheRunningLevelThroughTheMatchsQuitRoutine) {
    Play(2);
    SendQuit();
    Step(kOpenFrames);
    Dialog().Repaly();
    Step(kCloseFrames);
    EXPECT_FALSE(Shown(Dialog().ShootQuit)) << "it closes first";
    EXPECT_FALSE(Traced("battle load 2 0 False"));
    EXPECT_TRUE(StepUntilTraced("battle load 2 0 False", 120)) << "after 0.8 s and the quit routine";
    EXPECT_EQ(Proxy().param().choosenFieldID, 2);
}

TEST_F(QuitDialogTest, TheVoiceSwitchesShowTheStoredFlagsAndToggleThem) {
    QuitVoiceSet* voice = dialog.Get()->GetGameObject()->GetComponent<QuitVoiceSet>();
    ASSERT_NE(voice, nullptr);
    auto off = [](const km::Handle<km::Image>& icon) {
        return icon.Get()->GetGameObject()->GetTransform().GetChild(1)->GetGameObject()->IsActiveSelf();
    };
    struct Case {
        int16_t stored;
        bool music, sound;
    };
    for (const Case c : {Case{3, true, true}, Case{1, true, false}, Case{2, false, true},
                         Case{0, false, false}, Case{7, false, false}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.stored);
        voice->Init(c.stored);
        EXPECT_EQ(off(voice->bgm), c.music);
        EXPECT_EQ(off(voice->soundeff), c.sound);
    }
    int callbacks = 0;
    voice->SwitchBGM = [&callbacks] {
        ++callbacks;
        return Qel::Sound::MuteType::None;
    };
    Proxy().MuteType(0);
    Dialog().ShootQuit.Get()->SetActive(true);  // the switches sit on the pause panel
    ASSERT_TRUE(voice->btnBgm.Get()->Press());
    EXPECT_TRUE(off(voice->bgm));
    EXPECT_EQ(Proxy().MuteType(), 1);
    ASSERT_TRUE(voice->btnBgm.Get()->Press());
    EXPECT_FALSE(off(voice->bgm));
    EXPECT_EQ(Proxy().MuteType(), 0) << "the flags end as they began";
    ASSERT_TRUE(voice->btnSoundeff.Get()->Press());
    EXPECT_TRUE(off(voice->soundeff));
    EXPECT_EQ(Proxy().MuteType(), 2);
    EXPECT_EQ(callbacks, 0) << "the switches call the mediator's statics";
    Proxy().MuteType(7);
    EXPECT_EQ(GameMediator::SwitchSound(), Qel::Sound::MuteType::SoundEff)
        << "an undefined value counts as None";
}

}  // namespace
}  // namespace battletest
