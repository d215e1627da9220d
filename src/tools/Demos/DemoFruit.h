#pragma once
// DemoFruit: an exploding fruit of the fruit demo (scene "FruitDemo"), added by DemoManager to the
// object of each ExplodingFruit. When created it takes a random spin axis (a point on the unit
// sphere, in the object's own space) and a speed of 200 to 300 degrees a second (8 to 12, times
// 25). While showing it spins; Explode bursts the fruit once (ExplodingFruit::Explode with the
// force vector, none for its default force) and puts it together again 4 s later (the delayed
// call "Reset": ExplodingFruit::Reset and showing again). A burst while exploding is ignored.

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

class ExplodingFruit;

class DemoFruit : public km::Component {
public:
    enum class State { ShowingFruit = 0, ExplodingFruit = 1 };
    static constexpr double kResetDelay = 4.0;

    State state = State::ShowingFruit;
    glm::vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    float kRotationSpeed = 0.0f;
    ::ExplodingFruit* explodingFruit = nullptr;

    void Awake() override;
    void Update() override;

    void Explode(std::optional<glm::vec3> forceVector);
    void Reset();
};
