#pragma once
// Input: the state the game reads in a frame. The frame loop's input phase hands it the frame's
// device input (BeginFrame); everything else only reads.
//
// - Touches: the device's list for this frame (engine/input/Touch.h), in touch-down order.
// - Pointer: follows one finger, the first to touch down while no finger was followed; button
//   0 is held from its Began frame until it ends. GetMouseButtonDown(0) is true in the frame the
//   button went down, GetMouseButtonUp(0) in the frame it came up (the finger's Ended frame).
//   The position stays where the finger was last. Other buttons are never held.
// - Keys: held from the frame of their press until the frame of their release; Down / Up are
//   true in those frames only. The back key is KeyCode::Back (= Escape).
// - Named buttons: a name bound to a key ("Cancel" = Escape, "Submit" = Return, "Jump" = Space
//   by default; the field props' "Fire1", "Fire2", "Fire3" = z, x, c); an unbound name is never
//   held.
// - Pointer axes: "Mouse X" and "Mouse Y" are the followed pointer's movement since the last
//   frame in screen pixels (x right, y up) times kPointerAxisScale (0.1); 0 in the frame it
//   went down and while nothing is followed. Any other axis name reads 0.
// - Sensors as settings: the acceleration vector (in g, (0, 0, -1) for a device lying face up)
//   and the gyroscope's enabled flag.
// Main thread only.

#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/InputFrame.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace km {

class Input {
public:
    static void BeginFrame(const InputFrame& frame);

    static int TouchCount();
    // The touch at `index`; out of range: one log line and a default touch.
    static Touch GetTouch(int index);
    static std::span<const Touch> Touches();

    static glm::vec2 MousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static bool GetKey(int key);
    static bool GetKeyDown(int key);
    static bool GetKeyUp(int key);

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);
    // Binds (or rebinds) a named button to a key; KeyCode::None unbinds it.
    static void BindButton(std::string_view name, int key);

    static constexpr float kPointerAxisScale = 0.1f;
    // "Mouse X" / "Mouse Y": the pointer's movement of this frame (see above); else 0.
    static float GetAxis(std::string_view name);

    static glm::vec3 Acceleration();
    static void SetAcceleration(const glm::vec3& g);
    static bool IsGyroEnabled();
    static void SetGyroEnabled(bool enabled);

    static void Reset();
};

}  // namespace km
