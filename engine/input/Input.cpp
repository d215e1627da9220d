/*
 * Folds one frame's device input into a state that the query methods read until the next frame.
 * BeginFrame compares the new events with what was held before, which yields the down and up edges
 * for keys and for a pointer that follows one finger. Named buttons are looked up as keys at the
 * time of the query, so they hold no state of their own. BeginFrame has to run once per frame,
 * since a second call would clear that frame's key edges.
 */
#include "engine/input/Input.h"

#include <bitset>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

struct Binding {
    std::string name;
    int key = KeyCode::None;
};

struct State {
    std::vector<Touch> touches;
    // One bit more than MaxCode, so that MaxCode itself is a usable index.
    std::bitset<KeyCode::MaxCode + 1> held, down, up;
    // -1 means that no finger is followed.
    int pointerFinger = -1;
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    glm::vec2 pointer{0.0f};
    glm::vec2 pointerDelta{0.0f};
    std::vector<Binding> buttons{{"Cancel", KeyCode::Escape},
                                 {"Submit", KeyCode::Return},
                                 {"Jump", KeyCode::Space},
                                 {"Fire1", 'z'},
                                 {"Fire2", 'x'},
                                 {"Fire3", 'c'}};
    glm::vec3 acceleration{0.0f, 0.0f, -1.0f};
    bool gyro = false;
};

State& S() {
    static Resettable<State> state("km.input.state", ResetLayer::Systems);
    return *state;
}

// Guards the bitsets, whose operator[] does no range check.
bool ValidKey(int key) {
    return key > 0 && key <= KeyCode::MaxCode;
}

// Exact, case-sensitive match; an unknown name gives KeyCode::None.
int KeyOf(std::string_view name) {
    for (const Binding& b : S().buttons)
        if (b.name == name) return b.key;
    return KeyCode::None;
}

}  // namespace

void Input::BeginFrame(const InputFrame& frame) {
    auto& s = S();
    s.touches.assign(frame.touches.begin(), frame.touches.end());

    s.down.reset();
    s.up.reset();
    for (const KeyEvent& e : frame.keys) {
        if (!ValidKey(e.key)) continue;
        // Only changes count, so a repeated press of a held key gives no new down edge. A press
        // and release within one frame set both down and up and leave the key not held.
        if (e.down && !s.held[e.key]) {
            s.held[e.key] = true;
            s.down[e.key] = true;
        } else if (!e.down && s.held[e.key]) {
            s.held[e.key] = false;
            s.up[e.key] = true;
        }
    }

    const bool wasHeld = s.pointerHeld;
    const glm::vec2 lastPointer = s.pointer;
    // Only a Began touch can be picked, so a second finger already resting on the screen doesn't
    // take over when the followed one lifts.
    if (s.pointerFinger < 0) {
        for (const Touch& t : s.touches) {
            if (t.phase == TouchPhase::Began) {
                s.pointerFinger = t.fingerId;
                break;
            }
        }
    }
    // Stays false when the followed finger is missing from the list, which therefore counts as a
    // release at its last position.
    s.pointerHeld = false;
    if (s.pointerFinger >= 0) {
        const Touch* followed = nullptr;
        for (const Touch& t : s.touches)
            if (t.fingerId == s.pointerFinger) followed = &t;
        if (followed) {
            s.pointer = followed->position;
            s.pointerHeld = followed->phase != TouchPhase::Ended && followed->phase != TouchPhase::Cancelled;
        }
        if (!s.pointerHeld) s.pointerFinger = -1;
    }
    // The press frame gives 0, because the old position belongs to an earlier touch and would show
    // as a jump. The release frame still counts its last movement. Going from x 100 to 130 gives
    // 30, which "Mouse X" reports as 3.
    s.pointerDelta = wasHeld ? s.pointer - lastPointer : glm::vec2(0.0f);
    s.pointerDown = s.pointerHeld && !wasHeld;
    s.pointerUp = !s.pointerHeld && wasHeld;
}

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    auto& s = S();
    if (index < 0 || index >= static_cast<int>(s.touches.size())) {
        Log::Errorf("Input: touch index {} out of range ({} touches)", index, s.touches.size());
        return Touch{};
    }
    return s.touches[static_cast<size_t>(index)];
}

// The view refers to the stored list and must not be kept past the next BeginFrame.
std::span<const Touch> Input::Touches() {
    return S().touches;
}

glm::vec2 Input::MousePosition() {
    return S().pointer;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().pointerHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pointerDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().pointerUp;
}

bool Input::GetKey(int key) {
    return ValidKey(key) && S().held[key];
}
bool Input::GetKeyDown(int key) {
    return ValidKey(key) && S().down[key];
}
bool Input::GetKeyUp(int key) {
    return ValidKey(key) && S().up[key];
}

bool Input::GetButton(std::string_view name) {
    return GetKey(KeyOf(name));
}
bool Input::GetButtonDown(std::string_view name) {
    return GetKeyDown(KeyOf(name));
}
bool Input::GetButtonUp(std::string_view name) {
    return GetKeyUp(KeyOf(name));
}

// Rebinding takes effect at once: if the new key is already held, the button reads as held with no
// down edge.
void Input::BindButton(std::string_view name, int key) {
    auto& buttons = S().buttons;
    for (Binding& b : buttons) {
        if (b.name == name) {
            b.key = key;
            return;
        }
    }
    buttons.push_back(Binding{std::string(name), key});
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return S().pointerDelta.x * kPointerAxisScale;
    if (name == "Mouse Y") return S().pointerDelta.y * kPointerAxisScale;
    return 0.0f;
}

glm::vec3 Input::Acceleration() {
    return S().acceleration;
}
void Input::SetAcceleration(const glm::vec3& g) {
    S().acceleration = g;
}
bool Input::IsGyroEnabled() {
    return S().gyro;
}
void Input::SetGyroEnabled(bool enabled) {
    S().gyro = enabled;
}

// Also restores the default bindings, acceleration and gyro flag. Held keys are dropped without an
// up edge.
void Input::Reset() {
    S() = State{};
}

}  // namespace km
