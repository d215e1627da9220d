#pragma once
// BoundClip: a clip's curves resolved against the object that plays it, so sampling does no
// path look-ups. Made by clip players and animators the first time they sample a clip (and
// again after Rebind); a path that names no object is skipped until the next bind.
//
// Sample(time, weight) writes the clip's values at a clip-local time (already wrapped into
// [0, length]). With weight 1 the values are set; with a smaller weight transforms move from their
// current values towards the clip's by that fraction (rotations by spherical interpolation),
// while active flags and component properties are written only when weight >= 0.5.
// No heap allocation while sampling.

#include <cstdint>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/Handle.h"

namespace km {

class GameObject;

class BoundClip {
public:
    void Bind(GameObject& root, const AnimationClip& clip);
    void Unbind();
    bool IsBound() const { return bound_; }
    void Sample(const AnimationClip& clip, float time, float weight);

private:
    struct Target {
        Handle<GameObject> object;
        int32_t position[3] = {-1, -1, -1};
        int32_t rotation[3] = {-1, -1, -1};
        int32_t scale[3] = {-1, -1, -1};
        int32_t active = -1;
        uint32_t firstFloat = 0;
        uint32_t floatCount = 0;
    };
    std::vector<Target> targets_;
    std::vector<int32_t> floatCurves_;  // clip curve indices, grouped per target
    std::vector<uint8_t> floatFailed_;  // per entry of floatCurves_
    bool bound_ = false;
};

}  // namespace km
