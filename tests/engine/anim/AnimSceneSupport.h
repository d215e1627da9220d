/*
 * BuildAnimatedScene makes one clip and one controller and hands the same two to every object it
 * creates, so only the components are per object. TriggerPulse drives the animators from its
 * per-frame hook, and the controller's exit time brings them back without a second trigger.
 * Building only starts the playback; the caller then steps the frame loop.
 */
#pragma once
// A steady animated scene shared by the allocation test and the benchmark: `players` objects
// with a child moved, turned and scaled by a looping clip with events, and `animators` objects
// whose animator loops between two states through triggers and exit times.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/scene/GameObject.h"

namespace km::test {

inline std::shared_ptr<AnimationClip> BenchClip() {
    auto c = std::make_shared<AnimationClip>("spin", 1.0f, WrapMode::Loop);
    c->AddPositionCurve("Child", 0, Curve::Linear(0, 0, 1, 1));
    c->AddPositionCurve("Child", 1, Curve::EaseInOut(0, 0, 1, 2));
    c->AddRotationCurve("Child", 1, Curve::Linear(0, 0, 1, 360));
    c->AddScaleCurve("Child", 0, Curve::EaseInOut(0, 1, 1, 2));
    c->AddFloatCurve("", "CanvasGroup", "alpha", Curve::Linear(0, 0, 1, 1));
    c->AddEvent(0.25f, "OnQuarter", EventArg::Int(1));
    c->AddEvent(0.75f, "OnThreeQuarters", EventArg::String("SE_STAR"));
    return c;
}

// Go takes Idle to Run with a 0.05 s blend. Run needs no trigger to return: exit time 1.0 is the
// end of its 0.3 s clip, and a 0.1 s blend follows.
inline std::shared_ptr<AnimatorController> BenchController() {
    auto ctrl = std::make_shared<AnimatorController>();
    const int go = ctrl->AddParameter({"Go", AnimatorParameterType::Trigger});
    auto idleClip = std::make_shared<AnimationClip>("idle", 0.5f, WrapMode::Loop);
    idleClip->AddPositionCurve("", 1, Curve::Linear(0, 0, 0.5f, 1));
    idleClip->AddEvent(0.1f, "Tick");
    auto runClip = std::make_shared<AnimationClip>("run", 0.3f, WrapMode::Once);
    runClip->AddPositionCurve("", 1, Curve::Linear(0, 1, 0.3f, 0));
    const int idle = ctrl->AddState("Idle", idleClip, true);
    const int run = ctrl->AddState("Run", runClip, false);
    AnimatorTransition toRun;
    toRun.from = idle;
    toRun.to = run;
    toRun.conditions.push_back({go, ConditionMode::If, 0});
    toRun.duration = 0.05f;
    ctrl->AddTransition(toRun);
    AnimatorTransition back;
    back.from = run;
    back.to = idle;
    back.hasExitTime = true;
    back.exitTime = 1.0f;
    back.duration = 0.1f;
    ctrl->AddTransition(back);
    return ctrl;
}

// Sets the animator's trigger every 20 frames.
class TriggerPulse : public Component {
public:
    // Assigned by BuildAnimatedScene right after the component is added, before a frame can run
    // Update.
    Animator* animator = nullptr;
    int frame = 0;
    void Update() override {
        if (++frame % 20 == 0) animator->SetTrigger("Go");
    }
};

inline void BuildAnimatedScene(int players, int animators) {
    auto clip = BenchClip();
    for (int i = 0; i < players; ++i) {
        GameObject* root = GameObject::Create("Animated");
        GameObject* child = GameObject::Create("Child");
        child->GetTransform().SetParent(&root->GetTransform(), false);
        auto* p = root->AddComponent<ClipPlayer>();
        p->AddClip(clip);
        p->Play("spin");
        // Shifts each player by 10 ms so the clip's events spread over the frames: player 10
        // starts at 0.10 s, 0.15 s ahead of OnQuarter, and player 30 starts past it.
        p->GetState("spin")->SetTime(0.01 * i);
    }
    ControllerRef ctrl = BenchController();
    for (int i = 0; i < animators; ++i) {
        GameObject* o = GameObject::Create("Character");
        auto* a = o->AddComponent<Animator>();
        a->SetController(ctrl);
        auto* pulse = o->AddComponent<TriggerPulse>();
        pulse->animator = a;
        // Staggers the pulses: with i = 5 the first falls on the 15th update, with i = 19 on the
        // first. With 100 animators, five are triggered in each frame.
        pulse->frame = i;
    }
}

}  // namespace km::test
