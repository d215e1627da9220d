#include "targets/behaviours/TargetExplodEffect.h"

#include <array>
#include <string_view>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace {

// Clips of a figure that moves about: it plays no reactions.
constexpr std::array<std::string_view, 9> kMovingClips = {"Walk",       "turn",       "Right_shift",
                                                          "Left_shift", "jump",       "Front_somersault",
                                                          "Carry",      "Prone_dive", "Forklift"};

bool IsMovingClip(std::string_view name) {
    for (std::string_view m : kMovingClips)
        if (name == m) return true;
    return false;
}

}  // namespace

void TargetExplodEffect::SetTargetOverrideAnim(km::OverrideRef aoc, int32_t aType) {
    overrideControl = std::move(aoc);
    animType = static_cast<ObstacleAnimType>(aType);
    if (!overrideControl) return;
    if (km::Animator* animator = GetAnimator()) animator->SetController(overrideControl);
    for (const km::ClipRef& clip : overrideControl->GetClips()) {
        if (!clip || !IsMovingClip(clip->Name())) continue;
        canMergeAnim = false;
        if (clip->Name() == "Forklift") IsForkTruck = true;
        break;
    }
}

km::Animator* TargetExplodEffect::GetAnimator() {
    if (!anim.Get())
        if (km::Animator* found = GetGameObject()->GetComponentInChildren<km::Animator>(true))
            anim = found->GetHandleAs<km::Animator>();
    return anim.Get();
}

KM_COMPONENT(TargetExplodEffect, "TargetExplodEffect");
