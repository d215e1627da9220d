#pragma once
// TargetStateManager: a target behaviour that sends a navigation agent to a transform when it
// first runs (UpdateTargets: the agent's destination becomes that transform's current world
// position; nothing without an agent or a transform). It keeps the base answers of
// AnimationPlayer (nothing handled, every reaction 0 s). `animator` is kept and not read.

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "targets/behaviours/AnimationPlayer.h"

class TargetStateManager : public AnimationPlayer {
public:
    km::Handle<km::NavMeshAgent> navAgents;
    km::Handle<km::GameObject> targetTrans;
    km::Handle<km::Animator> animator;

    void UpdateTargets();
    void Start() override;
};
