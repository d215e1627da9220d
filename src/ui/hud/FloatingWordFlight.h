#pragma once
// FloatingWordFlight: the flight the floating words share (currency words and combo words of
// ui/hud/FightFloatingWordContrl.h). The item is activated and plays its clip; phase 1, a value
// tween 0 -> 50 lasting the clip's length, keeps it at the canvas point of the followed world
// point on every update (so it stays over the point while the camera moves); phase 2, a linear
// value tween 0 -> 8 over 0.4 s, keeps its x at the point's canvas x and adds the tween's present
// value to its y on every update (it rises faster and faster), z unchanged; then `onEnd`.
// Both tweens belong to the item and end with it.
//
// Canvas point of a world point w: v = the viewport point of w through the camera; the local
// position ((v.x - 0.5) x width, (v.y - 0.5) x height, 0). Without a camera the item is not
// moved. Main thread only.

#include <functional>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

namespace km {
class ClipPlayer;
class GameObject;
}  // namespace km

class FloatingWordFlight {
public:
    static constexpr float kFollowTo = 50.0f;
    static constexpr float kRiseTo = 8.0f;
    static constexpr float kRiseSeconds = 0.4f;

    struct Mapping {
        km::Handle<km::Camera> camera;
        float width = 0.0f;
        float height = 0.0f;
        // False without a camera.
        bool CanvasPoint(const glm::vec3& world, glm::vec3& out) const;
    };

    // Starts the flight; returns the phase-1 tween.
    static km::TweenHandle Play(km::GameObject* item, km::ClipPlayer* clip, const char* clipName,
                                const Mapping& mapping, const glm::vec3& followed,
                                std::function<void()> onEnd);
};
