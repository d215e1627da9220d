// Level 5 of the built content, a fruit level (two pumpkins of its three rings), played through
// the loading road with injected shots and the score set by hand as each shot lands: the pumpkin
// slot counts down 1.1 s after each kill and ticks after the second, and "GET_CROWN" comes once,
// from the match, only after the third shot brings the gold score.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/match/ShootMediator.h"
#include "battle/root/LevelHelper.h"
#include "battle/view/ShootView.h"
#include "engine/events/Messenger.h"
#include "engine/ui/Text.h"
#include "frame/mvc/MediatorPlug.h"
#include "frame/mvc/OrvexFacade.h"
#include "shooting/shooter/Shooter.h"
#include "src/ui/hud/HudFixture.h"
#include "tools/ShotInjector.h"

namespace hudtest {
namespace {

class FruitLevelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        MediatorPlug::Register<ShootMediator>(MediatorEnum::Shoot, ShootMediator::NAME);
        crowns_ = km::Subscription(km::Messenger::AddListener("GET_CROWN", [this] { ++crowns; }));
    }
    ShootMediator* Load(int level) {
        Play(level);
        StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, true);
        EXPECT_TRUE(StepUntilLoaded());
        Step(66);
        return dynamic_cast<ShootMediator*>(
            OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
    }
    static km::GameObject* InHud(const std::string& path) {
        km::Transform* t = LevelHelper::shootRootPanelCompared().Get()->GetTransform().Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    static std::string Pumpkins() {
        if (InHud("Top/FruitBar/Fruit0/Complete")->IsActiveSelf()) return "tick";
        return InHud("Top/FruitBar/Fruit0/LeftNum")->GetComponent<km::Text>()->GetText();
    }

    int crowns = 0;
    km::Subscription crowns_;
};

TEST_F(FruitLevelTest, TwoPumpkinsCountDownAndTheThirdShotBringsTheCrown) {
    ShootMediator* m = Load(5);
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(InHud("Top/FruitBar/Fruit0")->IsActiveSelf());
    EXPECT_FALSE(InHud("Top/FruitBar/Fruit1")->IsActiveSelf()) << "one goal, one slot";
    EXPECT_EQ(Pumpkins(), "2");
    Shooter& shooter = *m->baseView.Get()->shooter.Get();
    const struct {
        int target;
        const char* before;
        const char* after;
        int crowns;
    } shots[] = {{501, "2", "1", 0}, {502, "1", "tick", 0}, {503, "tick", "tick", 1}};
    for (const auto& s : shots) {
        SCOPED_TRACE(s.target);
        ASSERT_NE(ShotInjector::Fire(shooter, {{s.target, "ring10"}}), nullptr);
        Step(static_cast<int>(std::lround(0.3 * 60)) + 60);  // the kill, then a second
        EXPECT_EQ(Pumpkins(), s.before);
        Step(12);  // 1.1 s after the kill
        EXPECT_EQ(Pumpkins(), s.after);
        Step(60);
        EXPECT_EQ(crowns, s.crowns) << "the score bar sends none on a fruit level";
    }
    const auto sounds = Lines("sound");
    EXPECT_EQ(
        std::count_if(sounds.begin(), sounds.end(),
                      [](const std::string& l) { return l.starts_with("sound SE_SETRESULT_TROPHY_APPEAR"); }),
        1);
    EXPECT_TRUE(InHud("Top/FruitBar/CrownAnim")->IsActiveSelf());
}

}  // namespace
}  // namespace hudtest
