// The stored best level of the level ends: raised by "BATTLE_END", kept through scene loads, and
// the interstitial gate read from it.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "services/ads/AdPerception.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

class AdPerceptionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Preferences::Instance().Open(TempDir());
        SceneManager::Register("Empty", [](Scene&) {});
        SceneManager::LoadScene("Empty");
    }
    static int Stored() { return Preferences::Instance().GetInt(AdPerception::kCurrMaxLevelKey, -1); }
    static void End(int32_t level) { Messenger::Broadcast<int32_t>(AdPerception::kBattleEnd, level); }
};

TEST_F(AdPerceptionTest, LevelEndsRaiseTheStoredLevelAcrossSceneLoads) {
    GameObject* global = GameObject::Create("Global");
    global->AddComponent<AdPerception>();
    SceneManager::KeepAcrossLoads(global);
    FrameLoop::Step(1, 1.0 / 60.0);
    EXPECT_FALSE(AdPerception::isOverNoAdLevel()) << "nothing stored";

    End(0);
    EXPECT_FALSE(AdPerception::isOverNoAdLevel()) << "level 0 is not above 0";
    End(3);
    EXPECT_EQ(Stored(), 3);
    EXPECT_TRUE(AdPerception::isOverNoAdLevel());
    End(2);
    EXPECT_EQ(Stored(), 3) << "a lower level leaves it";

    SceneManager::LoadScene("Empty");
    FrameLoop::Step(1, 1.0 / 60.0);
    End(7);
    EXPECT_EQ(Stored(), 7) << "the listener outlives the scene load";
    EXPECT_EQ(Messenger::ListenerCount(AdPerception::kBattleEnd), 1u);

    GameObject::Destroy(global);
    FrameLoop::Step(1, 1.0 / 60.0);
    End(9);
    EXPECT_EQ(Stored(), 7) << "a destroyed component no longer listens";
}

TEST_F(AdPerceptionTest, TheGateReadsAStoredValueWithoutTheComponent) {
    for (const auto& [stored, open] : {std::pair{-3, false}, std::pair{0, false}, std::pair{1, true}}) {
        Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, stored);
        EXPECT_EQ(AdPerception::isOverNoAdLevel(), open) << stored;
    }
}

}  // namespace
}  // namespace km::test
