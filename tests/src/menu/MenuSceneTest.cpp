// The menu scene "Game": what "ready" shows (the map, a won result, a lost one that no screen
// consumed), the remembered weapon, the background's ways out and each screen's way back, the
// settings panel's switches, the tab bar's layout, locks and combat tab, and the got-item overlay.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/result/BattleResultPanel.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/BGMusic.h"
#include "frame/startup/Global.h"
#include "frame/util/OrvexUtils.h"
#include "menu/GameBGView.h"
#include "menu/GameMediator.h"
#include "menu/GameView.h"
#include "menu/QuitMediator.h"
#include "menu/UIBookMarkPanel.h"
#include "menu/UISettingPanel.h"
#include "menu/map/MapView.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/ContrastTest.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIGetItem.h"
#include "ui/UIGetTips.h"
#include "ui/UIManager.h"
#include "ui/tips/AlertTips.h"

namespace battletest {
namespace {

using Qel::Data::PlayerProxy;
using Qel::Sound::MuteType;
using Tab = UIBookMarkPanel::UIBtnType;
using ItemType = UIGetTips::GetItemType;

// Counts the mute changes raised on the game state machine.
class MuteChanges : public Qel::FSM::IGameState {
public:
    void OnLogin(const Qel::FSM::StateParam<Qel::FSM::GameState>&) override {}
    void OnLevelChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>&) override {}
    void OnMuteChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>&) override { ++count; }
    // Starts at zero for each test, since the fixture makes a new counter every time. A test that
    // opens the menu first sets it back to zero just before the press it measures.
    int count = 0;
};

// Every live component of type T in the loaded scenes and the keep scene.
template <class T>
std::vector<T*> FindAll(bool includeInactive = false) {
    // One vector is handed to each search and grows from root to root, so the result follows scene
    // order, then root order, with the keep scene last. By default inactive objects are left out:
    // a tab bar that has hidden itself is found only with includeInactive set.
    std::vector<T*> out;
    auto search = [&](km::Scene* scene) {
        if (!scene) return;
        for (km::GameObject* root : scene->GetRootObjects())
            root->GetComponentsInChildren<T>(out, includeInactive);
    };
    for (int i = 0; i < km::SceneManager::GetSceneCount(); ++i)
        search(km::SceneManager::GetSceneAt(i));
    // Objects kept across loads live outside the indexed scenes, so they need a search of their
    // own.
    search(km::SceneManager::GetKeepScene());
    return out;
}

// Fixture for the menu tests. SetUp builds what outlives a scene load, OpenMenu loads the scene,
// and the tests then read the battle fixture's trace to see what was opened, closed, sounded or
// notified. The trace grows until ClearTrace, so a test clears it just before the action whose
// lines it wants to count.
class MenuSceneTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The tab bar's expected widths and centres are worked out from this 1080 width; another
        // resolution would shift them all.
        km::Screen::SetResolution(1080, 1920);
        MediatorPlug::Register<GameMediator>(MediatorEnum::Game, GameMediator::NAME);
        MediatorPlug::Register<QuitMediator>(MediatorEnum::Quit, "QuitMediator");
        // What start-up leaves standing: the pause dialog and the music, kept across scenes.
        km::GameObject* overlay = UnPackTemplates::Instantiate("UnPack/QuitRootPaneNew");
        ASSERT_NE(overlay, nullptr);
        km::SceneManager::KeepAcrossLoads(overlay);
        km::GameObject* global = km::GameObject::Create("Global");
        km::SceneManager::KeepAcrossLoads(global);
        // The music listens to the same state machine as the counter below. That is how a mute
        // switch in the settings panel leads to the lobby music line in the trace.
        QelCore::Core::GameFSM->registerStateReceiver(global->AddComponent<BGMusic>());
        QelCore::Core::GameFSM->registerStateReceiver(mutes);
        ContrastTest::SetMetas({7});
        Step();
    }
    void TearDown() override {
        // Saves finish apart from the frame steps, so they are waited for while the proxy still
        // exists, before the base class takes the game down.
        Proxy().WaitSavesForTests();
        BattleTest::TearDown();
    }

    static PlayerProxy& Proxy() { return *QelCore::Core::DCore->getNetworkProxy<PlayerProxy>(); }
    // The menu scene loaded as the pause dialog's leave button loads it.
    void OpenMenu() {
        // The jump only tells the game state machine which scene is current; the load that follows
        // brings in the objects. Both are needed, because code that asks the state machine for its
        // scene would otherwise still see the previous one.
        OrvexUtils::JumpToScene(QelCore::Core::GameFSM, QelCore::Core::GameFSM->CurScene(), "Game");
        Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync("Game", Qel::Loader::ResCacheMode::Template, {},
                                                             {});
        ASSERT_TRUE(StepUntil("scene Game"));
        Step(2);
    }
    bool Traced(const std::string& line) const { return Count(line) > 0; }
    int Count(const std::string& line) const {
        // A trace line is a frame mark, a space and the text. The mark is cut off and the whole
        // rest must be equal, so "scene Game" does not match "scene Game_Mate".
        return static_cast<int>(std::count_if(Trace().begin(), Trace().end(), [&](const std::string& l) {
            return l.substr(l.find(' ') + 1) == line;
        }));
    }
    // Steps a frame at a time until the line appears, and gives up after `limit` frames. A line
    // already in the trace ends the wait without a single step, so clear the trace first when a
    // new occurrence is wanted.
    bool StepUntil(const std::string& line, int limit = 120) {
        for (int i = 0; i < limit && !Traced(line); ++i)
            Step();
        return Traced(line);
    }
    static GameView* Root() { return km::SceneManager::FindFirst<GameView>(); }
    static GameBGView* Background() { return km::SceneManager::FindFirst<GameBGView>(); }
    static km::Button* ButtonAt(km::Component* from, const std::string& path) {
        // A wrong path and an object without a button both give null, which callers have to check
        // before they press.
        km::Transform* t = from->GetGameObject()->GetTransform().Find(path);
        return t ? t->GetGameObject()->GetComponent<km::Button>() : nullptr;
    }
    // A lost or won match of level `level` whose grade no screen has taken yet.
    static void LastMatch(int level, WinOrLose result, ShootPhase phase) {
        // The record is created first because it carries the level and mode to which the result
        // below belongs. Phase None stands for no grade at all, which is how the first case of the
        // "ready" test is made.
        Proxy().create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam p;
        p.winLose = result;
        p.phase = phase;
        p.score = 50;
        Proxy().shootParam(p);
    }
    // A tab bar as the screens that return to the menu build it.
    static UIBookMarkPanel* NewBar() {
        km::GameObject* obj = UnPackTemplates::Instantiate("Prefabs/UI/UIBookMarkPanel");
        UIBookMarkPanel* bar = obj ? obj->GetComponent<UIBookMarkPanel>() : nullptr;
        // OnInit is called by hand and ends by hiding the bar, so the bar returned is inactive yet
        // ready for its click methods.
        if (bar) bar->OnInit();
        return bar;
    }
    static void SetBestLevel(int level) {
        // The record's best level, as a won battle of that level leaves it.
        Proxy().create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam p;
        p.winLose = WinOrLose::Win;
        p.phase = ShootPhase::Gold;
        Proxy().shootParam(p);
        // changeParam is given just the game type, so the level and the win have to be in the
        // proxy before this call.
        Proxy().changeParam(GameType::TargetPractice);
    }
    // Alerts stay in the scene until they are destroyed, so the list holds those of earlier clicks
    // too.
    std::vector<std::string> AlertTexts() const {
        std::vector<std::string> out;
        for (AlertTips* tip : FindAll<AlertTips>())
            out.push_back(tip->tipsContent.Get()->GetText());
        return out;
    }

    std::shared_ptr<MuteChanges> mutes = std::make_shared<MuteChanges>();
};

TEST_F(MenuSceneTest, ReadyShowsTheMapTheWonResultOrTheLostMatchAsTheMap) {
    struct Case {
        const char* name;
        WinOrLose result;
        ShootPhase phase;
        const char* opened;  // the UI_OPEN event
        bool map;
        bool resultScreen;
    };
    for (const Case c :
         {Case{"no grade", WinOrLose::Lose, ShootPhase::None, "event UI_OPEN Level", true, false},
          Case{"unconsumed win", WinOrLose::Win, ShootPhase::Gold, "event UI_OPEN Vectory", false, true},
          // A lost match nobody consumed: the map, not a blank menu.
          Case{"unconsumed loss", WinOrLose::Lose, ShootPhase::Fail, "event UI_OPEN Failure", true, false}}) {
        SCOPED_TRACE(c.name);
        LastMatch(1, c.result, c.phase);
        // Cleared before the load, or the "scene Game" line of the previous case would end
        // OpenMenu's wait at once and its UI_OPEN line would spoil the count below.
        ClearTrace();
        OpenMenu();
        Proxy().WaitSavesForTests();
        Step(3);
        GameView* root = Root();
        ASSERT_NE(root, nullptr);
        EXPECT_TRUE(Traced(c.opened));
        // The sum catches a menu that raises the right event and a second one as well, for example
        // the failure followed by the level.
        EXPECT_EQ(
            Count("event UI_OPEN Level") + Count("event UI_OPEN Vectory") + Count("event UI_OPEN Failure"),
            1);
        // A grade left in place would show the same result again on the next visit. With None
        // stored, that visit falls under the first case and shows the map.
        EXPECT_EQ(Proxy().shootParam().phase, ShootPhase::None) << "the grade is consumed";
        MapView* map = root->challengeView.Get();
        EXPECT_EQ(map != nullptr, c.map);
        if (map) {
            EXPECT_EQ(map->GetGameObject()->GetTransform().GetParent(), &root->Plugin.Get()->GetTransform());
            EXPECT_TRUE(Traced("ui open Challenge_Map(Clone)"));
        }
        km::Transform& self = root->GetGameObject()->GetTransform();
        // The search includes inactive objects, so a result panel that exists but is hidden still
        // fails the two cases that expect none.
        BattleResultPanel* screen = root->GetGameObject()->GetComponentInChildren<BattleResultPanel>(true);
        EXPECT_EQ(screen != nullptr, c.resultScreen);
        if (c.resultScreen) {
            EXPECT_EQ(screen->GetGameObject()->GetTransform().GetParent(), &self);
            EXPECT_FALSE(self.GetChild(0)->GetGameObject()->IsActiveSelf()) << "the main content is hidden";
            // Taking the win is what stores it: the record is saved and the best level becomes 1,
            // the level given to LastMatch. The save line can be relied on here because the saves
            // were waited for above.
            EXPECT_TRUE(Traced("save usr.bin"));
            EXPECT_EQ(Proxy().maxlevel(), 1);
        } else {
            EXPECT_TRUE(self.GetChild(0)->GetGameObject()->IsActiveSelf());
        }
    }
}

TEST_F(MenuSceneTest, TheRememberedWeaponAndAPendingDungeonRun) {
    km::Preferences::Instance().SetInt(UIManager::kArmedWeaponKey, 82);
    OpenMenu();
    // The weapon in use is kept per weapon type, so the type of weapon 82 is looked up to find the
    // slot in which it must have landed.
    const int type = Tables().GetWeaponByid(82)->weaponType;
    EXPECT_EQ(corvane::Player::instance().GetWeaponInUse(type), 82);
    EXPECT_EQ(UIManager::CurrUseWeapon(), 0);

    // A dungeon cell that is still set takes precedence over the menu. The scene's entry opens the
    // dungeon canvas in place of a menu root, so no "ready" is sent and the root of the first
    // visit is gone with its scene.
    corvane::Player::instance().SetLastDungonLevelCellInfoID(3);
    ClearTrace();
    OpenMenu();
    EXPECT_TRUE(Traced("ui open DungonCanvas(Clone)"));
    EXPECT_FALSE(Traced("ui open GameRootNew(Clone)"));
    EXPECT_FALSE(Traced("notify ready"));
    EXPECT_EQ(Root(), nullptr);
}

// Each of the background's buttons leaves the menu in one order, and its screen's way back
// builds a new menu root and sends "ready".
TEST_F(MenuSceneTest, TheBackgroundsButtonsLeaveTheMenuAndTheirScreensComeBack) {
    struct Case {
        const char* button;
        const char* screen;
        const char* back;  // the screen's way back
        bool sound;
    };
    for (const Case c : {Case{"btnInPurchase", "AdBlockPanel", "btn_Back", true},
                         Case{"btnAdReward", "AdRewardPanel", "btnBack", true},
                         Case{"btnDungon", "DungonCanvas", "backBtn", false},
                         Case{"btnWeaponShop", "BackpackPanelNew", "btnBack", true}}) {
        SCOPED_TRACE(c.button);
        OpenMenu();
        // The level and the temporary coins are given values other than zero so that their reset
        // on leaving can be seen. The dollars are read before the press, which lets the check tell
        // a merge of the 30 coins from their loss.
        Global::currLevel(4);
        UIManager::TempCoins(30);
        const int dollars = corvane::Player::instance().dollars();
        GameBGView* bg = Background();
        ASSERT_NE(bg, nullptr);
        ClearTrace();
        ASSERT_TRUE(ButtonAt(bg, c.button)->Press());
        Step(2);
        EXPECT_EQ(Traced("sound UI_BUTTON 1"), c.sound);
        EXPECT_TRUE(Traced(std::string("ui open ") + c.screen + "(Clone)"));
        EXPECT_TRUE(Traced("ui close GameRootNew(Clone)"));
        EXPECT_EQ(Global::currLevel(), 0);
        EXPECT_EQ(UIManager::TempCoins(), 0);
        EXPECT_EQ(corvane::Player::instance().dollars(), dollars + 30) << "the currency is merged";
        bool entered = false;
        // Parameters follow the event name in an analytics line, so just its beginning is
        // compared. The event must come from the dungeon button and from none of the other three.
        for (const std::string& l : Lines("analytics"))
            entered |= l.starts_with("analytics EVT_ENTER_DUNGEON");
        EXPECT_EQ(entered, std::string(c.button) == "btnDungon");
        EXPECT_EQ(Root(), nullptr);

        km::GameObject* screen = km::GameObject::Find(std::string(c.screen) + "(Clone)");
        ASSERT_NE(screen, nullptr);
        // Cleared again so that the root and the "ready" found below come from the way back, not
        // from the OpenMenu at the top of the loop.
        ClearTrace();
        km::Transform* back = screen->GetTransform().Find(c.back);
        ASSERT_NE(back, nullptr);
        ASSERT_TRUE(back->GetGameObject()->GetComponent<km::Button>()->Press());
        Step(2);
        EXPECT_TRUE(Traced("ui open GameRootNew(Clone)"));
        EXPECT_TRUE(Traced("notify ready"));
        EXPECT_TRUE(Traced(std::string("ui close ") + c.screen + "(Clone)"));
        ASSERT_NE(Root(), nullptr);
        EXPECT_NE(Root()->challengeView.Get(), nullptr) << "the new root shows the map";
    }
}

TEST_F(MenuSceneTest, TheSettingsSwitchTheStoredFlagsFoldAndQuit) {
    OpenMenu();
    // The panel is fetched anew on each use because every OpenMenu replaces the menu root; a
    // pointer kept from before a reload would be dangling.
    auto panel = [] { return Root()->settingView(); };
    auto musicOff = [&] { return panel()->imgMusic.Get()->GetSprite() == panel()->music_off; };
    auto soundOff = [&] { return panel()->imgSound.Get()->GetSprite() == panel()->sound_off; };

    // Stored 3: both off; music makes SoundEff (2), raises one change and starts the menu music.
    Proxy().MuteType(3);
    // The value is stored before the menu is loaded again, so that the new panel takes its icons
    // from it.
    OpenMenu();
    EXPECT_TRUE(musicOff());
    EXPECT_TRUE(soundOff());
    mutes->count = 0;
    ClearTrace();
    ASSERT_TRUE(panel()->btnMusic.Get()->Press());
    Step(3);
    // The stored value is a pair of flags, 1 for music off and 2 for sound off. Taking the music
    // flag out of 3 leaves 2, so the sound stays off.
    EXPECT_EQ(Proxy().MuteType(), 2);
    EXPECT_EQ(mutes->count, 1);
    EXPECT_TRUE(Traced("sound BGM_LOBBY 0"));
    EXPECT_FALSE(musicOff());
    // Sound twice ends where it began.
    ASSERT_TRUE(panel()->btnSound.Get()->Press());
    EXPECT_FALSE(soundOff());
    ASSERT_TRUE(panel()->btnSound.Get()->Press());
    EXPECT_TRUE(soundOff());
    EXPECT_EQ(Proxy().MuteType(), 2);
    EXPECT_EQ(mutes->count, 1) << "sound raises no change";

    // A stored value outside 0..3 shows both on and toggles from None.
    Proxy().MuteType(7);
    OpenMenu();
    EXPECT_FALSE(musicOff());
    EXPECT_FALSE(soundOff());
    ASSERT_TRUE(panel()->btnSound.Get()->Press());
    // 7 is read as 0 before the toggle, so the sound flag alone gives 2. Flipping that flag in 7
    // itself would have stored 5.
    EXPECT_EQ(Proxy().MuteType(), 2);

    // The settings button folds the frame out and back at once.
    km::RectTransform* frame = panel()->rect.Get();
    ASSERT_TRUE(panel()->btnSetting.Get()->Press());
    // No frame is stepped between the press and the check, so the fold must be finished inside the
    // click and not be animated.
    EXPECT_FLOAT_EQ(frame->GetSize().y, 260.0f);
    ASSERT_TRUE(panel()->btnSetting.Get()->Press());
    EXPECT_FLOAT_EQ(frame->GetSize().y, 0.0f);

    ClearTrace();
    ASSERT_TRUE(panel()->btnQuit.Get()->Press());
    EXPECT_TRUE(Traced("notify quit"));

    // Without callbacks a switch changes nothing and shows the unmuted icon.
    panel()->SwitchBGM = nullptr;
    // 1 means music off, so a switch that still reached the store would turn it into 0.
    Proxy().MuteType(1);
    panel()->BgmSwitch();
    EXPECT_FALSE(musicOff());
    EXPECT_EQ(Proxy().MuteType(), 1);
}

TEST_F(MenuSceneTest, TheTabBarsLayoutLocksAndCombatTab) {
    OpenMenu();
    UIBookMarkPanel* bar = NewBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->GetGameObject()->IsActiveSelf()) << "the bar hides itself at the end of OnInit";
    const char* names[] = {"BtnMate", "BtnWeapon", "BtnTargetPractice", "BtnTalent", "BtnLeaderboard"};
    for (int key = 0; key < 5; ++key)
        EXPECT_EQ(bar->Tab(static_cast<Tab>(key))->GetName(), names[key]) << "scripts tap the tabs by name";
    // The return value says whether the selection changed: true for a new tab, false for the one
    // already selected. The sizes and positions read below belong to the combat tab being
    // selected.
    ASSERT_TRUE(bar->HandleBtnState(Tab::BtnTargetPractice));
    EXPECT_FALSE(bar->HandleBtnState(Tab::BtnTargetPractice));
    // 1080 over five tabs is 216. The selected tab takes 1.3 times that, 280.8, and the other four
    // share the remaining 799.2, which is 199.8 each.
    EXPECT_NEAR(bar->perItemWidth, 216.0f, 1e-3);
    EXPECT_NEAR(bar->maxWidth(), 280.8f, 1e-3);
    EXPECT_NEAR(bar->itemWidth, 199.8f, 1e-3);
    // The selected tab sits at 0. Its neighbour is half of each width away, 140.4 + 99.9 = 240.3,
    // and the outer tab one more item on, 240.3 + 199.8 = 440.1.
    const float centres[] = {-440.1f, -240.3f, 0.0f, 240.3f, 440.1f};
    for (int key = 0; key < 5; ++key) {
        km::GameObject* tab = bar->Tab(static_cast<Tab>(key));
        EXPECT_NEAR(tab->GetComponent<km::RectTransform>()->GetAnchoredPosition().x, centres[key], 1e-3)
            << key;
        EXPECT_EQ(tab->GetTransform().GetChild(2)->GetGameObject()->IsActiveSelf(), key == 2) << "the label";
    }
    EXPECT_EQ(bar->Tab(Tab::BtnTargetPractice)
                  ->GetTransform()
                  .GetChild(2)
                  ->GetGameObject()
                  ->GetComponent<km::Text>()
                  ->GetText(),
              " COMBAT");

    // The mate and talent locks at best level 499 and 500; the weapon tab is always locked.
    struct Case {
        int level;
        bool locked;
    };
    // The order matters: the 500 case runs last and leaves the mate tab unlocked, which the mate
    // click at the end of this test depends on.
    for (const Case c : {Case{499, true}, Case{500, false}}) {
        SCOPED_TRACE(c.level);
        SetBestLevel(c.level);
        // A new bar is built for each case, after the level is set, so its locks reflect that
        // level. Child 3 of a tab is its lock.
        UIBookMarkPanel* b = NewBar();
        for (Tab t : {Tab::BtnMate, Tab::BtnTalent})
            EXPECT_EQ(b->Tab(t)->GetTransform().GetChild(3)->GetGameObject()->IsActiveSelf(), c.locked);
        EXPECT_TRUE(b->Tab(Tab::BtnWeapon)->GetTransform().GetChild(3)->GetGameObject()->IsActiveSelf());
        EXPECT_FALSE(
            b->Tab(Tab::BtnTargetPractice)->GetTransform().GetChild(3)->GetGameObject()->IsActiveSelf());
        EXPECT_TRUE(b->Tab(Tab::BtnLeaderboard)->GetTransform().GetChild(3)->GetGameObject()->IsActiveSelf());
        if (c.locked) {
            b->OnClickBtnMate();
            b->OnClickBtnTalent();
            EXPECT_EQ(AlertTexts(), (std::vector<std::string>{"Complete stage 500 to unlock",
                                                              "Complete stage 500 to unlock"}));
            // Max is the value of a bar on which no tab has been chosen yet.
            EXPECT_EQ(b->preType, Tab::Max) << "a locked tab changes nothing";
        } else {
            ClearTrace();
            // Only the talent tab is clicked here, because the mate tab loads another scene and is
            // tried at the end.
            b->OnClickBtnTalent();
            Step();
            EXPECT_TRUE(Traced("ui open TalentCanvas(Clone)"));
        }
        b->OnClickBtnWeapon();
        b->OnClickLeaderboard();
        const std::vector<std::string> tips = AlertTexts();
        // Counted by text, since in the locked case the list also holds the two stage alerts.
        EXPECT_EQ(std::count(tips.begin(), tips.end(), "Get a new gun to unlock"), 1);
        EXPECT_EQ(std::count(tips.begin(), tips.end(), "Comming Soon!"), 1);
        // Removed at once so that the next case starts with an empty list. FindAll returns its own
        // vector, so destroying the objects while walking it does no harm.
        for (AlertTips* tip : FindAll<AlertTips>())
            km::GameObject::DestroyImmediate(tip->GetGameObject());
    }

    // Combat twice on one bar makes one root, which knows its bar.
    OpenMenu();
    // Destroy takes effect with the next step. Without that step the old root would still be found
    // and the count of one root below would fail.
    km::GameObject::Destroy(Root()->GetGameObject());
    Step();
    UIBookMarkPanel* combat = NewBar();
    ClearTrace();
    combat->OnClickBtnTargetPractice();
    combat->OnClickBtnTargetPractice();
    Step();
    EXPECT_EQ(Count("ui open GameRootNew(Clone)"), 1);
    EXPECT_EQ(Count("notify ready"), 1);
    ASSERT_EQ(FindAll<GameView>().size(), 1u);
    EXPECT_NE(Root()->challengeView.Get(), nullptr) << "its mediator took \"ready\"";
    EXPECT_EQ(combat->goPreContent.Get()->GetComponent<GameView>()->uiBookMarkPanel.Get(), combat);

    // After the mate tab the combat tab only reloads the menu scene.
    UIBookMarkPanel* mate = NewBar();
    // The chosen tab is kept in a static of UIManager, which outlives the scene load; the bar
    // built by the mate scene starts from it, hence its preType.
    mate->OnClickBtnMate();
    ASSERT_TRUE(StepUntil("scene Game_Mate"));
    Step(2);
    EXPECT_TRUE(Traced("analytics EVT_ENTER_MATE_PANEL"));
    EXPECT_EQ(UIManager::preBtnType, static_cast<int32_t>(Tab::BtnMate));
    // Inactive objects are included because a bar hides itself when it is initialised.
    UIBookMarkPanel* own = km::SceneManager::FindFirst<UIBookMarkPanel>(true);
    ASSERT_NE(own, nullptr) << "the mate scene builds its own bar";
    EXPECT_EQ(own->preType, Tab::BtnMate);
    // Without this the root built by the two combat clicks above would still be in the trace and
    // the count would be 2.
    ClearTrace();
    own->OnClickBtnTargetPractice();
    ASSERT_TRUE(StepUntil("scene Game"));
    EXPECT_EQ(UIManager::preBtnType, static_cast<int32_t>(Tab::BtnTargetPractice));
    EXPECT_EQ(Count("ui open GameRootNew(Clone)"), 1) << "only the scene's entry builds a root";
}

// ---- the got-item overlay ----

class GotItemsTest : public MenuSceneTest {
protected:
    static UIGetTips* Open() {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/UIGetTips");
        return obj ? obj->GetComponent<UIGetTips>() : nullptr;
    }
    int Sounds(const std::string& name) const {
        int n = 0;
        // The space after the name keeps a sound whose name merely begins the same from being
        // counted.
        for (const std::string& l : Lines("sound"))
            n += l.starts_with("sound " + name + " ");
        return n;
    }
    static std::string CountText(km::GameObject* item, int child) {
        return item->GetTransform()
            .GetChild(0)
            ->GetChild(child)
            ->GetGameObject()
            ->GetComponent<km::Text>()
            ->GetText();
    }
    static std::vector<km::GameObject*> Items(UIGetTips* tips) {
        std::vector<km::GameObject*> out;
        km::Transform& t = tips->GetGameObject()->GetTransform();
        for (int i = 0; i < t.GetChildCount(); ++i) {
            km::GameObject* o = t.GetChild(i)->GetGameObject();
            // An item is a direct child that is active and was instantiated, as its name shows;
            // the overlay's own parts and hidden children are passed over.
            if (o->IsActiveSelf() && o->GetName().ends_with("(Clone)")) out.push_back(o);
        }
        return out;
    }
};

TEST_F(GotItemsTest, TheSlotsAreCentredRowByRow) {
    struct Case {
        int count;
        std::vector<glm::vec2> slots;
    };
    // Slots are 150 apart, four to a row, with rows 100 apart downwards from 180. The first row is
    // centred: four slots start at -225, two at -75. A shorter later row keeps the left edge, so
    // slots 5 and 6 lie at -225 and -75.
    for (const Case& c : {Case{6, {{-225, 180}, {-75, 180}, {75, 180}, {225, 180}, {-225, 80}, {-75, 80}}},
                          Case{2, {{-75, 180}, {75, 180}}}}) {
        SCOPED_TRACE(c.count);
        UIGetTips* tips = Open();
        ASSERT_NE(tips, nullptr);
        tips->InitPos(c.count);
        km::Transform& content = tips->mTransContent.Get()->GetTransform();
        ASSERT_EQ(content.GetChildCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            km::GameObject* slot = content.GetChild(i)->GetGameObject();
            EXPECT_EQ(slot->GetName(), std::to_string(i + 1));
            const glm::vec2 at = slot->GetComponent<km::RectTransform>()->GetAnchoredPosition();
            EXPECT_NEAR(at.x, c.slots[static_cast<size_t>(i)].x, 1e-3) << i;
            EXPECT_NEAR(at.y, c.slots[static_cast<size_t>(i)].y, 1e-3) << i;
        }
        km::GameObject::DestroyImmediate(tips->GetGameObject());
    }
}

TEST_F(GotItemsTest, ItemsPopUpFlyAndTheOverlayClosesOnceAllArrived) {
    // Three copied items in one frame: three pop-up sounds, one arrival sound, then the close.
    UIGetTips* tips = Open();
    int completed = 0;
    tips->maxCount = 3;
    tips->InitPos(3);
    // An item is given as count, id and type. Each type has its own position argument, the second
    // for bullets, the third for weapons and the fourth for mates, and the others are left empty.
    tips->OnInIt(UIGetItem(1, 82, ItemType::AddWeaponEquipment), {}, {540, 1800}, {});
    tips->OnInIt(UIGetItem(1, 1, ItemType::AddMateEquipment), {}, {}, {100, 1800});
    tips->OnInIt(UIGetItem(1, 61, ItemType::AddWeaponEquipment), {}, {540, 1800}, {});
    tips->OnComplete = [&] { ++completed; };
    // The overlay destroys itself when it closes, so the handle is asked afterwards; the raw
    // pointer must not be used once the steps below have run.
    const km::Handle<UIGetTips> handle = tips->GetHandleAs<UIGetTips>();
    ASSERT_EQ(Items(tips).size(), 3u);
    EXPECT_NE(Items(tips)[1]
                  ->GetTransform()
                  .GetChild(0)
                  ->GetChild(1)
                  ->GetGameObject()
                  ->GetComponent<km::Image>()
                  ->GetSprite(),
              nullptr)
        << "the mate piece's atlas icon";
    Step(3);
    EXPECT_EQ(Sounds("SE_SCORE_SHOW"), 3);
    Step(60);
    EXPECT_EQ(Sounds("SE_RESULT_TROPHY"), 1) << "only the first of the items arriving together";
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(handle.Get(), nullptr);

    // A bullet item shows its count and shrinks for 0.1 s before it counts.
    ClearTrace();
    tips = Open();
    tips->maxCount = 1;
    tips->OnInIt(UIGetItem(30, 0, ItemType::AddBullet), {540, 100}, {}, {});
    km::GameObject* bullet = tips->goBulletItem.Get();
    EXPECT_EQ(CountText(bullet, 2), "+30");
    EXPECT_TRUE(bullet->IsActiveSelf());
    int frames = 0;
    // The scale stays at 1 during the flight, so its first drop marks the arrival. The frame limit
    // stops the loop if the item never gets there.
    while (bullet->GetTransform().GetLocalScale().x > 0.999f && frames < 120) {
        Step();
        ++frames;
    }
    ASSERT_LT(frames, 120) << "it arrived and shrinks";
    EXPECT_EQ(tips->curindex, 0) << "not counted while it shrinks";
    // At 60 frames a second 0.1 s is six frames. The loop ended on the first shrunken frame, so
    // four more are still too early and another four are past the end. After those the overlay is
    // gone and `tips` may not be read.
    Step(4);
    EXPECT_EQ(tips->curindex, 0);
    Step(4);
    EXPECT_EQ(FindAll<UIGetTips>().size(), 0u) << "counted after 0.1 s, and the overlay closed";

    // A whole weapon shows "10"; with maxCount 2 and one item the overlay stays.
    tips = Open();
    tips->maxCount = 2;
    tips->InitPos(1);
    tips->OnInitWeapon(UIGetItem(1, 83, ItemType::Other));
    ASSERT_EQ(Items(tips).size(), 1u);
    EXPECT_EQ(CountText(Items(tips)[0], 3), "10");
    Step(240);
    // The overlay closes when curindex reaches maxCount. One arrival out of two leaves it at 1,
    // however long the test steps.
    EXPECT_EQ(tips->curindex, 1);
    EXPECT_EQ(FindAll<UIGetTips>().size(), 1u) << "it never closes by itself";
}

TEST_F(GotItemsTest, TheMenuShowsTheQueuedMateAndWeaponItemsOverItsTabBar) {
    UIManager::AddGetItem(5, 1, ItemType::AddMateEquipment);
    UIManager::AddGetItem(2, 82, ItemType::AddWeaponEquipment);
    UIManager::AddGetItem(1, 301, ItemType::Other);
    // A root without a tab bar leaves the queue for a later visit.
    OpenMenu();
    // The scene's own entry builds its root without a bar, so there are no tabs for the items to
    // fly to.
    EXPECT_EQ(FindAll<UIGetTips>().size(), 0u);
    ASSERT_TRUE(UIManager::UIGetItems.has_value());
    EXPECT_EQ(UIManager::UIGetItems->size(), 3u);

    // The dungeon map's way back: the menu root gone, a new bar opens the combat tab.
    km::GameObject::Destroy(Root()->GetGameObject());
    Step();
    ClearTrace();
    NewBar()->OnClickBtnTargetPractice();
    // No step is made after the click: the root, its bar, the emptied queue and the overlay must
    // all be in place when the click returns.
    GameView* root = Root();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(root->uiBookMarkPanel.Get(), nullptr);
    EXPECT_TRUE(UIManager::UIGetItems->empty());
    std::vector<UIGetTips*> overlays = FindAll<UIGetTips>();
    ASSERT_EQ(overlays.size(), 1u);
    UIGetTips* tips = overlays[0];
    // Three entries were queued, but the one of type Other is dropped without being shown. A
    // maxCount of 3 would never be reached by two arrivals and the overlay would stay over the
    // menu.
    EXPECT_EQ(tips->maxCount, 2) << "the items it shows, not every queued entry";
    ASSERT_EQ(Items(tips).size(), 2u);
    EXPECT_NE(root->transMate(), glm::vec3(0.0f));
    EXPECT_NE(root->transWeapon(), glm::vec3(0.0f));
    km::GameObject* mateTab = root->uiBookMarkPanel.Get()->Tab(Tab::BtnMate);
    EXPECT_TRUE(mateTab->GetTransform().GetChild(0)->GetChild(0)->GetGameObject()->IsActiveSelf())
        << "the red dot";
    const km::Handle<UIGetTips> handle = tips->GetHandleAs<UIGetTips>();
    // 90 frames are 1.5 s, time for both items to pop up, fly and be counted.
    Step(90);
    EXPECT_EQ(handle.Get(), nullptr) << "both arrived and the overlay closed";
    EXPECT_TRUE(Traced("ui close UIGetTips(Clone)"));
}
}  // namespace
}  // namespace battletest
