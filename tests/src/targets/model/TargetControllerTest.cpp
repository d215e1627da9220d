// The target controller: flag test, score lookup, the auto-destroy countdown and its rescaling.
#include "targets/model/TargetController.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "src/targets/TargetsFixture.h"
#include "targets/model/ColliderInfo.h"
#include "targets/model/MaterialType.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetData.h"

namespace targettest {
namespace {

using corvane::TargetController;
constexpr double kStep = 0.02;  // one frame of this length runs exactly one fixed step

// A check passes when every bit of the test value is also set in the flags. 13 (1101) holds both
// bits of 9 (1001), while 8 lacks the lowest one; 16 against 48 shows that one shared bit is not
// enough. A test value of 0 asks for nothing and passes for any flags.
TEST(TargetAttriExt, EveryTestedBitMustBeSet) {
    struct Case {
        int flags, test;
        bool result;
    };
    const Case cases[] = {
        {13, 9, true},  {8, 9, false},   {0, 0, true},    {255, 0, true},
        {48, 16, true}, {16, 48, false}, {112, 48, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetAttriExt::check(c.flags, c.test), c.result) << c.flags << " / " << c.test;
    EXPECT_TRUE(TargetAttriExt::check(5, TargetAttribs::IsPenetrative));
}

class TargetControllerTest : public TargetsTest {
protected:
    // Nothing here destroys the object, so a controller from an earlier loop pass or block still
    // receives later fixed steps. It has to be idle by then if its callbacks capture locals of
    // that pass.
    TargetController* MakeController() {
        return km::GameObject::Create("Target")->AddComponent<TargetController>();
    }
    // Idle is three fields together: the timer flag off, the countdown at the largest float and no
    // stored callback. The largest float is assigned rather than computed, so an exact comparison
    // works.
    bool Idle(const TargetController* c) const {
        return !c->destoryTimerEnable && c->_destoryCD == std::numeric_limits<float>::max() &&
               !c->_customCallback;
    }
};

TEST_F(TargetControllerTest, TheFirstEntryOfAColliderGivesItsScore) {
    km::GameObject* obj = km::GameObject::Create("Target");
    auto* a = obj->AddComponent<km::BoxCollider>();
    auto* b = obj->AddComponent<km::BoxCollider>();
    auto* unlisted = obj->AddComponent<km::BoxCollider>();
    auto* c = obj->AddComponent<TargetController>();
    // Collider a is listed twice on purpose: the lookup stops at its first entry, so 10 wins over
    // 99. A collider that is not listed, or a null one, scores 0 instead of failing.
    c->colliders = {{a->GetHandleAs<km::Collider>(), 10},
                    {b->GetHandleAs<km::Collider>(), 50},
                    {a->GetHandleAs<km::Collider>(), 99}};
    EXPECT_EQ(c->GetScore(a), 10);
    EXPECT_EQ(c->GetScore(b), 50);
    EXPECT_EQ(c->GetScore(unlisted), 0);
    EXPECT_EQ(c->GetScore(nullptr), 0);

    // The switch reaches the colliders through the score list, so a collider on the same object
    // that is not listed keeps its state.
    c->ActiveCollider(false);
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_TRUE(unlisted->IsEnabled());
    c->ActiveCollider(true);
    EXPECT_TRUE(a->IsEnabled());
}

TEST_F(TargetControllerTest, ACountdownOfZeroOrLessFiresOnceAtTheNextFixedStep) {
    for (float seconds : {0.0f, -1.0f}) {
        TargetController* c = MakeController();
        std::vector<std::string> calls;
        c->OnAutoDestory = [&] { calls.push_back("auto"); };
        // Both handlers write into one list, which makes their order testable: the callback given
        // here runs before OnAutoDestory. Zero and -1 behave alike, waiting for the next fixed
        // step.
        c->DestoryDelay(seconds, [&] { calls.push_back("callback"); });
        EXPECT_TRUE(calls.empty()) << "never inside DestoryDelay";
        km::FrameLoop::Step(1, kStep);
        EXPECT_EQ(calls, (std::vector<std::string>{"callback", "auto"})) << seconds;
        EXPECT_TRUE(Idle(c));
        // Ten more steps would fire again on each one if the spent countdown stayed at or below
        // zero with its timer on; the return to idle prevents that.
        km::FrameLoop::Step(10, kStep);
        EXPECT_EQ(calls.size(), 2u) << "once";
    }
}

TEST_F(TargetControllerTest, ACountdownRunsOnFixedStepsWhileEnabled) {
    TargetController* c = MakeController();
    int fired = 0;
    // Two steps of 0.02 take 0.05 down to 0.01, compared with a tolerance because the subtraction
    // is done in floats.
    c->DestoryDelay(0.05f, [&] { ++fired; });
    km::FrameLoop::Step(2, kStep);
    EXPECT_EQ(fired, 0);
    EXPECT_NEAR(c->_destoryCD, 0.01f, 1e-5f);
    c->destoryTimerEnable = false;  // held, as the round pause does
    // Five held steps are worth 0.1 s, far more than the 0.01 left, so a timer that ignored the
    // flag would fire here. Once the flag is back on, a single step takes the rest below zero.
    km::FrameLoop::Step(5, kStep);
    EXPECT_EQ(fired, 0);
    c->destoryTimerEnable = true;
    km::FrameLoop::Step(1, kStep);
    EXPECT_EQ(fired, 1);
}

TEST_F(TargetControllerTest, WhatTheCallbacksDoToTheCountdown) {
    // The callback clears OnAutoDestory (an already dead target's end): the handler is not called.
    {
        TargetController* c = MakeController();
        int handler = 0;
        c->OnAutoDestory = [&] { ++handler; };
        // The handler is looked up after the callback returns, so clearing it there takes effect
        // in the same firing. A copy taken before the callback would still be called.
        c->DestoryDelay(0, [c] { c->OnAutoDestory = nullptr; });
        km::FrameLoop::Step(1, kStep);
        EXPECT_EQ(handler, 0);
    }
    // A countdown armed again from inside the calls goes with them.
    {
        TargetController* c = MakeController();
        int armed = 0;
        // The reset to idle comes after the calls and wipes whatever they armed. The 60 steps
        // below cover 1.2 s, well past the 0.5 s asked for, so a surviving countdown would show.
        c->DestoryDelay(0, [&] { c->DestoryDelay(0.5f, [&] { ++armed; }); });
        km::FrameLoop::Step(1, kStep);
        EXPECT_TRUE(Idle(c));
        km::FrameLoop::Step(60, kStep);
        EXPECT_EQ(armed, 0);
    }
    // The callback destroys the target's object: the calls still end cleanly.
    {
        TargetController* c = MakeController();
        int handler = 0;
        c->OnAutoDestory = [&] { ++handler; };
        // The handler is still called once after the callback has requested destruction, so the
        // firing code goes on using the controller after Destroy. The second step checks that
        // nothing fires again.
        c->DestoryDelay(0, [c] { km::GameObject::Destroy(c->GetGameObject()); });
        km::FrameLoop::Step(2, kStep);
        EXPECT_EQ(handler, 1);
    }
}

TEST_F(TargetControllerTest, ASpeedChangeScalesOnlyTheAnimationPartOfWhatIsLeft) {
    struct Case {
        float ratio, full, delay, left, expected;
    };
    // The animation part is full minus delay, and only that part is divided by the ratio. With
    // full 5 and delay 1 it is 4: 3 left becomes 3 / 2 = 1.5, while 4.5 left keeps its 0.5 of
    // start delay unscaled. A ratio of 0.5 stretches 4 to 8.
    const Case cases[] = {
        {2, 5, 1, 3, 1.5f},     // inside the animation part
        {2, 5, 1, 4.5f, 2.5f},  // still inside the start delay: 4 / 2 + 0.5
        {0.5f, 5, 1, 4, 8},     // slower
        {2, 5, 0, 5, 2.5f},
    };
    for (const Case& c : cases) {
        TargetController* ctrl = MakeController();
        ctrl->DestoryDelay(c.left, nullptr);
        ctrl->OnSpeedChanged(c.ratio, c.full, c.delay);
        EXPECT_FLOAT_EQ(ctrl->_destoryCD, c.expected) << c.ratio << " " << c.left;
    }
    // A ratio that is zero, negative or not a number leaves the countdown untouched and logs one
    // error. NaN needs its own case because it compares false with everything, so a plain "less
    // than or equal to zero" test would let it through.
    for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        TargetController* ctrl = MakeController();
        ctrl->DestoryDelay(3, nullptr);
        ClearLog();
        ctrl->OnSpeedChanged(bad, 5, 1);
        EXPECT_EQ(ctrl->_destoryCD, 3.0f);
        EXPECT_EQ(CountLog("OnSpeedChanged", km::LogLevel::Error), 1) << bad;
    }
}

TEST_F(TargetControllerTest, TemplatesSetTheSettingsByName) {
    km::GameObject* obj = Make(R"({"type": "template", "root": {"name": "Drum", "components": [
        {"type": "TargetController", "fields": {"TcType": "OilDrum", "promptType": "ForbidAttack",
            "CameraFollow": false, "DelayMatchedTime": 1.5, "autoDestoryOnAnimEnd": true,
            "_isCrownTarget": true, "colliders": [{"collider": {"ref": "Lid"}, "score": 7}]}},
        {"type": "TargetData", "fields": {"targetDataID": 12, "openRigiBody": [30, 31]}},
        {"type": "MaterialType", "fields": {"TypeOfMaterial": "Glass"}}],
      "children": [{"name": "Lid", "components": [{"type": "BoxCollider"}, {"type": "ColliderInfo",
          "fields": {"mCollider": "Chest"}}]}]}})");
    ASSERT_NE(obj, nullptr);
    // Loading must log nothing at warning level or above, so a field or reference the loader
    // complains about fails the test even if the values below happen to match.
    for (const auto& line : LogLines())
        EXPECT_LT(line.level, km::LogLevel::Warning) << line.text;
    auto* c = obj->GetComponent<TargetController>();
    EXPECT_EQ(c->TcType, TargetController::ObstacleType::OilDrum);
    EXPECT_EQ(c->promptType, TargetController::TargetPromptType::ForbidAttack);
    EXPECT_FALSE(c->CameraFollow);
    EXPECT_EQ(c->DelayMatchedTime, 1.5f);
    EXPECT_TRUE(c->autoDestoryOnAnimEnd);
    EXPECT_TRUE(c->IsCrownTarget());
    EXPECT_TRUE(Idle(c)) << "the countdown starts idle";
    km::GameObject* lid = Child(obj, "Lid");
    // The score entry refers to a child that the template declares later, so references have to be
    // resolved once the whole tree exists.
    EXPECT_EQ(c->GetScore(lid->GetComponent<km::BoxCollider>()), 7);
    EXPECT_EQ(lid->GetComponent<ColliderInfo>()->mCollider, ZombieBeAttackContrl::ColliderTag::Chest);
    EXPECT_EQ(obj->GetComponent<MaterialType>()->TypeOfMaterial, MaterialType::MaterialTypeEnum::Glass);
    auto* data = obj->GetComponent<TargetData>();
    EXPECT_EQ(data->targetDataID, 12);
    EXPECT_EQ(data->openRigiBody, (std::vector<int32_t>{30, 31}));
    // The template does not set this field, so 1 is the default that must survive loading.
    EXPECT_EQ(data->TargetScoreAreaGroupID, 1);
}

}  // namespace
}  // namespace targettest
