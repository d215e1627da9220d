#pragma once
// Payloads of the component hooks that other modules dispatch: contacts (physics) and pointer
// events (UI). The scene module only declares them; physics and UI fill them in.

#include <glm/glm.hpp>

#include "engine/scene/Handle.h"

namespace km {

// One contact or trigger event as seen by the receiving component's object.
struct ContactInfo {
    Handle<Component> otherCollider;  // the other object's collider component
    Handle<GameObject> otherObject;   // the object that collider sits on
    Handle<Component> thisCollider;   // the receiving side's collider
    glm::vec3 point{0.0f};            // a contact point (world)
    glm::vec3 normal{0.0f};           // pointing from the other body to this one
    glm::vec3 relativeVelocity{0.0f};
};

enum class PointerPhase { Began, Moved, Ended, Cancelled };

// One pointer (touch or mouse) event routed to a UI component.
struct PointerEvent {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Began;
    glm::vec2 position{0.0f};        // screen position
    glm::vec2 pressPosition{0.0f};   // where the pointer went down
    glm::vec2 delta{0.0f};           // movement since the previous event
    Handle<GameObject> pressTarget;  // object that received the press, if any
};

}  // namespace km
