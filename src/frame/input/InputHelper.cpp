/*
 * Answers stateless questions about the current touches, mouse, tilt and back key by reading the
 * engine's input at the moment of the call. Single-position queries use the first touch, while the
 * phase queries look at all touches. The 0-to-1 variants scale the pixel results by the screen
 * size.
 */
#include "frame/input/InputHelper.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Screen.h"
#include "engine/time/Time.h"

namespace Qel::Util {
namespace {

bool AnyPhase(km::TouchPhase phase) {
    for (const km::Touch& t : km::Input::Touches())
        if (t.phase == phase) return true;
    return false;
}

glm::vec3 Per01(const glm::vec3& p) {
    // On a 1080 by 1920 screen the pixel (540, 480) becomes (0.5, 0.25, 0).
    return {p.x / static_cast<float>(km::Screen::Width()), p.y / static_cast<float>(km::Screen::Height()),
            0.0f};
}

}  // namespace

bool InputHelper::IsPress() {
    return km::Input::TouchCount() > 0;
}
int InputHelper::touchCount() {
    return km::Input::TouchCount();
}

glm::vec3 InputHelper::TouchPos() {
    if (km::Input::TouchCount() == 0) return glm::vec3(0.0f);
    const glm::vec2 p = km::Input::GetTouch(0).position;
    return {p.x, p.y, 0.0f};
}

bool InputHelper::IsPressed() {
    // Any finger counts, so the one that just went down need not be the one TouchPos reports.
    return AnyPhase(km::TouchPhase::Began);
}
bool InputHelper::IsUped() {
    return AnyPhase(km::TouchPhase::Ended);
}
glm::vec3 InputHelper::TouchPos01() {
    return Per01(TouchPos());
}

glm::vec3 InputHelper::MousePos() {
    const glm::vec2 p = km::Input::MousePosition();
    return {p.x, p.y, 0.0f};
}

glm::vec3 InputHelper::MousePos01() {
    return Per01(MousePos());
}

std::vector<glm::vec3> InputHelper::TouchPosArray() {
    std::vector<glm::vec3> out;
    // One entry per touch in the engine's order; the result is empty without touches.
    for (const km::Touch& t : km::Input::Touches())
        out.emplace_back(t.position.x, t.position.y, 0.0f);
    return out;
}

glm::vec3 InputHelper::tilt() {
    return km::Input::Acceleration();
}

float InputHelper::TouchDeltaTime() {
    // Falling back to the frame time agrees with the ratio of 1 that TouchDeltaRev gives without a
    // touch.
    if (km::Input::TouchCount() == 0) return static_cast<float>(km::Time::DeltaTime());
    return km::Input::GetTouch(0).deltaTime;
}

float InputHelper::TouchDeltaRev() {
    if (km::Input::TouchCount() == 0) return 1.0f;
    // A frame of 0.02 s and a touch delta of 0.01 s give 2. A touch delta of 0 makes the float
    // division infinite or not a number, which the next line turns into 1.
    const float rev = static_cast<float>(km::Time::DeltaTime()) / km::Input::GetTouch(0).deltaTime;
    return std::isfinite(rev) ? rev : 1.0f;
}

bool InputHelper::IsPressedBackButton() {
    return km::Input::GetKeyDown(km::KeyCode::Space);
}

}  // namespace Qel::Util
