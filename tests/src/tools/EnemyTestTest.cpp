// The test enemy on its scene's navigation areas and link: the circuit with its hops, the link
// crossing on its own curve, and the animator states on the way.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "src/data/PlayerFixture.h"
#include "tools/EnemyTest/EnemyTest.h"

namespace {

// Loads the enemy's scene, steps the frame loop by hand and compares the enemy's public fields,
// its agent, its animator and the log with the expected course. SetUp plays the first frame and
// keeps three component pointers that the tests then read. StepUntil polls a condition between
// frames, so a test waits for an event instead of counting frames to it. Steps are a sixtieth of a
// second, except in the link crossing, which uses a coarser one.
constexpr double kDt = 1.0 / 60.0;

class EnemyTestTest : public corvane::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // A fixed step of 1000 s is far longer than the game time any test here runs through.
        km::Time::SetFixedDeltaTime(1000.0);
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
        km::SceneManager::LoadScene("EnemyTestScene");
        km::FrameLoop::Step(1, kDt);
        km::GameObject* go = km::GameObject::Find("Enemy");
        ASSERT_NE(go, nullptr);
        enemy = go->GetComponent<EnemyTest>();
        agent = go->GetComponent<km::NavMeshAgent>();
        animator = go->GetComponent<km::Animator>();
        // A fatal failure in SetUp makes gtest skip the test body, so the tests use the three
        // pointers unchecked.
        ASSERT_TRUE(enemy && agent && animator);
    }
    glm::vec3 Pos() const { return enemy->GetTransform().GetPosition(); }
    int State() const { return animator->GetInteger("StateIndex"); }
    // Steps until `done` holds, at most `seconds` of game time; false when it never held.
    template <class F>
    bool StepUntil(F done, double seconds) {
        // 1.5 s gives about 90 frames; `done` is asked before each step and once more after the
        // last, so a state reached on the final frame still counts.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            km::FrameLoop::Step(1, kDt);
        }
        return done();
    }

    EnemyTest* enemy = nullptr;
    km::NavMeshAgent* agent = nullptr;
    km::Animator* animator = nullptr;
};

TEST_F(EnemyTestTest, WalksTheCircuitAndStartsEachRoundWithAHop) {
    EXPECT_FALSE(agent->autoTraverseOffMeshLink);
    EXPECT_EQ(enemy->stepIndex, 0);
    EXPECT_FALSE(enemy->canJump) << "the first frame started the hop";
    ASSERT_TRUE(StepUntil([&] { return State() == 12; }, 1.5)) << "the hop's state after 1 s";
    ASSERT_TRUE(StepUntil([&] { return State() == 1; }, 1.5)) << "back to walking after 2 s";
    std::vector<int> reached;
    ASSERT_TRUE(StepUntil(
        [&] {
            // Keeps changes of the index, not frames: equal neighbours collapse, so the fifth
            // entry appears when the index wraps from 3 back to 0.
            if (reached.empty() || reached.back() != enemy->stepIndex) reached.push_back(enemy->stepIndex);
            return reached.size() == 5;
        },
        60.0));
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_TRUE(enemy->canJump || enemy->jumpDetla == 0.0f) << "a new hop is due";
    EXPECT_EQ(agent->destination, enemy->groundPos);
    EXPECT_EQ(CountLog("navmesh stop..................... navAgent.remainingDistance="), 4);
    EXPECT_EQ(CountLog("OffMeshLinkData link.name=Link01"), 2) << "up to the boxes and back down";
}

TEST_F(EnemyTestTest, CrossesTheLinkOnItsCurveAndFallsShortUntilCompleted) {
    ASSERT_TRUE(StepUntil([&] { return agent->isOnOffMeshLink(); }, 30.0));
    const glm::vec3 linkEnd = agent->currentOffMeshLinkData().endPos;
    constexpr double dt = 0.03;  // 0.8 s is no whole number of frames
    km::FrameLoop::Step(1, dt);
    EXPECT_EQ(CountLog("OffMeshLinkData link.name=Link01", km::LogLevel::Info), 1);
    EXPECT_EQ(State(), 12);
    EXPECT_EQ(enemy->endPos, linkEnd + glm::vec3(0, agent->baseOffset, 0));
    const glm::vec3 from = enemy->startPos;
    double crossing = dt;
    glm::vec3 last = Pos();
    while (agent->isOnOffMeshLink() && crossing < 2.0) {
        // Taken before the step, so after the loop it holds the place one frame before the link
        // was completed.
        last = Pos();
        km::FrameLoop::Step(1, dt);
        crossing += dt;
    }
    // 0.8 / 0.03 is about 26.7, so the crossing ends in its 27th frame, at 0.81 s, inside the two
    // bounds.
    EXPECT_GT(crossing, enemy->duration);
    EXPECT_LT(crossing, enemy->duration + dt);
    const glm::vec3 span = enemy->endPos - from;
    // The projection onto the straight line between the ends, as a fraction: 0 at the start, 1 at
    // the far end.
    EXPECT_LT(glm::dot(last - from, span) / glm::dot(span, span), 0.999f) << "the last blend falls short";
    EXPECT_EQ(Pos(), enemy->endPos) << "completing the link puts it on the far end";
    EXPECT_TRUE(enemy->init1);
    km::FrameLoop::Step(2, kDt);
    EXPECT_EQ(State(), 1);
}

TEST_F(EnemyTestTest, AnEmptyCurveNeverRaisesTheHop) {
    enemy->curve = km::Curve{};
    // Walking could change the height as well, so the agent is stopped for the 180 frames, 3 s.
    agent->isStopped = true;
    const float ground = Pos().y;
    float highest = ground;
    for (int i = 0; i < 180; ++i) {
        km::FrameLoop::Step(1, kDt);
        highest = std::max(highest, Pos().y);
    }
    EXPECT_EQ(highest, ground);
    EXPECT_GT(enemy->jumpDetla, 1.0f) << "the hop ran";
}

TEST_F(EnemyTestTest, NoHitReactionAndAFiveSecondDeathOnlyForAHit) {
    ShootResult sr;
    EXPECT_EQ(enemy->hit(&sr, nullptr, 3), 0.0f);
    EXPECT_EQ(enemy->death(&sr, nullptr), 5.0f);
    EXPECT_EQ(enemy->death(nullptr, nullptr), 0.0f);
}

}  // namespace
