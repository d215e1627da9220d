/*
 * Scrolls a content rectangle inside a view by dragging, gliding and pulling back at the edges.
 * GetBounds measures both rectangles in the space of the content's parent, so the correction from
 * CalculateOffset can be added straight to the anchored position. A drag places the content from
 * its saved start; LateUpdate measures the drag's speed, carries the content on after release and
 * reports changes of position. Moves are written through SetContentPosition, which holds back the
 * axes that are off.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectUtility.h"

namespace km {

namespace {
// Below this distance (in content units) a content pulled back at rest speed snaps to the edge.
constexpr float kElasticSnap = 0.5f;

// Softens a pull past the edge so that it approaches viewSize but never reaches it, keeping the
// sign. 100 past the edge of a view of 200 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) return 0.0f;
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0.0f ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::GetViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return GetGameObject()->GetComponent<RectTransform>();
}

// Leaves both outputs untouched and returns false without a content or a view. Taking the min and
// max over all four corners keeps the box right when the view is rotated against the content's
// parent.
bool ScrollRect::GetBounds(Bounds& view, Bounds& contentB) const {
    RectTransform* c = content.Get();
    RectTransform* v = GetViewRect();
    if (!c || !v) return false;
    Transform* space = c->GetTransform().GetParent();
    auto toSpace = [&](const glm::vec3& world) {
        glm::vec3 p = space ? space->InverseTransformPoint(world) : world;
        return glm::vec2(p.x, p.y);
    };
    auto bounds = [&](RectTransform* r) {
        auto corners = r->GetWorldCorners();
        Bounds b;
        b.min = b.max = toSpace(corners[0]);
        for (int i = 1; i < 4; ++i) {
            glm::vec2 p = toSpace(corners[i]);
            b.min = glm::min(b.min, p);
            b.max = glm::max(b.max, p);
        }
        return b;
    };
    view = bounds(v);
    contentB = bounds(c);
    // A content smaller than the view counts as view-sized around its pivot.
    glm::vec2 pivot = c->GetPivot();
    for (int a = 0; a < 2; ++a) {
        // A content 100 wide in a view of 300 has an excess of 200: pivot 0 adds it all on the max
        // side, pivot 0.5 adds 100 on each side.
        float excess = view.Size()[a] - contentB.Size()[a];
        if (excess > 0.0f) {
            contentB.min[a] -= excess * pivot[a];
            contentB.max[a] += excess * (1.0f - pivot[a]);
        }
    }
    return true;
}

// Returns the shift that brings the content back over the view after a move by delta. With the
// view at 0 to 300 and the content at 0 to 900, delta 40 gives -40 and delta -700 gives 100. The
// small tolerance keeps rounding errors from counting as overshoot.
glm::vec2 ScrollRect::CalculateOffset(const glm::vec2& delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == MovementType::Unrestricted) return offset;
    Bounds view, cb;
    if (!GetBounds(view, cb)) return offset;
    const bool axes[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!axes[a]) continue;
        float mn = cb.min[a] + delta[a];
        float mx = cb.max[a] + delta[a];
        float minOffset = view.min[a] - mn;
        float maxOffset = view.max[a] - mx;
        if (minOffset < -0.001f) {
            offset[a] = minOffset;
        } else if (maxOffset > 0.001f) {
            offset[a] = maxOffset;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(glm::vec2 pos) {
    RectTransform* c = content.Get();
    if (!c) return;
    glm::vec2 cur = c->GetAnchoredPosition();
    if (!horizontal) pos.x = cur.x;
    if (!vertical) pos.y = cur.y;
    // Writing an equal position would still notify the parent's layout group, so it is skipped.
    if (pos != cur) c->SetAnchoredPosition(pos);
}

void ScrollRect::OnBeginDrag(const PointerEvent& e) {
    RectTransform* v = GetViewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    glm::vec2 local;
    if (!RectUtility::ScreenPointToLocalPoint(*v, e.position, RectUtility::EventCameraOf(*v), local)) return;
    // The start is kept in the view's space, which does not move with the content. If the pointer
    // misses the view's plane, no drag begins and OnDrag does nothing.
    pointerStart_ = local;
    contentStart_ = c->GetAnchoredPosition();
    velocity_ = glm::vec2(0.0f);
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEvent& e) {
    if (!dragging_) return;
    RectTransform* v = GetViewRect();
    RectTransform* c = content.Get();
    if (!v || !c) return;
    glm::vec2 local;
    if (!RectUtility::ScreenPointToLocalPoint(*v, e.position, RectUtility::EventCameraOf(*v), local)) return;
    // Computed from the start of the drag and not from the last event, so rounding and edge
    // corrections do not add up.
    glm::vec2 pos = contentStart_ + (local - pointerStart_);
    glm::vec2 offset = CalculateOffset(pos - c->GetAnchoredPosition());
    // Puts the content exactly at the edge; in elastic mode the loop below lets it out again by
    // the softened part of the overshoot.
    pos += offset;
    if (movementType == MovementType::Elastic) {
        Bounds view, cb;
        GetBounds(view, cb);
        for (int a = 0; a < 2; ++a)
            if (offset[a] != 0.0f) pos[a] -= RubberDelta(offset[a], view.Size()[a]);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEvent&) {
    dragging_ = false;
}

// Dropping the drag and the speed keeps the content from gliding on when the component is enabled
// again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    const float dt = static_cast<float>(Time::UnscaledDeltaTime());
    glm::vec2 offset = CalculateOffset(glm::vec2(0.0f));
    // Runs only when no drag holds the content and there is an overshoot or some speed left, so a
    // content at rest costs no move.
    if (!dragging_ && dt > 0.0f && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 pos = c->GetAnchoredPosition();
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && offset[a] != 0.0f) {
                float speed = velocity_[a];
                const float edge = pos[a] + offset[a];
                pos[a] = math::SmoothDamp(pos[a], edge, speed, elasticity, dt);
                if (std::fabs(speed) < 1.0f) speed = 0.0f;
                // The last crawl of the pull lands exactly on the edge.
                if (speed == 0.0f && std::fabs(edge - pos[a]) < kElasticSnap) pos[a] = edge;
                velocity_[a] = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // with 0.1, a speed of 500 falls to 50 in one second.
                velocity_[a] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
                pos[a] += velocity_[a] * dt;
            } else {
                velocity_[a] = 0.0f;
            }
        }
        // Comes after the glide, so any overshoot from this frame is taken back before the
        // position is written.
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - c->GetAnchoredPosition());
        SetContentPosition(pos);
    }
    glm::vec2 now = c->GetAnchoredPosition();
    if (dragging_ && inertia && dt > 0.0f && hasPrev_) {
        glm::vec2 v = (now - prevPosition_) / dt;
        // Blends towards the measured speed, so one uneven frame does not decide the throw. At dt
        // 0.02 the weight is 0.2: a first move of 10 units is 500 per second and raises the speed
        // from 0 to 100. From 0.1 s on, the measured speed is taken whole.
        velocity_ = velocity_ + (v - velocity_) * std::min(1.0f, dt * 10.0f);
    }
    if (!hasPrev_ || now != prevPosition_) {
        // The first pass only records the position, so showing the content does not count as a
        // change.
        bool report = hasPrev_;
        prevPosition_ = now;
        hasPrev_ = true;
        // Comes after prevPosition_ is stored, so a listener that moves the content causes a new
        // report on the next pass.
        if (report) onValueChanged_.Invoke(GetNormalizedPosition());
    }
}

glm::vec2 ScrollRect::GetNormalizedPosition() {
    Bounds view, cb;
    if (!GetBounds(view, cb)) return glm::vec2(0.0f);
    glm::vec2 n(0.0f);
    for (int a = 0; a < 2; ++a) {
        float range = cb.Size()[a] - view.Size()[a];
        // Without room to scroll the fraction would divide by 0, so the answer is just one end or
        // the other.
        if (range <= 0.0f) {
            n[a] = view.min[a] > cb.min[a] ? 1.0f : 0.0f;
        } else {
            // With the view at 0 to 300 and the content at -150 to 750, the range is 600 and the
            // result is 150 / 600 = 0.25.
            n[a] = (view.min[a] - cb.min[a]) / range;
        }
    }
    return n;
}

void ScrollRect::SetNormalizedPosition(const glm::vec2& n) {
    RectTransform* c = content.Get();
    Bounds view, cb;
    if (!c || !GetBounds(view, cb)) return;
    glm::vec2 pos = c->GetAnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float range = cb.Size()[a] - view.Size()[a];
        if (range <= 0.0f) continue;
        // The reverse of GetNormalizedPosition: with that view and content, 0.5 wants the
        // content's min at -300, a shift of -150. Axes without room to scroll keep their position.
        float wantMin = view.min[a] - n[a] * range;
        pos[a] += wantMin - cb.min[a];
    }
    SetContentPosition(pos);
}

}  // namespace km
