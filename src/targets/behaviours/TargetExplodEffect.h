#pragma once
// TargetExplodEffect: the behaviour of the animated character target (the protected figure among
// them). So far it keeps the base answers of AnimationPlayer (nothing handled, every reaction
// 0 s), so a template can carry it and a type test can find it, and it takes the figure's
// animation set at spawn.
//
// SetTargetOverrideAnim(aoc, aType) keeps both; with an override controller, the figure's
// animator runs it, and its clips are scanned in order: the first clip that moves the figure
// ("Walk", "turn", "Right_shift", "Left_shift", "jump", "Front_somersault", "Carry",
// "Prone_dive", "Forklift") ends the scan and switches the reactions off (canMergeAnim false);
// "Forklift" also marks a fork-lift truck. Without such a clip canMergeAnim keeps its value.
// The figure's animator is the first one in the figure's object tree (its own object first),
// found on first use; a figure without one keeps the set all the same.

#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

// How the figure's base animation runs.
enum class ObstacleAnimType : int32_t { Once = 0, Loop = 1, PingPong = 2 };

class TargetExplodEffect : public AnimationPlayer {
public:
    // The figure's animation set, given at spawn.
    km::OverrideRef overrideControl;
    km::Handle<km::Animator> anim;
    ObstacleAnimType animType = ObstacleAnimType::Once;
    // Reactions may play.
    bool canMergeAnim = true;
    // The animation set has a "Forklift" clip.
    bool IsForkTruck = false;

    void SetTargetOverrideAnim(km::OverrideRef aoc, int32_t aType);
    // `anim`, looked up the first time; null when the figure has no animator.
    km::Animator* GetAnimator();
};
