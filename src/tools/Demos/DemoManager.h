#pragma once
// DemoManager: the fruit demo's input (scene "FruitDemo"). When it starts it gives every
// ExplodingFruit of the scene a DemoFruit (kept in demoFruits) and puts its object on layer 9.
// Every frame, on the primary pointer button, the first case that applies:
//   1. Went down: a fruit under the pointer bursts at its default force; else a drag begins.
//   2. Came up: a fruit under the pointer bursts with 0.5 x the smoothed speed (x, y, 0), whether
//      or not a drag runs; then the drag ends.
//   3. Dragging: the speed (the pointer axes "Mouse X", "Mouse Y" over the frame time) is smoothed
//      (half the old, half the new); the first fruit crossed is remembered, and when the pointer
//      leaves it (to another fruit or none) it bursts with 0.5 x the smoothed speed and the drag
//      ends.
// The fruit under the pointer: the DemoFruit on the object of the collider that a ray from the main
// camera through the pointer hits first, up to 512 units.

#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class DemoFruit;

class DemoManager : public km::Component {
public:
    static constexpr int kFruitLayer = 9;
    static constexpr float kRayLength = 512.0f;

    std::vector<km::Handle<DemoFruit>> demoFruits;
    bool isDragging = false;
    glm::vec2 mouseVelocity{0.0f};
    km::Handle<DemoFruit> slicedFruit;

    void Start() override;
    void Update() override;

    DemoFruit* CheckForFruitUnderCursor() const;

private:
    void EndDrag();
};
