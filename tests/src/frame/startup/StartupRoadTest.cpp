// Start-up pieces: the A/B group, the Global statics and operations, the reward weapons, the
// splash's single battle load, the loading curtain's fades and the menu entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <tuple>

#include "battle/StaticObjectManager.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/assets/SceneAsset.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/loop/FrameLoop.h"
#include "engine/mvc/Notification.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/core/Core.h"
#include "frame/core/SceneName.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/startup/LoadingMediator.h"
#include "frame/startup/LoadingView.h"
#include "frame/startup/MenuEntry.h"
#include "frame/startup/SplashView.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/ContrastTest.h"
#include "src/frame/FrameFixture.h"
#include "support/EngineTest.h"
#include "ui/UIManager.h"

namespace km::test {
namespace {

// Checks the road from the first start to the menu: stored preferences and A/B switches, texts and
// money, then the splash, the curtain and the menu entry built from the installed templates. SetUp
// points the install path at the built data and keeps preferences in a temporary directory. Much
// of the state sits in statics and singletons, such as Global, ContrastTest, Player and
// DungonManager, so the tests set the values they depend on. Tests that need the player record set
// Core::DCore first and clear it at the end.
class StartupRoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Paths::SetPersistent(TempDir());
        Paths::SetInstall(KM_INSTALLDATA_DIR);
        Layers::Load(std::filesystem::path(KM_INSTALLDATA_DIR) / "layers.json");
        // Opened in the test's own directory, so a key such as "Evaluation" is absent until the
        // code under test writes it.
        Preferences::Instance().Open(TempDir());
    }
    // Not part of SetUp: a test that reads language texts, converts money or opens the menu has to
    // call this first.
    void LoadTables() { frametest::PublishBuiltTables(); }
};

TEST_F(StartupRoadTest, ABGroupIsDrawnKeptAndRejected) {
    auto& prefs = Preferences::Instance();
    const std::string key = ContrastTest::CONTRAST_TEST_KEY();
    struct Case {
        const char* what;
        int stored;  // -2: absent
        bool drawn;
    };
    // A stored group counts only if the table has it: 3 is a plain number but no group, so it is
    // drawn anew just like an absent value or -1, while 8 is kept.
    for (Case c : {Case{"absent", -2, true}, Case{"-1", -1, true}, Case{"not in the table", 3, true},
                   Case{"valid", 8, false}}) {
        SCOPED_TRACE(c.what);
        prefs.DeleteAll();
        if (c.stored != -2) prefs.SetInt(key, c.stored);
        // The 5 is a marker that shows both outcomes: a draw overwrites it with 1, and a kept
        // group removes the key.
        prefs.SetInt(Global::kContrastNewKey, 5);
        Global::InitContrastTest();
        // A draw ends at 8 here as well, so the same switches can be expected in all four cases.
        // The default of -1 would show a key that was not written.
        EXPECT_EQ(prefs.GetInt(key, -1), 8);
        EXPECT_EQ(prefs.HasKey(Global::kContrastNewKey), c.drawn);
        if (c.drawn) {
            EXPECT_EQ(prefs.GetInt(Global::kContrastNewKey, 0), 1);
        }
        EXPECT_EQ(ContrastTest::GroupId(), 8);
        EXPECT_TRUE(ContrastTest::noSistance());
        EXPECT_TRUE(ContrastTest::AddGameMate());
        EXPECT_FALSE(ContrastTest::OpenWind());
        EXPECT_FALSE(ContrastTest::overwriteCfg());
    }
    EXPECT_NE(key.find("_contrast_test"), std::string::npos);
    // Init with an id outside the table logs it and leaves the switches of group 8 in force.
    ContrastTest::Init(42);
    EXPECT_EQ(CountLog("Unknow constrast test group id:42"), 1);
    EXPECT_TRUE(ContrastTest::noSistance()) << "an unknown id keeps the previous switches";
}

TEST_F(StartupRoadTest, CurrencyTextsLanguageAndAssessment) {
    struct Case {
        int count;
        const char* text;
    };
    // Amounts below one million are printed whole. From 1000000 on they are divided by 1000 and
    // lose trailing zeros: 1234567 becomes "1234.567K" and 2500000 becomes "2500K".
    for (Case c : {Case{0, "0"}, Case{999999, "999999"}, Case{1000000, "1000K"}, Case{1234567, "1234.567K"},
                   Case{2500000, "2500K"}})
        EXPECT_EQ(Global::CurrencyScaleConversion(c.count), c.text) << c.count;

    LoadTables();
    EXPECT_EQ(Global::GetLanguage(0), "");
    EXPECT_EQ(CountLog("GetLanguage id is not in language:0"), 1);
    EXPECT_EQ(Global::GetLanguage(1), "Start");
    Device::Settings().systemLanguage = SystemLanguage::German;
    // German gives the same text as English, so it is the French line below that proves the column
    // follows the system language.
    EXPECT_EQ(Global::GetLanguage(1), "Start");
    Device::Settings().systemLanguage = SystemLanguage::French;
    EXPECT_EQ(Global::GetLanguage(1), "Démarrer");
    Device::Settings().systemLanguage = SystemLanguage::Ukrainian;  // unmapped: the English column
    EXPECT_EQ(Global::GetLanguage(1), "Start");
    // An id past the table gives an empty text, as id 0 does, and not a failure.
    EXPECT_EQ(Global::GetLanguage(99999), "");

    EXPECT_FALSE(Preferences::Instance().HasKey("Evaluation"));
    // Reading has a side effect: the first read returns the default of 7 and also stores it, which
    // is why the key exists on the next line.
    EXPECT_EQ(Global::assessmentLevel(), 7);
    EXPECT_TRUE(Preferences::Instance().HasKey("Evaluation"));
    Global::assessmentLevel(3);
    EXPECT_EQ(Global::assessmentLevel(), 3);

    // Choosing a level, even level 0, drops a pending NextIsMachine, so the flag has to be set
    // after the level and not before.
    Global::NextIsMachine = true;
    Global::currLevel(0);
    EXPECT_FALSE(Global::NextIsMachine);
}

TEST_F(StartupRoadTest, CurrencyConversionRunsOnceAndSaturates) {
    LoadTables();
    corvane::Player& player = corvane::Player::instance();
    player.SetCoins(7);
    Global::ReplacementOfmonetarySystem();
    // 7 coins at 300 dollars each make 2100, and the coins are used up.
    EXPECT_EQ(player.dollars(), 2100);
    EXPECT_EQ(player.coins(), 0);
    // Coins that arrive after the conversion stay coins: the second call changes neither balance.
    player.SetCoins(5);
    Global::ReplacementOfmonetarySystem();
    EXPECT_EQ(player.dollars(), 2100) << "the conversion runs once";
    EXPECT_EQ(player.coins(), 5);

    // The key in the preferences marks the conversion as done; deleting it lets the conversion run
    // again.
    Preferences::Instance().DeleteKey(Global::kMonetaryKey);
    player.SetCoins(10000000);
    Global::ReplacementOfmonetarySystem();
    // 10000000 coins at 300 would be 3000000000, above the int32 limit of 2147483647, so the
    // balance stops at the limit instead of wrapping to a negative number.
    EXPECT_EQ(player.dollars(), std::numeric_limits<int32_t>::max());
}

// One reward weapon per ten best levels, or per twenty from level 10 with the A/B switch, taken
// from the list the UI state fills when it starts.
TEST_F(StartupRoadTest, RewardWeaponsFollowTheBestLevel) {
    LoadTables();
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);
    // The best level is reached by playing, not set directly: a game at level 35 is created, won,
    // and then taken into the record by changeParam.
    proxy->create(1, 100, 100, 100, 35, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
    Qel::Data::PlayerShootParam won;
    won.winLose = WinOrLose::Win;
    proxy->shootParam(won);
    proxy->changeParam(GameType::TargetPractice);
    // An assertion, because the expected weapon counts below are all worked out from 35.
    ASSERT_EQ(proxy->maxlevel(), 35);

    corvane::Player& player = corvane::Player::instance();
    // The reward list is still empty, so nothing can be granted, and weapon 82 has to be named
    // directly. Unlike the coin conversion, the grant is not limited to one run: the later calls
    // still give weapons.
    Global::ReplacementOfmonetarySystem();
    EXPECT_FALSE(player.IsWeaponOwn(82)) << "nothing before the UI state started";

    GameObject::Create("UI")->AddComponent<UIManager>();
    // UIManager fills the reward list when it starts, which needs a frame after the component is
    // added.
    FrameLoop::Step(1, 1.0 / 60);
    ASSERT_EQ(UIManager::rewardWeaponList().size(), 24u);
    struct Case {
        const char* what;
        std::vector<int> metas;
        int owned;  // reward weapons owned, from the first
    };
    // Integer division gives 45 / 20 = 2 and 35 / 10 = 3. The player is not reset between the
    // cases, so the smaller count has to come first; the other way round, the third weapon would
    // already be owned.
    for (const Case& c : {Case{"switch on: (35 + 10) / 20", {ContrastTest::ADD_GAMEMATE}, 2},
                          Case{"switch off: 35 / 10", {}, 3}}) {
        SCOPED_TRACE(c.what);
        ContrastTest::SetMetas(c.metas);
        Global::ReplacementOfmonetarySystem();
        // Four weapons are checked, one more than the larger count, so a grant too many is
        // noticed.
        for (int i = 0; i < 4; ++i) {
            const int id = UIManager::rewardWeaponList()[static_cast<size_t>(i)];
            EXPECT_EQ(player.IsWeaponOwn(id), i < c.owned) << id;
        }
    }
    QelCore::Core::DCore = nullptr;
}

TEST_F(StartupRoadTest, LoginStartsOneBattleLoad) {
    LoadTables();
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    GameObject* panel = UnPackTemplates::Instantiate("UnPack/LoadingPanel_EN");
    ASSERT_NE(panel, nullptr);
    SplashView* view = panel->GetComponent<SplashView>();
    ASSERT_NE(view, nullptr);
    // btnEnabled is still false here, so the press is ignored and not remembered for later.
    view->LoginBtn();
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 0) << "nothing before the data is ready";
    view->btnEnabled = true;
    view->LoginBtn();
    view->LoginBtn();
    // Two presses and the delayed route all lead to the battle load; the first one that gets
    // through must block the rest, which leaves one request.
    view->delayTakePlace();
    EXPECT_EQ(StaticObjectManager::LoadRequests(), 1);
    EXPECT_EQ(Global::currLevel(), 1) << "a first start chooses level 1";
    EXPECT_FALSE(corvane::Player::instance().IsFirstLogin());
    QelCore::Core::DCore = nullptr;
}

TEST_F(StartupRoadTest, LoadingCurtainFadesOnLoading) {
    GameObject* root = UnPackTemplates::Instantiate("UnPack/LoadingRoot");
    ASSERT_NE(root, nullptr);
    LoadingView* view = root->GetComponent<LoadingView>();
    // The mediator is built by hand on the view's object and is given its notifications directly,
    // so no dispatcher takes part in this test.
    LoadingMediator mediator("LoadingMediator", root);
    // The view begins its first fade when it starts, so a frame has to pass before LastFade is
    // read.
    FrameLoop::Step(1, 1.0 / 60);
    EXPECT_EQ(view->LastFade(), LoadingView::kFadeIn) << "the curtain fades in when it starts";
    EXPECT_TRUE(view->Anim()->IsPlaying(LoadingView::kFadeIn));

    // The third argument, the notification's type, picks the direction: "in", "out", or nothing
    // when it is empty.
    mediator.HandleNotification(Notification("loading", std::string("mute"), ""));
    EXPECT_EQ(view->LastFade(), LoadingView::kFadeIn) << "an empty type changes nothing";
    mediator.HandleNotification(Notification("loading", std::string("mute"), "out"));
    EXPECT_TRUE(view->Anim()->IsPlaying(LoadingView::kFadeOut));
    mediator.HandleNotification(Notification("loading", std::string("mute"), "in"));
    EXPECT_TRUE(view->Anim()->IsPlaying(LoadingView::kFadeIn));
    // The fades move the curtain canvas's group alpha.
    CanvasGroup* group = view->goCanvas.Get()->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // 30 frames are half a second, enough for the fade to reach its end: alpha 1 after "in" and 0
    // after "out".
    FrameLoop::Step(30, 1.0 / 60);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    mediator.HandleNotification(Notification("loading", std::string("mute"), "out"));
    FrameLoop::Step(30, 1.0 / 60);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    // Puts LastFade back to the fade-in, so that an "out" wrongly obeyed below would be seen.
    mediator.HandleNotification(Notification("loading", std::string("mute"), "in"));

    view->goCanvas.Get()->SetActive(false);
    mediator.HandleNotification(Notification("loading", std::string("mute"), "out"));
    EXPECT_EQ(view->LastFade(), LoadingView::kFadeIn) << "out with the canvas inactive is ignored";

    mediator.HandleNotification(Notification("loadpro", std::string("half")));
    // -1 is what LastProgress holds until a float has arrived, so it shows that the string was not
    // taken as progress.
    EXPECT_EQ(mediator.LastProgress(), -1.0f) << "a body that is not a float is ignored";
    mediator.HandleNotification(Notification("loadpro", 0.5f));
    EXPECT_EQ(mediator.LastProgress(), 0.5f);
}

TEST_F(StartupRoadTest, ScreenDocumentsHoldTheRoadsPieces) {
    // The first scene: one object tagged "Global" with the start-up component, the music and the
    // UI state, the shooting sounds' controller, and the level selecter's backdrop and blur
    // camera (a scene loaded once, as it keeps itself across loads).
    auto splash =
        std::dynamic_pointer_cast<const km::SceneAsset>(Resources::SceneByName(SceneName::SplashScene));
    // The cast gives null both for a missing scene and for one of another kind; either way the
    // test has to stop before the tree is read.
    ASSERT_NE(splash, nullptr);
    // The checks below find the roots by position: 0 is the "Global" object, 1 the shooting
    // sounds, 2 the backdrop and 3 the blur camera. Reordering the scene's roots breaks them.
    ASSERT_EQ(splash->Tree().Roots().size(), 4u);
    for (auto [root, name, type] :
         {std::tuple{2, "BGPanel", "BGPanel_Anim"}, std::tuple{3, "BlurCamera", "Effect_Anim"}}) {
        // Roots holds indexes into Nodes, hence the double lookup.
        const auto& node =
            splash->Tree().Nodes()[static_cast<size_t>(splash->Tree().Roots()[static_cast<size_t>(root)])];
        EXPECT_EQ(node.name, name);
        bool found = false;
        for (const auto& c : node.components)
            found = found || (c.type && c.type->Name() == std::string(type));
        EXPECT_TRUE(found) << name;
    }
    const auto& sounds = splash->Tree().Nodes()[static_cast<size_t>(splash->Tree().Roots()[1])];
    ASSERT_EQ(sounds.components.size(), 1u);
    EXPECT_EQ(sounds.components[0].typeName, "SoundController");
    const auto& global = splash->Tree().Nodes()[static_cast<size_t>(splash->Tree().Roots()[0])];
    EXPECT_EQ(global.tag, "Global");
    std::vector<std::string> types;
    // A component without a known type is listed as "?" plus its name, so the comparison fails
    // with the name in view instead of following a null type.
    for (const auto& c : global.components)
        types.push_back(c.type ? c.type->Name() : "?" + c.typeName);
    // The order counts as well as the names, since whole vectors are compared.
    EXPECT_EQ(types,
              (std::vector<std::string>{"Global", "BGMusic", "UIManager", "AdManager", "AdPerception"}));

    // Each screen's plug names its mediator; every screen is announced as a UI root.
    struct Case {
        const char* path;
        MediatorEnum plug;  // Anonymous: no plug
    };
    for (Case c : {Case{"UnPack/LoadingPanel_EN", MediatorEnum::Splash},
                   Case{"UnPack/LoadingRoot", MediatorEnum::Loading},
                   Case{"UnPack/QuitRootPaneNew", MediatorEnum::Quit},
                   Case{"UnPack/RoomIsFullRoot", MediatorEnum::Anonymous},
                   Case{"UnPack/GameRootNew", MediatorEnum::Game},
                   Case{"Prefabs/UI/DungonCanvas", MediatorEnum::Anonymous}}) {
        SCOPED_TRACE(c.path);
        GameObject* root = UnPackTemplates::Instantiate(c.path);
        ASSERT_NE(root, nullptr);
        EXPECT_NE(root->GetComponent<Canvas>(), nullptr);
        MediatorPlug* plug = root->GetComponent<MediatorPlug>();
        // A screen without a plug is read as Anonymous, which is what the room-full and dungeon
        // screens expect.
        EXPECT_EQ(plug ? plug->mediatorEnum : MediatorEnum::Anonymous, c.plug);
    }
    EXPECT_EQ(UnPackTemplates::Instantiate("UnPack/NoSuchPanel"), nullptr);
    EXPECT_EQ(CountLog("UnPackTemplates: no template UnPack/NoSuchPanel"), 1);

    // The splash view's references point into its own copy.
    GameObject* panel = UnPackTemplates::Instantiate("UnPack/LoadingPanel_EN");
    SplashView* view = panel->GetComponent<SplashView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->btn.Get(), nullptr);
    ASSERT_NE(view->enter.Get(), nullptr);
    ASSERT_NE(view->loading.Get(), nullptr);
    EXPECT_EQ(view->btn.Get()->GetGameObject()->GetTransform().GetParent(), &panel->GetTransform());
    EXPECT_FALSE(view->btn.Get()->GetGameObject()->IsActiveSelf()) << "the start button waits hidden";
    EXPECT_FALSE(view->enter.Get()->IsEnabled()) << "the label shows when the press comes";
    EXPECT_TRUE(view->loading.Get()->IsActiveSelf());
    EXPECT_EQ(view->loading.Get()->GetTransform().GetParent(), &panel->GetTransform());
}

// The menu scene's entry opens the dungeon map while an expedition is under way (the flag or a
// stored cell), clearing the flag; otherwise the menu root, and sends "ready".
TEST_F(StartupRoadTest, MenuEntryOpensTheDungeonMapOrTheMenu) {
    LoadTables();
    struct Case {
        const char* what;
        bool dungon;
        int cell;
        const char* opened;
        bool ready;
    };
    for (Case c : {Case{"expedition flag", true, 0, "DungonCanvas(Clone)", false},
                   Case{"stored cell", false, 4, "DungonCanvas(Clone)", false},
                   Case{"neither", false, 0, "GameRootNew(Clone)", true}}) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines;
        // The sink writes to a vector local to this pass of the loop, so tracing has to be
        // disabled before the vector goes out of scope.
        Trace::Enable([&](std::string_view line) { lines.emplace_back(line); });
        // Flag and cell are both set in each case, so the cell 4 of the second case cannot send
        // the third to the dungeon map.
        DungonManager::Instance().IsDungon = c.dungon;
        corvane::Player::instance().SetLastDungonLevelCellInfoID(c.cell);
        GameObject* entry = GameObject::Create("Game");
        // No frame is stepped after this: adding the component already opens the screen, which is
        // why the expected trace lines begin with "f0".
        entry->AddComponent<Game>();
        EXPECT_FALSE(DungonManager::Instance().IsDungon);
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("f0 ui open ") + c.opened), lines.end());
        // "ready" is sent only with the menu root; on the way to the dungeon map it must be
        // absent.
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "f0 notify ready") != lines.end(), c.ready);
        EXPECT_EQ(CountLog("", LogLevel::Error), 0);
        Trace::Disable();
        GameObject::DestroyImmediate(entry);
    }
}

}  // namespace
}  // namespace km::test
