#pragma once
// One touch of one finger in one frame, as the device reports it.
//
// Phases: Began in the frame the finger touches down, then Moved (its position changed since
// the previous frame) or Stationary, then Ended in the frame it lifts (or Cancelled when the
// device gives it up). A touch is listed in its Ended / Cancelled frame and gone in the next.
// Positions are screen pixels, origin at the bottom-left corner, y up.

#include <cstdint>

#include <glm/glm.hpp>

namespace km {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    // Position change since the previous frame (0 in the Began frame).
    glm::vec2 deltaPosition{0.0f};
    // Seconds since the touch last changed (touched down or moved); 0 in the Began frame.
    float deltaTime = 0.0f;
};

}  // namespace km
