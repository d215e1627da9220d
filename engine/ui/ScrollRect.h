#pragma once
// ScrollRect: moves its `content` rectangle inside its `viewport` (its own rectangle when none
// is set) by pointer drags, then lets it glide and come to rest.
//
// Units: the content's anchored position (the content should be a child of the viewport).
// Drag: from OnBeginDrag on, the content follows the pointer (on the enabled axes) from where it
// was when the drag began. Past an edge: Unrestricted lets it go, Clamped stops it at the edge,
// Elastic lets it go with resistance (rubber band) and pulls it back after release.
// Release: with inertia, the content keeps the velocity measured while dragging (smoothed per
// frame) and slows by `decelerationRate` per second (velocity *= rate^dt); a speed below 1 unit
// per second is rest. An Elastic content outside the edges returns within about `elasticity`
// seconds and comes to rest exactly on the edge (once it is slower than rest speed and within
// half a unit of it, it is put there). All of it runs in the late hook on real frame time (Time::UnscaledDeltaTime), so the
// same drags over the same frames end at the same offset.
//
// `OnValueChanged` reports the normalised position (0 = left/bottom edge, 1 = right/top) in the
// frames the content moved.

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {

class RectTransform;

class ScrollRect : public Component {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;

    const glm::vec2& GetVelocity() const { return velocity_; }
    void SetVelocity(const glm::vec2& v) { velocity_ = v; }
    void StopMovement() { velocity_ = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging_; }

    glm::vec2 GetNormalizedPosition();
    void SetNormalizedPosition(const glm::vec2& n);
    CallbackList<glm::vec2>& OnValueChanged() { return onValueChanged_; }

    // The viewport in use (the set one, else the scroll rect's own rectangle).
    RectTransform* GetViewRect() const;

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Bounds {
        glm::vec2 min{0.0f}, max{0.0f};
        glm::vec2 Size() const { return max - min; }
    };
    // Content and view rectangles in the content's parent space.
    bool GetBounds(Bounds& view, Bounds& contentB) const;
    glm::vec2 CalculateOffset(const glm::vec2& delta) const;
    void SetContentPosition(glm::vec2 pos);

    glm::vec2 velocity_{0.0f};
    bool dragging_ = false;
    glm::vec2 pointerStart_{0.0f};
    glm::vec2 contentStart_{0.0f};
    glm::vec2 prevPosition_{0.0f};
    bool hasPrev_ = false;
    CallbackList<glm::vec2> onValueChanged_;
};

}  // namespace km
