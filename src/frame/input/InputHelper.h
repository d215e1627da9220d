#pragma once
// Static touch queries of the platform's touch input. Positions are pixels as (x, y, 0).

#include <vector>

#include <glm/glm.hpp>

namespace Qel::Util {

class InputHelper {
public:
    static bool IsPress();  // at least one touch
    static int touchCount();
    static glm::vec3 TouchPos();    // first touch; (0,0,0) without one
    static bool IsPressed();        // some touch in its Began frame
    static bool IsUped();           // some touch in its Ended frame
    static glm::vec3 TouchPos01();  // TouchPos divided by the screen size
    static glm::vec3 MousePos();
    static glm::vec3 MousePos01();
    static std::vector<glm::vec3> TouchPosArray();
    static glm::vec3 tilt();  // the acceleration sensor's vector
    // Seconds since the first touch's previous change; the frame time without a touch.
    static float TouchDeltaTime();
    // Frame time / TouchDeltaTime; 1 without a touch or when that is infinite or not a number.
    static float TouchDeltaRev();
    static bool IsPressedBackButton();  // the space key went down this frame
};

}  // namespace Qel::Util
