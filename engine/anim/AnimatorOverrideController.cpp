/*
 * Keeps a list of replacement clips keyed by the names of the base controller's clips, and merges
 * the two on request. SetOverride edits the list, GetOverride searches it, and GetClips walks the
 * base's clips and swaps in what GetOverride finds. FromJson builds the whole object from a
 * document or returns null, so a caller gets no half-loaded result.
 */
#include "engine/anim/AnimatorOverrideController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace km {

// Without a base no name can match, so the call warns and returns false.
bool AnimatorOverrideController::SetOverride(std::string_view originalClip, ClipRef clip) {
    if (!base_ || base_->FindClip(originalClip) < 0) {
        Log::Warningf("override controller '{}': the base has no clip '{}'", name_, originalClip);
        return false;
    }
    for (size_t i = 0; i < overrides_.size(); ++i) {
        if (overrides_[i].first == originalClip) {
            // Clearing erases the entry instead of storing null, so OverrideCount() counts
            // replacements only.
            if (clip) {
                overrides_[i].second = std::move(clip);
            } else {
                overrides_.erase(overrides_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return true;
        }
    }
    // Clearing a clip that has no override changes nothing and still returns true.
    if (clip) overrides_.emplace_back(std::string(originalClip), std::move(clip));
    return true;
}

ClipRef AnimatorOverrideController::GetOverride(std::string_view originalClip) const {
    for (const auto& o : overrides_)
        if (o.first == originalClip) return o.second;
    return nullptr;
}

std::vector<ClipRef> AnimatorOverrideController::GetClips() const {
    std::vector<ClipRef> out;
    if (!base_) return out;
    out.reserve(base_->Clips().size());
    for (const ClipRef& c : base_->Clips()) {
        // Each result keeps its base index, so a state's clip index fits both lists: base clips
        // [Idle, Walk] with Walk replaced by Run give [Idle, Run].
        ClipRef o = GetOverride(c->Name());
        out.push_back(o ? o : c);
    }
    return out;
}

std::shared_ptr<AnimatorOverrideController> AnimatorOverrideController::FromJson(
    const nlohmann::json& j, std::string_view defaultName, const ControllerResolver& controllers,
    const ClipResolver& clips, std::string_view source) {
    auto fail = [&](std::string_view why) -> std::shared_ptr<AnimatorOverrideController> {
        Log::Errorf("override controller {}: {}", source.empty() ? defaultName : source, why);
        return nullptr;
    };
    if (!j.is_object()) return fail("not a JSON object");
    std::string name(defaultName);
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return fail("\"name\" is not a text");
        name = n->get<std::string>();
    }
    auto cj = j.find("controller");
    if (cj == j.end() || !cj->is_string()) return fail("\"controller\" must name the base controller");
    // Calling an empty std::function would throw, so a missing resolver counts as not found.
    ControllerRef base = controllers ? controllers(cj->get<std::string>()) : nullptr;
    if (!base) return fail("base controller \"" + cj->get<std::string>() + "\" not found");
    auto oc = std::make_shared<AnimatorOverrideController>(base, name);
    if (auto os = j.find("overrides"); os != j.end()) {
        if (!os->is_object()) return fail("\"overrides\" must map clip names to clip resources");
        for (auto it = os->begin(); it != os->end(); ++it) {
            if (!it.value().is_string()) return fail("override of \"" + it.key() + "\" is not a text");
            if (base->FindClip(it.key()) < 0) return fail("the base has no clip \"" + it.key() + "\"");
            ClipRef clip = clips ? clips(it.value().get<std::string>()) : nullptr;
            if (!clip) return fail("clip \"" + it.value().get<std::string>() + "\" not found");
            // Appending directly is enough here: the name was checked above, and a parsed JSON
            // object holds each key once.
            oc->overrides_.emplace_back(it.key(), std::move(clip));
        }
    }
    return oc;
}

}  // namespace km
