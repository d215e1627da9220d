/*
 * Pages a content rectangle sideways, one item width per step, from two buttons or a drag. The
 * handlers added in Start and OnEndDrag check canMove and the page range, then hand the
 * neighbouring index to OnClickToJump, which starts the tween. canMove stays false until that
 * tween completes, so steps never overlap through these inputs.
 */
#include "ui/list/ScrollViewListener.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

km::GameObject* ScrollViewListener::Content() const {
    km::RectTransform* rect = content.Get();
    return rect ? rect->GetGameObject() : nullptr;
}

void ScrollViewListener::Awake() {
    CurIndex = 0;
    // Taken before any step has moved the content, as the place ResetPosition returns to; without
    // content it keeps its zero default.
    if (km::GameObject* c = Content()) originalPos = c->GetTransform().GetLocalPosition();
}

void ScrollViewListener::Start() {
    // The handlers capture a handle instead of this, so a click that comes after the component is
    // gone finds null and does nothing.
    const km::Handle<ScrollViewListener> me = GetHandleAs<ScrollViewListener>();
    if (km::Button* b = btn_left.Get())
        b->OnClick().Add([me] {
            ScrollViewListener* s = me.Get();
            if (s && s->CurIndex > 0 && s->canMove) s->OnClickToJump(s->CurIndex - 1);
        });
    if (km::Button* b = btn_right.Get())
        b->OnClick().Add([me] {
            ScrollViewListener* s = me.Get();
            if (s && s->CurIndex < s->MaxIndex && s->canMove) s->OnClickToJump(s->CurIndex + 1);
        });
}

void ScrollViewListener::SetMaxIndex(int max) {
    MaxIndex = max - 1;
}

void ScrollViewListener::SetCurIndex(int index) {
    CurIndex = index;
    if (km::GameObject* c = Content()) {
        glm::vec3 p = c->GetTransform().GetLocalPosition();
        p.x -= SingleItemWidth * static_cast<float>(index);
        c->GetTransform().SetLocalPosition(p);
    }
}

// Only the side on which index lies matters: from page 1, index 4 leads to page 2. Neither canMove
// nor the range is tested here, so a caller has to do that first, as the buttons and OnEndDrag do.
void ScrollViewListener::OnClickToJump(int index) {
    if (index == CurIndex) return;
    const float shift = index < CurIndex ? SingleItemWidth : -SingleItemWidth;
    CurIndex += index < CurIndex ? -1 : 1;
    canMove = false;
    const km::Handle<ScrollViewListener> me = GetHandleAs<ScrollViewListener>();
    const auto done = [me] {
        ScrollViewListener* s = me.Get();
        if (!s) return;
        if (s->OnPageChange) s->OnPageChange(s->CurIndex);
        s->canMove = true;
    };
    km::GameObject* c = Content();
    if (!c) {
        done();
        return;
    }
    // The target is built from the present x, which is exact only while the content rests: with
    // width 300, page 1 at -300 steps forward to -600.
    tween_ = km::Tweens::MoveLocalX(c, c->GetTransform().GetLocalPosition().x + shift, kStep);
    tween_.OnComplete(done);
}

void ScrollViewListener::ResetPosition() {
    if (km::GameObject* c = Content()) c->GetTransform().SetLocalPosition(originalPos);
}

// The direction comes from this first event alone. OnDrag only raises maxDeltaX, so a finger that
// turns back midway still pages the way it started.
void ScrollViewListener::OnBeginDrag(const km::PointerEvent& e) {
    direction = e.delta.x > 0.0f ? MoveDirection::Right
                                 : (e.delta.x < 0.0f ? MoveDirection::Left : MoveDirection::None);
    maxDeltaX = std::max(maxDeltaX, std::fabs(e.delta.x));
}

void ScrollViewListener::OnDrag(const km::PointerEvent& e) {
    maxDeltaX = std::max(maxDeltaX, std::fabs(e.delta.x));
}

void ScrollViewListener::OnEndDrag(const km::PointerEvent& e) {
    maxDeltaX = std::max(maxDeltaX, std::fabs(e.delta.x));
    if (maxDeltaX > DragMinValue && canMove) {
        if (direction == MoveDirection::Right && CurIndex > 0)
            OnClickToJump(CurIndex - 1);
        else if (direction == MoveDirection::Left && CurIndex < MaxIndex)
            OnClickToJump(CurIndex + 1);
    }
    // Cleared even when no step was made, so that the next drag is measured from zero.
    maxDeltaX = 0.0f;
}

void ScrollViewListener::OnDestroy() {
    tween_.Kill();
}

// CurIndex is not among the fields, since Awake sets it to 0.
KM_COMPONENT(ScrollViewListener, "ScrollViewListener",
             km::Field("SingleItemWidth", &ScrollViewListener::SingleItemWidth),
             km::Field("content", &ScrollViewListener::content),
             km::Field("DragMinValue", &ScrollViewListener::DragMinValue),
             km::Field("MaxIndex", &ScrollViewListener::MaxIndex),
             km::Field("btn_left", &ScrollViewListener::btn_left),
             km::Field("btn_right", &ScrollViewListener::btn_right),
             km::Op("ResetPosition", &ScrollViewListener::ResetPosition));
