#pragma once
// Animation clips and controllers as resources: documents of type "clip", "controller" and
// "override" hold the animation module's JSON forms (engine/anim/AnimationClip.h,
// AnimatorController.h, AnimatorOverrideController.h) plus the "type" key. Fields of type
// ClipRef / ControllerRef take them by resource path (engine/content/EngineComponents.h). A
// controller's state "clip" names are looked up as resource paths first (beside the controller's
// folder, then from the root); a clip that is not found is made by the animation module from the
// state. An override's base controller and clips are found the same way (beside it, then from
// the root); one that is not found fails the document.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/res/Asset.h"

namespace km {

class ClipAsset : public Asset {
public:
    explicit ClipAsset(ClipRef clip) : Asset(clip->Name()), clip_(std::move(clip)) {}
    std::string_view Kind() const override { return "clip"; }
    const ClipRef& Clip() const { return clip_; }

private:
    ClipRef clip_;
};

class ControllerAsset : public Asset {
public:
    explicit ControllerAsset(ControllerRef c) : Asset(c->Name()), controller_(std::move(c)) {}
    std::string_view Kind() const override { return "controller"; }
    const ControllerRef& Controller() const { return controller_; }

private:
    ControllerRef controller_;
};

class OverrideControllerAsset : public Asset {
public:
    explicit OverrideControllerAsset(OverrideRef o) : Asset(o->Name()), override_(std::move(o)) {}
    std::string_view Kind() const override { return "override"; }
    const OverrideRef& Override() const { return override_; }

private:
    OverrideRef override_;
};

}  // namespace km
