// The parts burst shared by the bursting behaviours, and the fruit, key pig and spread target
// built on it or beside it.
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "src/targets/behaviours/burst/BurstFixture.h"
#include "targets/behaviours/burst/ExplodSpreadEffect.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/behaviours/burst/ExplodingKeyPig.h"

namespace targettest {
namespace {

// Checks the shared burst of parts first by itself, with its draw ranges, forces and torques, and
// then the fruit, the key pig and the spread target. Shell builds an inactive target with named
// roots; adding a behaviour and switching the root on makes it find its pieces, and hit or death
// then sets them loose. Scripted draws fix the direction of each throw, and one step with a
// control piece turns the force into an expected velocity. Repeated calls are followed by another
// step, so that a second push would be seen.
class BurstingTargetsTest : public BurstTest {
protected:
    // An inactive fruit-like root: "Parts outer", "Parts inner" (inactive, pieces A and B) and
    // "Parts common" (piece C), each only when asked; a splash sound below the root.
    km::GameObject* Shell(bool outer, bool common) {
        km::GameObject* root = Node("Fruit");
        // The root is inactive so that the behaviour, added later by the test, wakes with its
        // children in place. The tests set no roots or sounds on it: it has to find them below
        // itself.
        root->SetActive(false);
        root->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        if (outer) Piece("Parts outer", root);
        km::GameObject* inner = Node("Parts inner", root);
        // The unit boxes stand at x = 1 and x = -1, which leaves a gap of 1 between them. Touching
        // boxes could push each other and spoil the measured velocities.
        Piece("A", inner, {1, 0, 0});
        Piece("B", inner, {-1, 0, 0});
        inner->SetActive(false);
        if (common) Piece("C", Node("Parts common", root));
        Node("Splash", root)
            ->AddComponent<km::AudioSource>()
            ->SetClip(std::make_shared<km::AudioClip>("splash", 1.0f));
        return root;
    }
};

TEST_F(BurstingTargetsTest, PartsBurstThrowsEveryPieceAlongItsDrawnDirection) {
    km::GameObject* ref = Node("Ref");
    // The tilt about a slanted axis keeps the reference's axes off the world's, so a mix-up of the
    // two frames would show in the velocities.
    ref->GetTransform().SetRotation(glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 0))));
    km::GameObject* root = Node("Root");
    km::GameObject* a = Piece("A", root, {2, 0, 0});
    km::GameObject* b = Piece("B", root, {-2, 0, 0});
    // One collider starts off, to show that SwitchOn really enables it.
    a->GetComponent<km::Collider>()->SetEnabled(false);
    const glm::vec3 axis = glm::normalize(glm::vec3(0, 1, 1));
    const glm::vec3 base(1, 2, 3);
    // The four values are used in pairs, up and then right for each piece: A gets 0.4 and -0.9, B
    // gets 0.8 and 0.5. Forward is not drawn and has the fixed weight 1.
    corvane::BurstParts(corvane::DirectChildren(&root->GetTransform()), ref->GetTransform(), axis, 50.0f,
                        base, corvane::PieceCollider::SwitchOn, Script({0.4f, -0.9f, 0.8f, 0.5f}));
    ASSERT_EQ(asked.size(), 4u);
    for (size_t i = 0; i < 4; i += 2) {
        // The up weight is drawn from a positive range, so pieces rise in the reference's frame,
        // while the right weight is spread evenly to both sides.
        EXPECT_EQ(asked[i], std::make_pair(0.4f, 0.8f));
        EXPECT_EQ(asked[i + 1], std::make_pair(-0.9f, 0.9f));
    }
    const Gain g = StepWithControl();
    const km::Transform& t = ref->GetTransform();
    const glm::vec3 dA = t.Forward() + 0.4f * t.Up() - 0.9f * t.Right();
    const glm::vec3 dB = t.Forward() + 0.8f * t.Up() + 0.5f * t.Right();
    // The base push (1, 2, 3) is added as it stands, in world axes and not multiplied by the
    // strength of 50.
    ExpectVec(Body(a)->GetVelocity(), (base + dA * 50.0f) * g.force);
    ExpectVec(Body(b)->GetVelocity(), (base + dB * 50.0f) * g.force);
    // The torque is the cross product of the given axis and the piece's direction, without the
    // strength, so a stronger burst does not spin the pieces faster.
    ExpectVec(Body(a)->GetAngularVelocity(), glm::cross(axis, dA) * g.torque);
    ExpectVec(Body(b)->GetAngularVelocity(), glm::cross(axis, dB) * g.torque);
    EXPECT_TRUE(a->GetComponent<km::Collider>()->IsEnabled()) << "the burst switches the collider on";
    // The body has to leave its kinematic state, since a kinematic body does not respond to
    // forces.
    EXPECT_FALSE(Body(a)->IsKinematic());
}

TEST_F(BurstingTargetsTest, FruitExplodesOnceWithOrWithoutItsOptionalRoots) {
    struct Case {
        bool outer, common;
        size_t pieces;
    };
    // A and B come from the inner root and C from the common root, which makes 3 pieces, or 2
    // without the common root. The outer root has a body too but is not counted, as it is hidden
    // by the explosion.
    for (const Case c : {Case{true, true, 3}, Case{false, false, 2}}) {
        SCOPED_TRACE(c.pieces);
        km::GameObject* root = Shell(c.outer, c.common);
        auto* fruit = root->AddComponent<ExplodingFruit>();
        root->SetActive(true);
        ASSERT_EQ(fruit->pieces.size(), c.pieces);
        km::AudioSource* splash = fruit->splashSounds.at(0).Get();
        // The first value goes to the splash sound, then three go to each piece: up, right and
        // torque. A gets 0.2, 0.5 and -5, B gets 0.5, -0.5 and 5, C gets 0.3, 0 and 1. With two
        // pieces the last three values stay unused.
        fruit->draw = Script({0.0f, 0.2f, 0.5f, -5.0f, 0.5f, -0.5f, 5.0f, 0.3f, 0.0f, 1.0f});
        EXPECT_EQ(fruit->hit(nullptr, nullptr, 2), 10.0f) << "the first hit explodes whatever life is left";
        EXPECT_TRUE(fruit->hasExploded);
        EXPECT_TRUE(splash->IsPlaying());
        EXPECT_TRUE(fruit->partsInnerRoot.Get()->IsActiveSelf());
        if (c.outer) {
            EXPECT_FALSE(fruit->partsOuterRoot.Get()->IsActiveSelf());
        }
        ASSERT_EQ(asked.size(), 1 + 3 * c.pieces) << "the splash sound, then three draws per piece";
        EXPECT_EQ(asked[1], std::make_pair(0.2f, 0.5f));
        EXPECT_EQ(asked[2], std::make_pair(-0.5f, 0.5f));
        EXPECT_EQ(asked[3], std::make_pair(-5.0f, 5.0f));
        const Gain g = StepWithControl();
        const km::Transform& own = root->GetTransform();
        km::Rigidbody* a = Body(fruit->pieces[0]->GetGameObject());
        const glm::vec3 vA = a->GetVelocity();
        // The fruit adds no fixed world push, unlike the key pig below. A is thrown along the
        // fruit's own axes with 300 forward, 60 up and 150 right.
        ExpectVec(vA, (own.Forward() + 0.2f * own.Up() + 0.5f * own.Right()) * 300.0f * g.force, 1e-2f);
        // The relative torque is along the own forward axis in the piece's frame.
        EXPECT_GT(glm::length(a->GetAngularVelocity()), 0.0f);

        // The first sound is stopped by hand, so that a second explosion could be heard.
        splash->Stop();
        EXPECT_EQ(fruit->hit(nullptr, nullptr, 1), 10.0f);
        EXPECT_EQ(fruit->death(nullptr, nullptr), 1.0f) << "death answers destoryTime";
        // A force given by the repeated hit or by death would take effect in this step and change
        // the velocity.
        km::FrameLoop::Step(1, 1.0 / 50.0);
        ExpectVec(a->GetVelocity(), vA, 1e-3f);
        EXPECT_FALSE(splash->IsPlaying()) << "a second hit plays no sound";
        km::GameObject::Destroy(root);
        // The frame finishes the destruction before the next round builds its own fruit.
        km::FrameLoop::Step(1, 1.0 / 50.0);
    }
}

TEST_F(BurstingTargetsTest, FruitFallsOnlyWithBodyAndCollidersAndPutsItsGoldPlaneAtTheOrigin) {
    for (const bool withColliders : {true, false}) {
        SCOPED_TRACE(withColliders);
        km::GameObject* root = Shell(true, true);
        km::GameObject* gold = Node("Gold", root);
        // All three coordinates are non-zero, so the check after activation shows that the plane
        // goes to the world origin and not just to height 0.
        gold->GetTransform().SetPosition({3, 4, 5});
        km::GameObject* extra = Piece("Extra", root);
        auto* fruit = root->AddComponent<ExplodingFruit>();
        fruit->goldCollison = gold->GetHandle();
        fruit->ExtraBody = Body(extra)->GetHandleAs<km::Rigidbody>();
        extra->GetComponent<km::Collider>()->SetEnabled(false);
        // In the second round the list stays empty although the body is set. FallDown must then
        // leave the body as it was: kinematic, without gravity and with its collider off.
        if (withColliders)
            fruit->ExtraCollider = {extra->GetComponent<km::Collider>()->GetHandleAs<km::Collider>()};
        root->SetActive(true);
        ExpectVec(gold->GetTransform().GetPosition(), glm::vec3(0.0f));
        fruit->FallDown();
        EXPECT_EQ(extra->GetComponent<km::Collider>()->IsEnabled(), withColliders);
        EXPECT_EQ(Body(extra)->IsKinematic(), !withColliders);
        EXPECT_EQ(Body(extra)->GetUseGravity(), withColliders);
        km::GameObject::Destroy(root);
    }
}

TEST_F(BurstingTargetsTest, KeyPigHitOnlyAnswersAndDeathBurstsOnce) {
    km::GameObject* root = Shell(true, false);
    auto* pig = root->AddComponent<ExplodingKeyPig>();
    root->SetActive(true);
    // A hit gives the same answer as a death but sets nothing loose: the piece is still kinematic
    // afterwards.
    EXPECT_EQ(pig->hit(nullptr, nullptr, 0), 10.0f);
    EXPECT_FALSE(pig->hasExploded);
    EXPECT_TRUE(Body(pig->pieces[0]->GetGameObject())->IsKinematic());
    // One value is drawn before the pieces, then two for each, up and right. A gets 0.4 and 0, B
    // gets 0.8 and 0.
    pig->draw = Script({0.0f, 0.4f, 0.0f, 0.8f, 0.0f});
    EXPECT_EQ(pig->death(nullptr, nullptr), 10.0f) << "no match: it bursts and drops nothing";
    EXPECT_TRUE(pig->hasExploded);
    const Gain g = StepWithControl();
    const km::Transform& own = root->GetTransform();
    km::Rigidbody* a = Body(pig->pieces[0]->GetGameObject());
    const glm::vec3 d = own.Forward() + 0.4f * own.Up();
    // A gets 300 along the world's z axis plus 300 forward and 120 up in the pig's own frame. The
    // root's yaw of 90 degrees keeps the two forward pushes apart.
    ExpectVec(a->GetVelocity(), (glm::vec3(0, 0, 300) + d * 300.0f) * g.force, 1e-2f);
    const glm::vec3 vA = a->GetVelocity();
    // The second death answers as before, and the step after it shows that no new push was given.
    EXPECT_EQ(pig->death(nullptr, nullptr), 10.0f);
    km::FrameLoop::Step(1, 1.0 / 50.0);
    ExpectVec(a->GetVelocity(), vA);
}

TEST_F(BurstingTargetsTest, SpreadTargetStopsItsClipsAndPushesTheFirstOfSeveralBodies) {
    for (const int bodies : {1, 2}) {
        SCOPED_TRACE(bodies);
        km::GameObject* root = Node("Spread");
        auto* clips = root->AddComponent<km::ClipPlayer>();
        // The clip loops, so it cannot end by itself: if it is found stopped later, the hit
        // stopped it.
        clips->AddClip(std::make_shared<km::AnimationClip>("Sway", 2.0f, km::WrapMode::Loop));
        clips->Play("Sway");
        km::GameObject* other = Node("Other", root);
        auto* otherClips = other->AddComponent<km::ClipPlayer>();
        otherClips->AddClip(std::make_shared<km::AnimationClip>("Spin", 2.0f, km::WrapMode::Loop));
        otherClips->Play("Spin");
        auto* spread = root->AddComponent<ExplodSpreadEffect>();
        // This list names just the child's player. The one on the root is not in it and has to be
        // stopped as well.
        spread->Anims = {otherClips->GetHandleAs<km::ClipPlayer>()};
        std::vector<km::GameObject*> parts;
        for (int i = 0; i < bodies; ++i) {
            // The boxes stand 3 apart, so they cannot touch and disturb each other, and their
            // colliders start off so that the hit has to enable them.
            parts.push_back(Piece(i ? "Second" : "First", root, {float(i) * 3, 0, 0}));
            parts.back()->GetComponent<km::Collider>()->SetEnabled(false);
            spread->ExtraBody.push_back(Body(parts.back())->GetHandleAs<km::Rigidbody>());
            spread->ExtraCollider.push_back(
                parts.back()->GetComponent<km::Collider>()->GetHandleAs<km::Collider>());
        }
        EXPECT_EQ(spread->hit(nullptr, nullptr, 0), 10.0f);
        for (km::GameObject* p : parts) {
            EXPECT_TRUE(p->GetComponent<km::Collider>()->IsEnabled());
            EXPECT_FALSE(Body(p)->IsKinematic());
            EXPECT_TRUE(Body(p)->GetUseGravity());
            // The hit has switched gravity on, and that has been checked. It goes off again so
            // that the step shows the push alone, without the fall.
            Body(p)->SetUseGravity(false);
        }
        km::FrameLoop::Step(1, 1.0 / 50.0);
        // With two bodies the first is pushed from 10 above it with a reach of 5, which does not
        // reach it: every body starts its fall at rest.
        for (km::GameObject* p : parts)
            ExpectVec(Body(p)->GetVelocity(), glm::vec3(0.0f));
        EXPECT_FALSE(clips->IsPlaying());
        EXPECT_FALSE(otherClips->IsPlaying());
        EXPECT_EQ(spread->death(nullptr, nullptr), 10.0f);
        km::GameObject::Destroy(root);
        km::FrameLoop::Step(1, 1.0 / 50.0);
    }
}

}  // namespace
}  // namespace targettest
