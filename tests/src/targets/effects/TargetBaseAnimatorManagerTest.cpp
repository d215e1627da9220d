// The reset behaviour that target controllers carry: entering "Admission" or "HitBack" clears its
// bool, entering the machine (start and every reset) zeroes the hit count and both bools, and a
// controller without those parameters is left alone.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/loop/FrameLoop.h"
#include "src/targets/TargetsFixture.h"

namespace targettest {
namespace {

constexpr const char* kController = R"({
  "name": "Woman_Base",
  "behaviours": ["TargetBaseAnimatorManager"],
  "parameters": [
    {"name": "PlayAdmission", "type": "bool", "default": true}, {"name": "PlayHitBack", "type": "bool"},
    {"name": "HitCount", "type": "int", "default": 4}
  ],
  "states": [
    {"name": "baseAction", "length": 1.0, "loop": true},
    {"name": "Admission", "behaviours": ["TargetBaseAnimatorManager"]},
    {"name": "HitBack", "behaviours": ["TargetBaseAnimatorManager"]}
  ],
  "transitions": [
    {"from": "baseAction", "to": "Admission", "conditions": [{"parameter": "PlayAdmission", "mode": "if"}]},
    {"from": "any", "to": "HitBack", "conditions": [{"parameter": "PlayHitBack", "mode": "if"}],
     "canTransitionToSelf": false},
    {"from": "Admission", "to": "baseAction", "exitTime": 1.0},
    {"from": "HitBack", "to": "baseAction", "exitTime": 1.0}
  ]
})";

class TargetBaseAnimatorManagerTest : public TargetsTest {};

TEST_F(TargetBaseAnimatorManagerTest, EnteringTheMachineOrAStateClearsItsParameters) {
    km::GameObject* figure = km::GameObject::Create("Figure");
    auto* animator = figure->AddComponent<km::Animator>();
    animator->SetController(km::AnimatorController::FromJsonText(kController, "Woman_Base"));
    km::FrameLoop::Step(1, 0.1);  // the machine's enter cleared the defaults before any transition
    EXPECT_EQ(animator->GetInteger("HitCount"), 0);
    EXPECT_FALSE(animator->GetBool("PlayAdmission"));
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "baseAction");

    animator->SetBool("PlayAdmission", true);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "Admission");
    EXPECT_FALSE(animator->GetBool("PlayAdmission"));  // else it would play again at its end
    animator->SetBool("PlayHitBack", true);
    animator->SetInteger("HitCount", 2);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(animator->GetCurrentStateInfo().name, "HitBack");
    EXPECT_FALSE(animator->GetBool("PlayHitBack"));
    EXPECT_EQ(animator->GetInteger("HitCount"), 2);  // only the machine's enter zeroes it

    animator->SetBool("PlayHitBack", true);
    figure->SetActive(false);
    figure->SetActive(true);  // a reset enters the machine again
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(animator->GetInteger("HitCount"), 0);
    EXPECT_FALSE(animator->GetBool("PlayHitBack"));

    // The clown's controller has none of the parameters: nothing is written, nothing is logged.
    ClearLog();
    auto* clown = km::GameObject::Create("Clown")->AddComponent<km::Animator>();
    clown->SetController(km::AnimatorController::FromJsonText(
        R"({"behaviours": ["TargetBaseAnimatorManager"], "states": [{"name": "Admission",
            "behaviours": ["TargetBaseAnimatorManager"]}]})",
        "Clown"));
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(CountLog("Animator", km::LogLevel::Warning), 0);
}

}  // namespace
}  // namespace targettest
