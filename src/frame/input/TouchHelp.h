#pragma once
// TouchHelp: a swipe-driven turntable. Every fixed step (while canRotate) a horizontal swipe of
// the first touch speeds the spin up towards +-maxSpeed in steps of 10, a resting finger brakes
// it by 1 per step, and without a touch it drifts by 1 per step towards autoroatationSpeed in
// the direction of the last swipe. The object turns about the world's up axis by
// -tempSpeed * step time degrees per step. It starts spinning at autoroatationSpeed.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class TouchHelp : public km::Component {
public:
    float maxSpeed = 130.0f;
    float tempSpeed = 0.0f;
    int32_t autoroatationSpeed = 8;
    // -1 after a swipe to the right, +1 after one to the left, 0 before any swipe.
    float touchDiversion = 0.0f;
    glm::vec3 lastPosition{0.0f};
    bool canRotate = true;

    void Start() override;
    void FixedUpdate() override;
    // The mouse variant of the same rule (button 0); nothing calls it.
    void Rigid();

private:
    void Swipe(float dx);
    void Brake();
    void RotateStep();
};
