#pragma once
// TargetEventAnimClip: an event clip of a target, from a bundle the targets' manager caches.
// Nothing in play loads or reads one. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/AnimationClip.h"

class TargetManager;

class TargetEventAnimClip {
public:
    // The bundle folder of the clips.
    std::string Eff_Base = "TargetsEtc";

    // "handle#asset": the asset of the bundle "<Eff_Base>/<handle in lower case>" through the
    // manager's cache; null for an empty text (empty or "none"), without a manager, or when the
    // asset is not an animation clip.
    std::shared_ptr<const km::AnimationClip> load(TargetManager* targetMgr, std::string_view SpecOne);
};
