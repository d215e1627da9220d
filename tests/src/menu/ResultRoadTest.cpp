// The road between two levels through the overlay, on the range's scene field: a stored win of
// level 1 (loaded as a replay, as on a first start) opens the result screen over the overlay and
// is saved, level 2 loads behind it, Next moves on, and Start enters level 2 through its entry
// panel; Replay reloads level 1 instead.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "battle/result/BattleResultPanel.h"
#include "battle/settle/FailPanel.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/SharedPrefs.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Screen.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "engine/ui/UiQuery.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/startup/Global.h"
#include "menu/LevelSelecter.h"
#include "menu/carousel/LevelsMaker.h"
#include "menu/entry/EnterViewPanel.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "src/battle/BattleFixture.h"
#include "ui/UIManager.h"
#include "ui/widgets/ShopWeaponUI.h"

namespace battletest {
namespace {

using Qel::Data::PlayerProxy;
using SOM = StaticObjectManager;

std::optional<std::string> RunCommand(const std::string& command) {
    std::FILE* p = ::popen(command.c_str(), "r");
    if (!p) return std::nullopt;
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    if (::pclose(p) != 0) return std::nullopt;
    return out;
}

class ResultRoadTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        km::Screen::SetResolution(1080, 1920);
        (void)Qel::Data::SharedPrefs::SharedSecret();
        UIManager::InitRewardWeaponList();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        Tables().GetFieldDataByID(2)->FieldShapeID = 1;  // level 2 on the range's scene field too
        // An initialised ad network with no ad to show: level ends are counted, nothing plays.
        AdManager::SetRewardedProvider([](AdManager::Answer) {});
        km::GameObject* global = km::GameObject::Create("Global");
        global->AddComponent<AdPerception>();
        km::SceneManager::KeepAcrossLoads(global);
    }
    void TearDown() override {
        if (PlayerProxy* p = CarouselPlayer()) p->WaitSavesForTests();
        BattleTest::TearDown();
    }

    // Level 1 loaded as a replay under the hidden overlay (a first start), then a stored Crown
    // win of score 50 and the overlay's result road, up to the screen's arrival.
    BattleResultPanel* WinLevelOne() {
        PlayerProxy* p = CarouselPlayer();
        Global::currLevel(1);
        LevelSelecter::ShowLevelSelecter();
        p->create(1, 100, 100, 100, 1, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        SOM::LoadBattleField(1, GameType::TargetPractice, true);
        EXPECT_TRUE(StepUntilLoaded());
        Step(5);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        won.phase = ShootPhase::Crown;
        won.score = 50;
        p->shootParam(won);
        trace.clear();
        overlay = LevelSelecter::Instance();
        EXPECT_FALSE(overlay->GetGameObject()->IsActiveSelf()) << "the replay hid it";
        overlay->ShowWinOrLoss();
        for (int i = 0; i < 10 && !Panel(); ++i)
            Step(1);
        // The save's trace line comes from the worker: wait for it before reading the trace.
        EXPECT_TRUE(p->WaitSavesForTests());
        return Panel();
    }
    static BattleResultPanel* Panel() {
        km::GameObject* obj = km::GameObject::Find("BattleResultPanel(Clone)");
        return obj ? obj->GetComponent<BattleResultPanel>() : nullptr;
    }
    km::GameObject* FirstChild() const {
        return overlay->GetGameObject()->GetTransform().GetChild(0)->GetGameObject();
    }
    bool Traced(const std::string& line) const {
        for (const std::string& l : Trace())
            if (l.substr(l.find(' ') + 1) == line) return true;
        return false;
    }
    // Steps until the line is traced (at most `limit` frames).
    bool StepUntilTraced(const std::string& line, int limit = 600) {
        for (int i = 0; i < limit && !Traced(line); ++i)
            Step(1);
        return Traced(line);
    }

    LevelSelecter* overlay = nullptr;
};

TEST_F(ResultRoadTest, AWinOpensTheResultLoadsTheNextLevelAndStartEntersIt) {
    BattleResultPanel* panel = WinLevelOne();
    ASSERT_NE(panel, nullptr);
    // 1. The win is stored and saved.
    EXPECT_TRUE(Traced("save usr.bin"));
    PlayerProxy* p = CarouselPlayer();
    EXPECT_EQ(p->maxlevel(), 1);
    EXPECT_EQ(p->getMedal(1), ShootPhase::Crown);
    const std::string tool = std::string(KM_BINARY_DIR) + "/bin/savetool";
    if (std::filesystem::exists(tool)) {
        const auto usr = RunCommand(tool + " usr " + TempDir().string());
        ASSERT_TRUE(usr);
        EXPECT_NE(usr->find("\"level\":1"), std::string::npos) << *usr;
        EXPECT_NE(usr->find("{\"ID\":1,\"Medal\":5}"), std::string::npos) << *usr;
    }
    // 2. The next level is current; the screen replaces the overlay's first child.
    EXPECT_EQ(Global::currLevel(), 2);
    EXPECT_TRUE(overlay->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(FirstChild()->IsActiveSelf());
    EXPECT_EQ(panel->GetGameObject()->GetTransform().GetParent(), &overlay->GetGameObject()->GetTransform());
    EXPECT_TRUE(Traced("ui open BattleResultPanel(Clone)"));
    // 3. Level 2 loads behind the screen from the carousel's next frame.
    EXPECT_TRUE(StepUntilTraced("battle load 2 0 False", 3));
    // 4. After "WinRewardAni" and the line: the marker on step 1, weapon 82 previewed.
    Step(static_cast<int>(1.7 * 60));
    ASSERT_EQ(Panel(), panel);
    EXPECT_TRUE(panel->ButtonsWired());
    const glm::vec3 marker = panel->PosItem.Get()->GetTransform().GetLocalPosition();
    EXPECT_EQ(glm::vec2(marker.x, marker.y), panel->DotPos.at(1));
    EXPECT_EQ(panel->weaponId, 82);
    EXPECT_TRUE(panel->weaponUI.Get()->GetGameObject()->IsActiveSelf());
    // 5. Next: "BATTLE_END" 2, the screen closes, the first child is back, 2 is stored.
    ASSERT_TRUE(panel->BtnNext.Get()->Press());
    Step(1);
    EXPECT_TRUE(Traced("event BATTLE_END 2"));
    EXPECT_TRUE(Traced("ui close BattleResultPanel(Clone)"));
    EXPECT_TRUE(FirstChild()->IsActiveSelf());
    EXPECT_EQ(km::Preferences::Instance().GetInt(AdPerception::kCurrMaxLevelKey, 0), 2);
    // 6. Once level 2 is placed, Start opens its entry panel, whose Play starts the match.
    ASSERT_TRUE(StepUntilLoaded());
    Step(5);
    ASSERT_EQ(LevelsMaker::instance()->selectIndex, 2);
    trace.clear();
    ASSERT_TRUE(overlay->btnStart.Get()->Press());
    km::GameObject* entry = km::GameObject::Find("LeveLEnterInfo(Clone)");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->GetComponent<EnterViewPanel>()->btnPlay.Get()->Press());
    Step(3);
    EXPECT_TRUE(Traced("event Blur"));
    EXPECT_TRUE(Traced("event START"));
    EXPECT_FALSE(overlay->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(StepUntilTraced("battle ready 2"));
}

TEST_F(ResultRoadTest, ReplayOnTheResultReloadsThePlayedLevel) {
    BattleResultPanel* panel = WinLevelOne();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(StepUntilTraced("battle load 2 0 False", 3));
    ASSERT_TRUE(StepUntilLoaded());
    Step(static_cast<int>(1.7 * 60));
    ASSERT_TRUE(panel->ButtonsWired());
    ASSERT_TRUE(panel->BtnReplay.Get()->Press());
    EXPECT_TRUE(Traced("battle load 1 0 True"));
    EXPECT_FALSE(overlay->GetGameObject()->IsActiveSelf());
    Step(1);
    EXPECT_TRUE(Traced("ui close BattleResultPanel(Clone)"));
    EXPECT_FALSE(Traced("event BATTLE_END 2")) << "a replay moves nothing on";
}

// The finger that presses the result screen's Replay is a touch the carousel sees, and the
// overlay is hidden before the carousel gets to centre after it; the screen goes without showing
// the overlay's first child again. When the replayed level fails and the fail panel's Close
// reloads it (not as a replay), the overlay comes back over that load: it loads the replayed level
// only, ends selecting it (not the level the strip was left on) and shows its buttons again.
TEST_F(ResultRoadTest, AfterAReplayTheOverlayLoadsTheReplayedLevelNotTheCentredOne) {
    BattleResultPanel* panel = WinLevelOne();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(StepUntilTraced("battle load 2 0 False", 3));
    ASSERT_TRUE(StepUntilLoaded());
    Step(static_cast<int>(1.7 * 60));
    ASSERT_TRUE(panel->ButtonsWired());
    std::string path;
    for (km::Transform* t = &panel->BtnReplay.Get()->GetGameObject()->GetTransform(); t; t = t->GetParent())
        path = t->GetGameObject()->GetName() + (path.empty() ? "" : "/" + path);
    auto script =
        km::InputScript::Parse(std::to_string(km::Time::FrameCount() + 1) + " tapbutton " + path + "\n");
    ASSERT_TRUE(script);
    km::InputScriptPlayer tapper(std::move(*script));
    tapper.SetButtonResolver(km::UiQuery::ButtonResolver());
    tapper.AttachToFrameLoop();
    ASSERT_TRUE(StepUntilTraced("battle load 1 0 True", 10));
    tapper.DetachFromFrameLoop();
    EXPECT_FALSE(overlay->GetGameObject()->IsActiveSelf());
    ASSERT_TRUE(StepUntilLoaded());
    Step(30);

    trace.clear();
    FailPanel::JumpToScene(1, false);
    ASSERT_TRUE(StepUntilLoaded());
    Step(180);
    std::vector<std::string> loads;
    for (const std::string& l : Trace())
        if (l.find(" battle load ") != std::string::npos) loads.push_back(l.substr(l.find(' ') + 1));
    EXPECT_EQ(loads, std::vector<std::string>{"battle load 1 0 False"});
    EXPECT_EQ(CarouselPlayer()->param().choosenFieldID, 1);
    EXPECT_EQ(LevelsMaker::instance()->selectIndex, 1);
    EXPECT_TRUE(FirstChild()->IsActiveSelf()) << "Replay left it hidden";
    EXPECT_TRUE(overlay->btnStart.Get()->IsInteractable());
}

}  // namespace
}  // namespace battletest
