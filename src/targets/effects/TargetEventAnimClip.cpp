/*
 * Turns a "handle#asset" text into an animation clip by asking the manager for the asset and
 * checking its type; only the handle is lowercased, the asset name keeps its case.
 */
#include "targets/effects/TargetEventAnimClip.h"

#include <algorithm>
#include <cctype>

#include "engine/res/AnimAssets.h"
#include "targets/manager/TargetManager.h"

std::shared_ptr<const km::AnimationClip> TargetEventAnimClip::load(TargetManager* targetMgr,
                                                                   std::string_view SpecOne) {
    if (SpecOne.empty() || SpecOne == "none" || !targetMgr) return nullptr;
    const size_t hash = SpecOne.find('#');
    // Without '#', hash is npos, so the whole text becomes the handle and the asset name stays
    // empty.
    std::string handle(SpecOne.substr(0, hash));
    const std::string asset(hash == std::string_view::npos ? std::string_view{} : SpecOne.substr(hash + 1));
    std::transform(handle.begin(), handle.end(), handle.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto clip =
        std::dynamic_pointer_cast<const km::ClipAsset>(targetMgr->loadAsset(Eff_Base + "/" + handle, asset));
    return clip ? clip->Clip() : nullptr;
}
