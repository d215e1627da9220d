// The scene's fruit collector: made once per scene, counting fruit deaths only against goals, and
// its listener gone with its object, so scene loads do not pile listeners up.
#include <gtest/gtest.h>

#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "modes/CollectFruit.h"
#include "src/frame/FrameFixture.h"
#include "targets/behaviours/ExplodingFruit.h"
#include "targets/model/TargetObject.h"

namespace {

constexpr const char* kTargetDead = "TARGET_DEAD";

class CollectFruitTest : public frametest::FrameTest {};

TEST_F(CollectFruitTest, OneCollectorPerSceneAndOneListenerAcrossLoads) {
    for (int load = 0; load < 3; ++load) {
        SCOPED_TRACE(load);
        if (load) km::SceneManager::LoadScene("Empty");
        CollectFruit* c = CollectFruit::instance();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(CollectFruit::instance(), c);
        EXPECT_EQ(c->GetGameObject()->GetName(), "GameObject") << "a new unnamed object";
        EXPECT_EQ(km::Messenger::ListenerCount(kTargetDead), 1u);
        EXPECT_TRUE(km::Messenger::IsPermanent(kTargetDead));
    }
    km::GameObject::DestroyImmediate(CollectFruit::instance()->GetGameObject());
    EXPECT_EQ(km::Messenger::ListenerCount(kTargetDead), 0u);
}

TEST_F(CollectFruitTest, FruitDeathsCountOnlyAgainstGoals) {
    km::GameObject* fruit = km::GameObject::Create("Fruit");
    TargetObject target;
    target.aniPlayer = fruit->AddComponent<ExplodingFruit>()->GetHandleAs<AnimationPlayer>();
    TargetObject plain;
    CollectFruit* c = CollectFruit::instance();
    for (const int goals : {0, 2}) {
        SCOPED_TRACE(goals);
        c->fruitGoals = goals;
        c->collected = 0;
        km::Messenger::Broadcast<TargetObject*, const ShootResult*>(kTargetDead, &target, nullptr);
        km::Messenger::Broadcast<TargetObject*, const ShootResult*>(kTargetDead, &plain, nullptr);
        EXPECT_EQ(c->collected, goals ? 1 : 0);
    }
}

}  // namespace
