#pragma once
// AnimatorOverrideController: a base controller with some of its clips replaced by others. An
// animator given an override runs the base's states, parameters and transitions with the
// replacement clips (their lengths, curves and events). GetClips() lists the effective clips in
// the base's clip order: the replacement where there is one, else the base's clip.
//
// JSON asset (content/resources/Animators/...; as a resource document it also carries
// "type": "override", engine/res/AnimAssets.h):
//   {"name": "Woman_2", "controller": "Animators/WomanBase",
//    "overrides": {"baseAction": "Prefabs/AnimationClips/Walk", "missAction": "..."}}
// "overrides" maps a base clip's name to a clip resource; the resolvers given to FromJson find
// the controller and the clips. An unknown base clip name or a clip the resolver lacks is an error.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"

namespace km {

using ControllerResolver = std::function<ControllerRef(std::string_view path)>;

class AnimatorOverrideController {
public:
    explicit AnimatorOverrideController(ControllerRef base = nullptr, std::string name = {})
        : base_(std::move(base)), name_(std::move(name)) {}

    const std::string& Name() const { return name_; }
    const ControllerRef& Base() const { return base_; }

    // Replaces the base clip named `originalClip` (null clears the override). False (one
    // warning) when the base has no clip of that name.
    bool SetOverride(std::string_view originalClip, ClipRef clip);
    ClipRef GetOverride(std::string_view originalClip) const;
    size_t OverrideCount() const { return overrides_.size(); }

    // The effective clips, in the base's clip order.
    std::vector<ClipRef> GetClips() const;

    static std::shared_ptr<AnimatorOverrideController> FromJson(const nlohmann::json& j,
                                                                std::string_view defaultName,
                                                                const ControllerResolver& controllers,
                                                                const ClipResolver& clips,
                                                                std::string_view source = {});

private:
    ControllerRef base_;
    std::string name_;
    std::vector<std::pair<std::string, ClipRef>> overrides_;
};

using OverrideRef = std::shared_ptr<const AnimatorOverrideController>;

}  // namespace km
