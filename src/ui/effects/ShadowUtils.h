#pragma once
// ShadowUtils: fits an orthographic light camera around a box or around another camera's view
// volume. Both fits change only the light camera's transform and projection settings.
//
// SetLightCamera(box, light): the light is put at the box centre; the box's eight corners (as
// world points) are turned into the light's axes as directions (its rotation and scale apply,
// its translation does not). X and Y are the largest |x| and |y|; along z a corner above the
// running maximum raises it, otherwise one below the running minimum lowers it. A negative
// minimum moves the light back along its forward axis by |minimum| and the maximum becomes
// maximum - minimum. The light becomes orthographic with aspect X / Y, size Y, near 0 and far
// |maximum|.
// SetLightCamera(main, light): the main camera's near and far rectangles (from its field of
// view and aspect) in world space; the light is put half way between their centres and the eight
// corners, taken as points in the light's space, are fitted as above.
// Corners() is the list of the last fit (cleared by every fit). Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/render/Renderer.h"

namespace Assets::Script::Utils {

class ShadowUtils {
public:
    static void SetLightCamera(const km::Bounds& b, km::Camera& lightCamera);
    static void SetLightCamera(const km::Camera& mainCamera, km::Camera& lightCamera);
    static const std::vector<glm::vec4>& Corners();
};

}  // namespace Assets::Script::Utils
