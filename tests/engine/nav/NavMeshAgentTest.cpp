/*
 * Steps the frame loop by known amounts of time and checks where a NavMeshAgent has put its
 * object, how fast it moves and whether it still has a path. SetDestination starts a walk, and
 * each frame then covers speed times frame time. Without areas the walk is a straight line. With
 * the two areas of the second fixture it runs over one area, across the link and over the other,
 * and on the link the agent either crosses by itself or waits for CompleteOffMeshLink.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavArea.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/OffMeshLink.h"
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
        // Longer than any run here, the longest being 300 frames of 0.1 s, so no full fixed step
        // elapses during a test.
        Time::SetFixedDeltaTime(1000.0);
        obj = GameObject::Create("walker");
        agent = obj->AddComponent<NavMeshAgent>();
        // The distances below rest on this: 2 units a second is 0.2 units in a frame of 0.1 s.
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
    // The last unit needs only 5 of these 10 frames. The final move is cut to what is left, so the
    // exact comparison holds.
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
    // The cases share one agent, so "never sent" has to come first: it shows that filling in
    // destination does not start a walk without SetDestination.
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
    // The identity rotation, with w first. The walk goes along x, so an agent that turned its
    // object towards its direction would change it.
    obj->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    agent->SetDestination({4, 0, 0});
    agent->isStopped = true;
    FrameLoop::Step(3, 0.1);
    agent->isStopped = false;
    // Five frames of 0.2 units give 1.0; the three stopped frames are not made up for.
    FrameLoop::Step(5, 0.1);
    EXPECT_NEAR(Pos().x, 1.0f, 1e-4f);
    EXPECT_NEAR(agent->velocity().x, 2.0f, 1e-5f);
    EXPECT_EQ(obj->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0));
}

// Two areas: a floor at y 0 (x -10..10) and a ledge at y 4 over x 10..30, joined by one link
// from (8, 0, 0) on the floor to (12, 4, 0) on the ledge.
class NavAreasTest : public NavMeshAgentTest {
protected:
    OffMeshLink* link = nullptr;
    void SetUp() override {
        NavMeshAgentTest::SetUp();
        Area("floor", {0, 0, 0});
        Area("ledge", {20, 4, 0});
        GameObject* a = GameObject::Create("a");
        a->GetTransform().SetPosition({8, 0, 0});
        GameObject* b = GameObject::Create("b");
        b->GetTransform().SetPosition({12, 4, 0});
        link = GameObject::Create("Link01")->AddComponent<OffMeshLink>();
        link->startTransform = a->GetHandle();
        link->endTransform = b->GetHandle();
    }
    static void Area(const char* name, glm::vec3 at) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        // The size is the full width, centred on the object: 20 around x 0 gives -10..10, and 20
        // around x 20 gives 10..30.
        o->AddComponent<NavArea>()->size = {20, 20};
    }
};

TEST_F(NavAreasTest, CrossesALinkOnlyWhenTheOwnerCompletesIt) {
    agent->autoTraverseOffMeshLink = false;
    // The object is held this far above the surface, so its y is 0.5 on the floor and 4.5 on the
    // ledge, while the link's points stay at 0 and 4.
    agent->baseOffset = 0.5f;
    obj->GetTransform().SetPosition({0, 0.5f, 0});
    agent->SetDestination({20, 4, 0});
    // 8 to the link, 4 x sqrt(2) across it, 8 on the ledge.
    EXPECT_NEAR(agent->remainingDistance(), 16.0f + 4.0f * std::sqrt(2.0f), 1e-4f);
    FrameLoop::Step(50, 0.1);  // 10 units at 2 a second: stops at the link's near end
    EXPECT_EQ(Pos(), glm::vec3(8, 0.5f, 0));
    ASSERT_TRUE(agent->isOnOffMeshLink());
    const OffMeshLinkData d = agent->currentOffMeshLinkData();
    EXPECT_TRUE(d.valid);
    EXPECT_EQ(d.name, "Link01");
    EXPECT_EQ(d.endPos, glm::vec3(12, 4, 0));
    // On the link the distance counts from its far end: 20 - 12 = 8.
    EXPECT_NEAR(agent->remainingDistance(), 8.0f, 1e-4f);
    obj->GetTransform().SetPosition({10, 3, 0});  // the owner's own crossing, part way
    // While it waits, the agent leaves the position alone, so the owner can move the object over
    // several frames.
    FrameLoop::Step(5, 0.1);
    EXPECT_EQ(Pos(), glm::vec3(10, 3, 0));
    // Completing places the object at the far end plus baseOffset, wherever the owner had left it.
    agent->CompleteOffMeshLink();
    EXPECT_FALSE(agent->isOnOffMeshLink());
    EXPECT_FALSE(agent->currentOffMeshLinkData().valid);
    EXPECT_EQ(Pos(), glm::vec3(12, 4.5f, 0));
    FrameLoop::Step(50, 0.1);
    EXPECT_EQ(Pos(), glm::vec3(20, 4.5f, 0));
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0.0f);
}

TEST_F(NavAreasTest, CrossesBackwardsOnItsOwnAndStopsShortByItsStoppingDistance) {
    obj->GetTransform().SetPosition({20, 4, 0});
    agent->stoppingDistance = 1.0f;
    agent->SetDestination({0, 0, 0});
    FrameLoop::Step(41, 0.1);  // 8.2 units: just on the link, crossed from its end to its start
    ASSERT_TRUE(agent->isOnOffMeshLink());
    // Start and end follow the direction of travel, so the link's endTransform on the ledge is the
    // start here.
    EXPECT_EQ(agent->currentOffMeshLinkData().startPos, glm::vec3(12, 4, 0));
    EXPECT_EQ(agent->currentOffMeshLinkData().endPos, glm::vec3(8, 0, 0));
    // About 5.46 units of the link and 7 of the floor remain, some 63 frames. The walk ends at x
    // 1, one stoppingDistance before the destination.
    FrameLoop::Step(100, 0.1);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_NEAR(Pos().x, 1.0f, 1e-4f);
    EXPECT_EQ(Pos().y, 0.0f);
}

TEST_F(NavAreasTest, WalksStraightWhenTheDestinationLiesOnNoArea) {
    obj->GetTransform().SetPosition({0, 0, 0});
    agent->SetDestination({0, 0, 50});
    // The destination lies beyond the floor's edge at z 10, so no route over areas exists. The
    // direct line of 50 units takes 250 of the 300 frames.
    FrameLoop::Step(300, 0.1);
    EXPECT_EQ(Pos(), glm::vec3(0, 0, 50));
    EXPECT_FALSE(agent->isOnOffMeshLink());
}

}  // namespace
}  // namespace km
