// The key counter of the shoot-root panel, its canvas on a scripted "UICamera": the slots lit
// at once for the keys held, the key popping at the hit point's HUD position and following it
// while the camera turns, the flight's sounds and the target slot lit at the end; no flight with
// every slot taken; nothing once the counter is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/player/Player.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/Math.h"
#include "engine/ui/Canvas.h"
#include "src/ui/hud/HudFixture.h"
#include "ui/hud/LevelKeyInfo.h"

namespace hudtest {
namespace {

constexpr double kDt = 1.0 / 60;

class LevelKeyTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        km::GameObject* cam = km::GameObject::Create("UICamera");
        camera = cam->AddComponent<km::Camera>();
        Fresh();
    }
    void Fresh() {
        km::GameObject* panel = Panel();
        panel->GetComponent<km::Canvas>()->worldCamera = camera->GetHandleAs<km::Camera>();
        Step(1);
        keys = Find("LevelKey")->GetComponent<LevelKeyInfo>();
    }
    std::string Lit() const {
        std::string out;
        for (int i = 0; i < 3; ++i)
            out += Find("LevelKey/Key" + std::to_string(i))->IsActiveSelf() ? '1' : '0';
        return out;
    }
    // The key, made under the view (the panel's root), shown or not.
    km::GameObject* Key() const { return Find("Key(Clone)"); }

    km::Camera* camera = nullptr;
    LevelKeyInfo* keys = nullptr;
};

TEST_F(LevelKeyTest, ADroppedKeyLightsTheHeldOnesThenFliesIntoTheNextSlot) {
    struct Case {
        int held;
        const char* litAtOnce;
        const char* litAtEnd;
        bool flies;
    };
    const glm::vec3 hit{3.0f, 1.0f, 40.0f};
    for (const Case c :
         {Case{0, "000", "100", true}, Case{2, "110", "111", true}, Case{3, "000", "000", false}}) {
        SCOPED_TRACE(c.held);
        camera->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
        Fresh();
        corvane::Player::instance().SetKeys(c.held);
        trace.clear();
        keys->OnFallKey(hit);
        EXPECT_EQ(Lit(), std::string(c.litAtOnce));
        EXPECT_TRUE(keys->mAni.Get()->IsPlaying(LevelKeyInfo::kPointClip));
        StepFor(1.9, kDt);
        EXPECT_EQ(Key(), nullptr);
        StepFor(0.2, kDt);
        ASSERT_NE(Key(), nullptr);
        if (!c.flies) {
            EXPECT_FALSE(Key()->IsActiveSelf());
            StepFor(4.0, kDt);
            EXPECT_FALSE(Key()->IsActiveSelf()) << "it stays hidden";
            EXPECT_EQ(Lit(), "000");
            EXPECT_TRUE(Sounds().empty());
            continue;
        }
        EXPECT_TRUE(Key()->IsActiveSelf());
        EXPECT_EQ(Sounds(), std::vector<std::string>{"sound SE_OPEN_BOX"});
        EXPECT_TRUE(Key()->GetComponent<km::ClipPlayer>()->IsPlaying(LevelKeyInfo::kBeginClip));
        // Popping: at the hit point's HUD position, following it while the camera turns.
        const glm::vec3 before = Key()->GetTransform().GetLocalPosition();
        EXPECT_NEAR(glm::distance(before, keys->ScreenPoint(hit)), 0.0f, 1e-3f);
        camera->GetTransform().SetRotation(km::math::Euler(0, 5, 0));
        StepFor(0.3, kDt);
        const glm::vec3 turned = Key()->GetTransform().GetLocalPosition();
        EXPECT_LT(turned.x, before.x - 10.0f);
        EXPECT_NEAR(glm::distance(turned, keys->ScreenPoint(hit)), 0.0f, 1e-3f);
        StepFor(0.5, kDt);  // 2.9 s
        EXPECT_EQ(Sounds().size(), 1u);
        StepFor(0.2, kDt);  // 3.1 s: the flight
        EXPECT_EQ(Sounds().back(), "sound UI_STAGE_INFO");
        StepFor(0.3, kDt);  // 3.4 s
        EXPECT_EQ(Sounds().size(), 2u);
        StepFor(0.2, kDt);  // 3.6 s: landed
        EXPECT_EQ(Sounds().back(), "sound SE_GETCURRENCY");
        km::GameObject* slot = Find("LevelKey/Key" + std::to_string(c.held));
        EXPECT_NEAR(glm::distance(Key()->GetTransform().GetPosition(), slot->GetTransform().GetPosition()),
                    0.0f, 1e-3f);
        EXPECT_TRUE(Key()->GetComponent<km::ClipPlayer>()->IsPlaying(LevelKeyInfo::kFinishClip));
        StepFor(1.1, kDt);  // 4.7 s
        EXPECT_EQ(Lit(), std::string(c.litAtOnce));
        StepFor(0.2, kDt);  // 4.9 s: the finish clip + 1 s
        EXPECT_EQ(Lit(), std::string(c.litAtEnd));
        EXPECT_FALSE(Key()->IsActiveSelf());
        EXPECT_TRUE(keys->mAni.Get()->IsPlaying(LevelKeyInfo::kPointDisappearClip));
        EXPECT_EQ(Sounds().size(), 3u);
    }
}

TEST_F(LevelKeyTest, ACounterGoneBeforeTheKeyDropsOrWhileItFliesRunsNothingMore) {
    for (const double goneAt : {1.0, 2.5, 3.2}) {
        SCOPED_TRACE(goneAt);
        Fresh();
        corvane::Player::instance().SetKeys(0);
        trace.clear();
        keys->OnFallKey({0, 0, 40});
        StepFor(goneAt, kDt);
        const size_t sounds = Sounds().size();
        km::GameObject::Destroy(keys->GetGameObject());
        StepFor(4.0, kDt);
        EXPECT_EQ(Sounds().size(), sounds);
        if (goneAt < 2.0) {
            EXPECT_EQ(Key(), nullptr) << "no key is made";
        }
    }
}

}  // namespace
}  // namespace hudtest
