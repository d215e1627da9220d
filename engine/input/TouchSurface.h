#pragma once
// TouchSurface: an emulated touch screen. Between two frames, fingers go down, move, lift or
// are cancelled; EndFrame then builds that frame's touch list (engine/input/Touch.h), fingers in
// the order they touched down.
//
// A finger lifted (or cancelled) in the frame it touched down is listed as Began in that frame
// and Ended (Cancelled) in the next: every touch is seen at least once before it ends. Moving a
// finger several times before a frame reports the last position. A finger id is free again from
// the frame after its Ended. Refused changes (down on a finger that is down, move / up / cancel
// of a finger that is not) return false and describe the fault in `error`.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Touch.h"

namespace km {

class TouchSurface {
public:
    bool Down(int finger, const glm::vec2& position, std::string* error = nullptr);
    bool Move(int finger, const glm::vec2& position, std::string* error = nullptr);
    bool Up(int finger, std::string* error = nullptr);
    bool Cancel(int finger, std::string* error = nullptr);
    // Down and not yet lifted or cancelled.
    bool IsDown(int finger) const;
    // Builds the touch list of the frame at time `now` (seconds).
    const std::vector<Touch>& EndFrame(double now);
    const std::vector<Touch>& Touches() const { return touches_; }
    void Clear();

private:
    enum class State { Fresh, Down, Lifting, Cancelling, Gone };
    struct Finger {
        int id = 0;
        State state = State::Fresh;
        bool upPending = false;
        bool cancelled = false;  // the pending end is a cancel
        glm::vec2 position{0.0f};
        glm::vec2 reported{0.0f};
        double lastChange = 0;
    };
    Finger* Find(int finger);
    const Finger* Find(int finger) const;

    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
};

}  // namespace km
