/*
 * Turns button presses and drags into single page steps of a content object that slides along its
 * local x. Both inputs end in Step, which changes CurIndex at once, closes the canMove gate and
 * starts a tween; the end of the tween reports the page and opens the gate again. SetIndex places
 * the content directly, without a tween.
 */
#include "ui/list/ScrollView3DUtil.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"

void ScrollView3DUtil::SetMaxIndex(int max) {
    // MaxIndex is the last page, not the count: 5 items give 4, and 0 items give -1, with which
    // SetIndex refuses every index.
    MaxIndex = max - 1;
}

void ScrollView3DUtil::SetIndex(int index) {
    if (index < 0 || index > MaxIndex) return;
    CurIndex = index;
    if (km::GameObject* content = transContent.Get()) {
        km::Transform& t = content->GetTransform();
        glm::vec3 p = t.GetLocalPosition();
        // With an item width of 300 and index 2, content standing at x = 0 goes to -600.
        p.x -= SingleItemWidth * static_cast<float>(index);
        t.SetLocalPosition(p);
    }
    if (OnPageChange) OnPageChange(CurIndex);
    canMove = true;
}

void ScrollView3DUtil::MoveLeft() {
    if (CurIndex <= 0 || !canMove) return;
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_CHANGEWEAPON, false);
    Step(CurIndex - 1, kButtonStep);
}

void ScrollView3DUtil::MoveRight() {
    if (CurIndex >= MaxIndex || !canMove) return;
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_CHANGEWEAPON, false);
    Step(CurIndex + 1, kButtonStep);
}

void ScrollView3DUtil::Step(int index, double seconds) {
    if (index == CurIndex) return;
    const float shift = index < CurIndex ? SingleItemWidth : -SingleItemWidth;
    CurIndex += index < CurIndex ? -1 : 1;
    canMove = false;
    km::GameObject* content = transContent.Get();
    const km::Handle<ScrollView3DUtil> me = GetHandleAs<ScrollView3DUtil>();
    // The handle is resolved again when the tween ends, so a component destroyed meanwhile is left
    // alone. OnPageChange runs before canMove is set, so a MoveLeft or MoveRight called from it is
    // refused.
    const auto done = [me] {
        ScrollView3DUtil* s = me.Get();
        if (!s) return;
        if (s->OnPageChange) s->OnPageChange(s->CurIndex);
        s->canMove = true;
    };
    // With no content there is no tween to wait for; the step completes here, or canMove would
    // stay false.
    if (!content) {
        done();
        return;
    }
    const float x = content->GetTransform().GetLocalPosition().x + shift;
    tween_ = km::Tweens::MoveLocalX(content, x, seconds);
    tween_.OnComplete(done);
}

void ScrollView3DUtil::OnBeginDrag(const km::PointerEvent& e) {
    direction = e.delta.x > 0.0f ? MoveDirection::Right
                                 : (e.delta.x < 0.0f ? MoveDirection::Left : MoveDirection::None);
    maxDeltaX = std::max(maxDeltaX, std::fabs(e.delta.x));
}

void ScrollView3DUtil::OnDrag(const km::PointerEvent& e) {
    maxDeltaX = std::max(maxDeltaX, std::fabs(e.delta.x));
}

void ScrollView3DUtil::OnEndDrag(const km::PointerEvent& e) {
    maxDeltaX = std::max(maxDeltaX, std::fabs(e.delta.x));
    // The comparison is strict: with DragMinValue 5, a largest delta of 5 turns no page and 5.5
    // turns one.
    if (maxDeltaX > DragMinValue && canMove) {
        if (direction == MoveDirection::Right && CurIndex > 0)
            Step(CurIndex - 1, kDragStep);
        else if (direction == MoveDirection::Left && CurIndex < MaxIndex)
            Step(CurIndex + 1, kDragStep);
    }
    maxDeltaX = 0.0f;
}

void ScrollView3DUtil::OnDestroy() {
    tween_.Kill();
}

KM_COMPONENT(ScrollView3DUtil, "ScrollView3DUtil",
             km::Field("SingleItemWidth", &ScrollView3DUtil::SingleItemWidth),
             km::Field("transContent", &ScrollView3DUtil::transContent),
             km::Field("DragMinValue", &ScrollView3DUtil::DragMinValue),
             km::Field("CurIndex", &ScrollView3DUtil::CurIndex),
             km::Field("MaxIndex", &ScrollView3DUtil::MaxIndex),
             km::Op("MoveLeft", &ScrollView3DUtil::MoveLeft),
             km::Op("MoveRight", &ScrollView3DUtil::MoveRight));
