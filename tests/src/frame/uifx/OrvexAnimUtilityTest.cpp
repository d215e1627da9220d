/*
 * Checks the helpers that play, pause, resume and reset clips on a player, including null players
 * and players without clips. Pausing stores the speeds of each player outside the player itself,
 * and resuming puts them back, so the calls on one player depend on their order. Time moves only
 * through FrameLoop::Step, so an expected position is steps times step length times speed. The two
 * clips of Target differ in length, which lets a returned length tell which clip was chosen.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "frame/util/TarvoUtils.h"
#include "support/EngineTest.h"

namespace {

km::ClipRef Clip(const char* name, float length) {
    return std::make_shared<km::AnimationClip>(name, length);
}

// A target with a default "Idle" clip and a "Hit" state.
km::ClipPlayer* Target(const char* name) {
    auto* player = km::GameObject::Create(name)->AddComponent<km::ClipPlayer>();
    // Turned off so that a clip runs only when a test plays it.
    player->SetPlayAutomatically(false);
    player->SetClip(Clip("Idle", 2.0f));
    player->AddClip(Clip("Hit", 1.0f));
    return player;
}

using OrvexAnimUtilityTest = km::test::EngineTest;

TEST_F(OrvexAnimUtilityTest, PauseAndResumeKeepEachPlayersOwnSpeeds) {
    km::ClipPlayer* a = Target("A");
    km::ClipPlayer* b = Target("B");
    OrvexAnimUtility::SafePlay(a, "Hit");
    OrvexAnimUtility::SafePlay(b, "Hit");
    OrvexAnimUtility::SetSpeed(a, "Hit", 0.5f);
    OrvexAnimUtility::SetSpeed(b, "Hit", 2.0f);
    // "Idle" is not the clip being played, but pause and resume have to cover its speed as well.
    OrvexAnimUtility::SetSpeed(b, "Idle", 3.0f);

    OrvexAnimUtility::SafePause(a);
    OrvexAnimUtility::SafePause(b);
    EXPECT_FLOAT_EQ(a->GetState("Hit")->Speed(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetState("Hit")->Speed(), 0.0f);
    EXPECT_FLOAT_EQ(b->GetState("Idle")->Speed(), 0.0f);

    // Paused, the clips stand still.
    km::FrameLoop::Step(6, 0.1);
    EXPECT_DOUBLE_EQ(a->GetState("Hit")->Time(), 0.0);

    OrvexAnimUtility::SafeResume(a);
    EXPECT_FLOAT_EQ(a->GetState("Hit")->Speed(), 0.5f);
    EXPECT_FLOAT_EQ(b->GetState("Hit")->Speed(), 0.0f);  // b stays paused
    km::FrameLoop::Step(4, 0.1);
    // Four steps of 0.1 s at speed 0.5 give 0.2. The six paused steps before the resume added
    // nothing.
    EXPECT_NEAR(a->GetState("Hit")->Time(), 0.2, 1e-6);

    // The remaining time of the last state resumed ("Hit" comes after "Idle").
    EXPECT_NEAR(OrvexAnimUtility::SafeResumeWithRemain(b), 1.0f, 1e-6f);
    // The 1.0 returned above is the length 1.0 minus the time 0, in clip time: the speed of 2.0
    // does not shorten it to 0.5.
    EXPECT_FLOAT_EQ(b->GetState("Hit")->Speed(), 2.0f);
    EXPECT_FLOAT_EQ(b->GetState("Idle")->Speed(), 3.0f);
    // Both players have been resumed by now, so a resume does not remove a player from the
    // remembered ones.
    EXPECT_EQ(OrvexAnimUtility::RememberedPlayerCount(), 2u);

    // A player never paused resumes nothing; a destroyed one is forgotten at the next pause.
    km::ClipPlayer* c = Target("C");
    OrvexAnimUtility::SetSpeed(c, "Hit", 4.0f);
    EXPECT_FLOAT_EQ(OrvexAnimUtility::SafeResumeWithRemain(c), 0.0f);
    EXPECT_FLOAT_EQ(c->GetState("Hit")->Speed(), 4.0f);
    km::GameObject::Destroy(a->GetGameObject());
    OrvexAnimUtility::SafePause(c);
    // Pausing c adds it and drops the destroyed a, which leaves b and c.
    EXPECT_EQ(OrvexAnimUtility::RememberedPlayerCount(), 2u);
}

TEST_F(OrvexAnimUtilityTest, ASecondPauseKeepsTheFirstSpeedsUntilTheResume) {
    km::ClipPlayer* a = Target("A");
    OrvexAnimUtility::SafePlay(a, "Hit");
    OrvexAnimUtility::SetSpeed(a, "Hit", 1.5f);
    OrvexAnimUtility::SafePause(a);
    // The speed is already 0 here. If this pause stored it, the resume would bring back 0 instead
    // of 1.5.
    OrvexAnimUtility::SafePause(a);
    OrvexAnimUtility::SafeResume(a);
    EXPECT_FLOAT_EQ(a->GetState("Hit")->Speed(), 1.5f);
    km::FrameLoop::Step(2, 0.1);
    // Two steps of 0.1 s at speed 1.5.
    EXPECT_NEAR(a->GetState("Hit")->Time(), 0.3, 1e-6);

    // After the resume a new pause takes the speeds of that moment, and a speed set while paused
    // is taken by the next pause.
    OrvexAnimUtility::SetSpeed(a, "Hit", 2.0f);
    OrvexAnimUtility::SafePause(a);
    // A speed other than 0 set during a pause counts as a new wish: the next pause stores 3.0 over
    // the 2.0 it held.
    OrvexAnimUtility::SetSpeed(a, "Hit", 3.0f);
    OrvexAnimUtility::SafePause(a);
    OrvexAnimUtility::SafeResume(a);
    EXPECT_FLOAT_EQ(a->GetState("Hit")->Speed(), 3.0f);
}

TEST_F(OrvexAnimUtilityTest, PlayFallsBackToTheDefaultClipAndAMissingPlayerIsNeutral) {
    km::ClipPlayer* a = Target("A");
    // The result is the length of the clip that was started: 1.0 for "Hit", and 2.0 below, where
    // the unknown "Dance" falls back to "Idle".
    EXPECT_FLOAT_EQ(OrvexAnimUtility::SafePlay(a, "Hit"), 1.0f);
    EXPECT_TRUE(a->IsPlaying("Hit"));
    EXPECT_FLOAT_EQ(OrvexAnimUtility::SafePlay(a, "Dance"), 2.0f);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    // The fallback replaces the running clip; the two do not play side by side.
    EXPECT_FALSE(a->IsPlaying("Hit"));
    EXPECT_EQ(OrvexAnimUtility::SafeFirst(a), "Idle");
    EXPECT_FLOAT_EQ(tarvo::Utils::GetAnimationLen(a->GetGameObject()), 2.0f);

    // With no clips there is no default to fall back on, so the length is 0 and the name is empty.
    auto* bare = km::GameObject::Create("Bare")->AddComponent<km::ClipPlayer>();
    EXPECT_FLOAT_EQ(OrvexAnimUtility::SafePlay(bare, "Hit"), 0.0f);
    EXPECT_EQ(OrvexAnimUtility::SafeFirst(bare), "");

    EXPECT_FLOAT_EQ(OrvexAnimUtility::SafePlay(nullptr, "Hit"), 0.0f);
    EXPECT_FLOAT_EQ(OrvexAnimUtility::SafeResumeWithRemain(nullptr), 0.0f);
    EXPECT_EQ(OrvexAnimUtility::SafeFirst(nullptr), "");
    OrvexAnimUtility::SafePause(nullptr);
    OrvexAnimUtility::ResetPlay(nullptr, "Hit");
    EXPECT_FLOAT_EQ(tarvo::Utils::GetAnimationLen(static_cast<km::GameObject*>(nullptr)), 0.0f);
}

TEST_F(OrvexAnimUtilityTest, ResetLeavesTheFirstPoseAndResetPlayPlaysFromTheStart) {
    km::ClipPlayer* a = Target("A");
    a->Play("Hit");
    km::FrameLoop::Step(3, 0.1);
    // The clip stands at 0.3 after three steps, so the 0.0 below shows that Reset rewinds as well
    // as stops.
    OrvexAnimUtility::Reset(a, "Hit");
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_DOUBLE_EQ(a->GetState("Hit")->Time(), 0.0);

    km::FrameLoop::Step(3, 0.1);
    OrvexAnimUtility::ResetPlay(a, "Hit");
    EXPECT_TRUE(a->IsPlaying("Hit"));
    // No step lies between ResetPlay and this check, so the time can be compared exactly.
    EXPECT_DOUBLE_EQ(a->GetState("Hit")->Time(), 0.0);
}

}  // namespace
