// The ragdoll stand-in: a start turns every bone dynamic and pushes the named part, then the fall
// ends at rest or at its cap with the last event, and the get-up (when enabled) follows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/RagdollBodyPart.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace km {
namespace {

class RagdollTest : public test::EngineTest {
protected:
    GameObject* figure = nullptr;
    Ragdoll* ragdoll = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        EngineTest::SetUp();
        Physics::SetGravity({0, 0, 0});
        figure = GameObject::Create("Figure");
        ragdoll = figure->AddComponent<Ragdoll>();
        for (int i = 0; i < 2; ++i) {
            GameObject* bone = GameObject::Create("Bone" + std::to_string(i));
            bone->GetTransform().SetParent(&figure->GetTransform(), false);
            bone->GetTransform().SetLocalPosition({0, 2.0f * i, 0});
            auto* body = bone->AddComponent<Rigidbody>();
            body->SetKinematic(true);
            bone->AddComponent<BoxCollider>();
            bone->AddComponent<RagdollBodyPart>()->index = i;
            ragdoll->bones.push_back(body->GetHandleAs<Rigidbody>());
        }
        ragdoll->onHit.Add([this] { events.push_back("hit"); });
        ragdoll->onLastEvent.Add([this] { events.push_back("last"); });
        ragdoll->onGetUpStart.Add(
            [this] { events.push_back(ragdoll->IsFullRagdoll() ? "getup (full)" : "getup"); });
    }
    Rigidbody* Bone(int i) { return ragdoll->Bone(i); }
};

TEST_F(RagdollTest, APushedPartMovesUntilTheCapAndStillBonesRestThenGetUp) {
    EXPECT_FALSE(ragdoll->IsFullRagdoll());
    ragdoll->maxFallTime = 1.0f;
    ASSERT_TRUE(ragdoll->Start({1}, {0, 0, 5}));
    EXPECT_EQ(events, std::vector<std::string>{"hit"});
    EXPECT_TRUE(ragdoll->IsFullRagdoll());
    EXPECT_FALSE(Bone(0)->IsKinematic());
    EXPECT_FALSE(ragdoll->Start({0}, {0, 0, 5}));  // already down
    FrameLoop::Step(10, 0.05);
    EXPECT_GT(Bone(1)->GetVelocity().z, 0.1f);
    EXPECT_EQ(glm::length(Bone(0)->GetVelocity()), 0.0f);
    FrameLoop::Step(9, 0.05);
    EXPECT_EQ(events.size(), 1u);  // never at rest: the cap ends it
    FrameLoop::Step(2, 0.05);
    EXPECT_EQ(events, (std::vector<std::string>{"hit", "last"}));
    EXPECT_TRUE(ragdoll->IsFullRagdoll());  // no get-up: it stays down
    FrameLoop::Step(40, 0.05);
    EXPECT_EQ(events.size(), 2u);

    // Another figure whose bones are not pushed rests after restTime and gets up.
    events.clear();
    ragdoll->SetEnabled(false);
    Ragdoll* still = GameObject::Create("Still")->AddComponent<Ragdoll>();
    still->bones = {ragdoll->bones[0]};
    still->getUpEnabled = true;
    still->onLastEvent.Add([this] { events.push_back("last"); });
    still->onGetUpStart.Add(
        [this, still] { events.push_back(still->IsFullRagdoll() ? "getup (full)" : "getup"); });
    Bone(0)->SetVelocity({0, 0, 0});
    ASSERT_TRUE(still->Start({7}, {0, 0, 5}));  // no such part: only a warning
    EXPECT_EQ(CountLog("no bone for body part 7", LogLevel::Warning), 1);
    FrameLoop::Step(9, 0.05);
    EXPECT_TRUE(events.empty());
    FrameLoop::Step(2, 0.05);
    EXPECT_EQ(events, (std::vector<std::string>{"last", "getup (full)"}));
    EXPECT_FALSE(still->IsFullRagdoll());
    EXPECT_TRUE(Bone(0)->IsKinematic());
}

TEST_F(RagdollTest, AFigureWithoutBonesDoesNotFall) {
    Ragdoll* none = GameObject::Create("NoBones")->AddComponent<Ragdoll>();
    EXPECT_FALSE(none->Start({0}, {0, 0, 1}));
    EXPECT_FALSE(none->IsFullRagdoll());
    EXPECT_EQ(none->Bone(0), nullptr);
}

}  // namespace
}  // namespace km
