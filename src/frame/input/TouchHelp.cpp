/*
 * Turns an object about the vertical axis at a speed steered by touch or mouse. Both input paths
 * first adjust tempSpeed through Swipe or Brake and then call RotateStep, which applies it. The
 * sign of the last swipe stays in touchDiversion and picks the drift direction once the touch is
 * gone.
 */
#include "frame/input/TouchHelp.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void TouchHelp::Start() {
    tempSpeed = static_cast<float>(autoroatationSpeed);
}

void TouchHelp::Swipe(float dx) {
    if (dx > 0) {
        touchDiversion = -1.0f;
        // The limit is tested before the step: with maxSpeed 130, a speed of 128 goes to 138, and
        // the next swipe sets it to 130.
        tempSpeed = tempSpeed < maxSpeed ? tempSpeed + 10.0f : maxSpeed;
    } else if (dx < 0) {
        touchDiversion = 1.0f;
        tempSpeed = tempSpeed > -maxSpeed ? tempSpeed - 10.0f : -maxSpeed;
    }
}

void TouchHelp::Brake() {
    tempSpeed += tempSpeed < 0 ? 1.0f : -1.0f;
}

void TouchHelp::RotateStep() {
    km::Transform& t = GetTransform();
    const float degrees = -tempSpeed * static_cast<float>(km::Time::DeltaTime());
    // Multiplying from the left turns about the world axis, whatever the object's own tilt. Speed
    // 8 and a step of 0.02 s give -0.16 degrees.
    t.SetRotation(km::math::AngleAxis(degrees, glm::vec3(0, 1, 0)) * t.GetRotation());
}

void TouchHelp::FixedUpdate() {
    if (!canRotate) return;
    if (km::Input::TouchCount() > 0) {
        const km::Touch touch = km::Input::GetTouch(0);
        if (touch.phase == km::TouchPhase::Moved) {
            Swipe(touch.deltaPosition.x);
            RotateStep();
        } else if (touch.phase == km::TouchPhase::Stationary) {
            Brake();
            RotateStep();
        }
        // While a finger is down there is no drift, and in phases other than Moved and Stationary
        // the object does not turn either.
        return;
    }
    const float target = static_cast<float>(autoroatationSpeed);
    // Before any swipe touchDiversion is 0, neither branch runs and the speed stays as it is.
    if (touchDiversion < 0) {
        tempSpeed += tempSpeed < target ? 1.0f : -1.0f;
    } else if (touchDiversion > 0) {
        // After a left swipe the target is negated: with 8, the speed moves towards -8.
        tempSpeed += tempSpeed < -target ? 1.0f : -1.0f;
    }
    RotateStep();
}

void TouchHelp::Rigid() {
    if (!canRotate) return;
    const glm::vec2 m = km::Input::MousePosition();
    const glm::vec3 pos(m.x, m.y, 0.0f);
    if (km::Input::GetMouseButton(0)) {
        const float dx = pos.x - lastPosition.x;
        if (dx != 0.0f) {
            Swipe(dx);
        } else {
            Brake();
        }
        RotateStep();
    }
    // Updated with the button up as well, so a new press measures its first movement from the
    // previous call and not from the last drag.
    lastPosition = pos;
}

KM_COMPONENT(TouchHelp, "TouchHelp", km::Field("maxSpeed", &TouchHelp::maxSpeed),
             km::Field("tempSpeed", &TouchHelp::tempSpeed),
             km::Field("autoroatationSpeed", &TouchHelp::autoroatationSpeed),
             km::Field("touchDiversion", &TouchHelp::touchDiversion),
             km::Field("lastPosition", &TouchHelp::lastPosition),
             km::Field("canRotate", &TouchHelp::canRotate), km::Op("Rigid", &TouchHelp::Rigid));
