#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km {
namespace {

class NavMeshAgentTest : public test::EngineTest {
protected:
    GameObject* obj = nullptr;
    NavMeshAgent* agent = nullptr;
    void SetUp() override {
        EngineTest::SetUp();
        Time::SetFixedDeltaTime(1000.0);
        obj = GameObject::Create("walker");
        agent = obj->AddComponent<NavMeshAgent>();
        agent->speed = 2.0f;
    }
    glm::vec3 Pos() const { return obj->GetTransform().GetPosition(); }
};

TEST_F(NavMeshAgentTest, WalksStraightAtItsSpeedAndLandsOnTheDestination) {
    agent->SetDestination({0, 0, 3});
    FrameLoop::Step(10, 0.1);  // 1 s at 2 units a second
    EXPECT_NEAR(Pos().z, 2.0f, 1e-4f);
    EXPECT_NEAR(Pos().x, 0.0f, 1e-6f);
    EXPECT_NEAR(agent->velocity().z, 2.0f, 1e-5f);
    EXPECT_TRUE(agent->hasPath());
    FrameLoop::Step(10, 0.1);
    EXPECT_EQ(Pos(), glm::vec3(0, 0, 3));  // no overshoot
    EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_FALSE(agent->pathPending());
}

TEST_F(NavMeshAgentTest, StandsStillWhenStoppedUnsentOrWithoutSpeed) {
    struct Case {
        const char* name;
        bool send;
        bool stopped;
        float speed;
    } cases[] = {
        {"never sent", false, false, 2.0f},
        {"stopped", true, true, 2.0f},
        {"speed 0", true, false, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        obj->GetTransform().SetPosition({1, 0, 1});
        agent->destination = {5, 0, 5};  // as read from a document
        if (c.send) agent->SetDestination({5, 0, 5});
        agent->isStopped = c.stopped;
        agent->speed = c.speed;
        FrameLoop::Step(5, 0.1);
        EXPECT_EQ(Pos(), glm::vec3(1, 0, 1));
        EXPECT_EQ(agent->velocity(), glm::vec3(0.0f));
    }
}

TEST_F(NavMeshAgentTest, ResumesAfterUnstoppingAndNeverTurnsItsObject) {
    obj->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    agent->SetDestination({4, 0, 0});
    agent->isStopped = true;
    FrameLoop::Step(3, 0.1);
    agent->isStopped = false;
    FrameLoop::Step(5, 0.1);
    EXPECT_NEAR(Pos().x, 1.0f, 1e-4f);
    EXPECT_NEAR(agent->velocity().x, 2.0f, 1e-5f);
    EXPECT_EQ(obj->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
}  // namespace km
