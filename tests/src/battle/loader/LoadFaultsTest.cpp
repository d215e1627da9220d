// The loading road's faults: a part that never arrives, a part without a name, and battle
// requests made while a road runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "menu/LevelSelecter.h"
#include "src/battle/BattleFixture.h"
#include "ui/PrventMultipleCall.h"

namespace battletest {
namespace {

using SOM = StaticObjectManager;

class LoadFaultsTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (const char* name : {"Field_Harbor_02", "Field_Harbor_03"})
            AddTemplate(std::string("UnPack/") + name, std::string(R"({"name": ")") + name + R"("})");
    }
    static bool OverlayShown() {
        LevelSelecter* overlay = LevelSelecter::Current();
        return overlay && overlay->GetGameObject()->IsActiveSelf();
    }
    int TimeoutLines() const { return CountLog("did not arrive within 10 s", km::LogLevel::Error); }
};

// The arm template is missing: after 10 s of waiting the road ends with one line naming it, the
// curtain lifted and the carousel shown; once the template is back a load works.
TEST_F(LoadFaultsTest, APartThatNeverArrivesEndsTheLoadAfterTenSeconds) {
    RemoveResource("Prefabs/Arm/Arm_Rifle");
    ASSERT_FALSE(PrventMultipleCall::entry());  // the level entry that asked for the battle
    SOM::LoadBattleField(1, GameType::TargetPractice, true);
    Step(600);
    EXPECT_TRUE(SOM::IsLoading()) << "still waiting after 600 frames from the request";
    EXPECT_EQ(CountSeen("loading mute out"), 0);
    ASSERT_TRUE(StepUntilLoaded(120));
    ASSERT_EQ(TimeoutLines(), 1);
    EXPECT_EQ(CountLog("Prefabs/Arm/Arm_Rifle did not arrive", km::LogLevel::Error), 1);
    EXPECT_EQ(CountSeen("sready"), 0);
    EXPECT_EQ(CountSeen("loadpro 2.000000"), 1);
    EXPECT_EQ(listener->seen.back(), "loading mute out");
    EXPECT_EQ(CountSeen("loading mute out"), 1);
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(LevelSelecter::Current()->btnStart.Get()->interactable);
    EXPECT_EQ(PrventMultipleCall::status(), PrventMultipleCall::RunningStatus::NotEntry)
        << "level entry reopened";
    Step(700);
    EXPECT_EQ(TimeoutLines(), 1) << "nothing waits any more";

    std::filesystem::copy_file(
        std::filesystem::path(KM_INSTALLDATA_DIR) / "resources/Prefabs/Arm/Arm_Rifle.json",
        resources_ / "Prefabs/Arm/Arm_Rifle.json");
    km::Resources::ClearCache();
    listener->seen.clear();
    SOM::LoadBattleField(1, GameType::TargetPractice, true);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(TimeoutLines(), 1);
    EXPECT_EQ(CountSeen("sready"), 1);
    EXPECT_EQ(listener->seen.back(), "loading mute out");
    ASSERT_NE(SOM::goArm1().Get(), nullptr);
    EXPECT_EQ(SOM::goArm1().Get()->GetName(), "Arm_Rifle");
}

// A part or a field without a name, or a weapon without its rows, fails at once, without the 10 s
// wait.
TEST_F(LoadFaultsTest, AnEmptyNameOrAMissingRowFailsAtOnce) {
    struct Case {
        const char* what;
        void (*breakRow)(corvane::TableData&);
        const char* line;
    };
    const Case cases[] = {
        {"arm", [](corvane::TableData& t) { t.GetArmByID(1)->prefabName.clear(); }, "the Arm of this weapon"},
        {"crosshair", [](corvane::TableData& t) { t.GetWeaponByid(81)->crosshair.clear(); },
         "the Crosshair of this weapon"},
        {"field", [](corvane::TableData& t) { t.GetFieldShapeDataByID(1)->ResourceName.clear(); },
         "the level's field has no resource name"},
        {"arm row", [](corvane::TableData& t) { t.GetWeaponByid(81)->armID = 999; },
         "weapon 81 lacks its table rows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadTables();
        c.breakRow(Tables());
        SOM::goField().Reset();
        listener->seen.clear();
        ClearLog();
        SOM::LoadBattleField(1, GameType::TargetPractice, true);
        EXPECT_TRUE(StepUntilLoaded(90)) << "no 10 s wait";
        EXPECT_EQ(CountLog(c.line, km::LogLevel::Error), 1);
        EXPECT_EQ(listener->seen.back(), "loading mute out");
        EXPECT_EQ(CountSeen("sready"), 0);
    }
}

// A request during a road waits for it: the running road stops at its next wait without sending
// anything more, and the waiting one then runs alone.
TEST_F(LoadFaultsTest, ARequestDuringARoadWaitsAndTheRoadStopsAtItsNextWait) {
    SOM::LoadBattleField(2, GameType::TargetPractice, false);
    Step(5);
    SOM::LoadBattleField(1, GameType::TargetPractice, true);
    EXPECT_EQ(CountLog("LoadBattleField: level 1 waits for the battle load under way"), 1);
    EXPECT_EQ(Lines("battle"), (std::vector<std::string>{"battle load 2 0 False", "battle load 1 0 True"}));
    EXPECT_EQ(CountSeen("loading mute in"), 0) << "the replay's road has not started";
    Step();
    EXPECT_EQ(CountSeen("loading mute in"), 0);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(listener->seen.front(), "loading mute in") << "the first road sent nothing";
    EXPECT_EQ(CountSeen("loading mute out"), 1);
    EXPECT_EQ(CountSeen("sready"), 1);
    EXPECT_EQ(km::SceneManager::GetActiveScene()->GetName(), "Bake_Military");
    EXPECT_EQ(Lines("event"), (std::vector<std::string>{"event Blur", "event START"}))
        << "the first road stopped before it showed the carousel";
    EXPECT_EQ(km::GameObject::Find("UnPack/Field_Harbor_02"), nullptr);
}

// A newer request replaces a waiting one (one line each); a road stopped after its field arrived
// destroys that field when the caller has let go of it.
TEST_F(LoadFaultsTest, TheNewestRequestWinsAndAStoppedRoadCleansUp) {
    SOM::LoadBattleField(2, GameType::TargetPractice, false);
    for (int i = 0; i < 120 && !SOM::goField().Get(); ++i)
        Step();
    km::Handle<km::GameObject> first = SOM::goField();
    ASSERT_NE(first.Get(), nullptr);
    ASSERT_TRUE(SOM::IsLoading());
    // The caller moving to another level clears the held references first.
    for (km::Handle<km::GameObject>* h :
         {&SOM::goField(), &SOM::goBlankWeapon1(), &SOM::goArm1(), &SOM::goWeapon1(), &SOM::goCrossHair1()})
        h->Reset();
    SOM::LoadBattleField(1, GameType::TargetPractice, false);
    SOM::LoadBattleField(3, GameType::TargetPractice, false);
    EXPECT_EQ(CountLog("LoadBattleField: level 1 waits"), 1);
    EXPECT_EQ(CountLog("LoadBattleField: level 3 replaces the waiting level 1"), 1);
    ASSERT_TRUE(StepUntilLoaded());
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_EQ(SOM::goField().Get()->GetName(), "UnPack/Field_Harbor_03");
    EXPECT_EQ(km::SceneManager::GetActiveScene()->GetName(), "Empty") << "level 1 never loaded";
    EXPECT_EQ(CountSeen("sready"), 1);
    EXPECT_EQ(CountSeen("loading mute out"), 1);
    EXPECT_EQ(CountSeen("loadpro 2.000000"), 1);
}

}  // namespace
}  // namespace battletest
