/*
 * Drives a vertical move that starts at the rectangle's own position. Awake finds the rectangle,
 * SetInitPos derives the two ends from it, and Update hands them to UiTween's StepVerticalMove,
 * which keeps the clock and writes the position. SetInitPos has to follow the lookup and come
 * before Play, as the run reads from, to and keepX_.
 */
#include "frame/uifx/TweenMoveRectTransformOffset.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/ui/RectTransform.h"

namespace tarvo {

void TweenMoveRectTransformOffset::SetInitPos() {
    if (km::RectTransform* rect = rectTrans.Get()) from = rect->GetAnchoredPosition();
    // Position (5, 10) with offset (3, 20) gives to = (8, 30), yet x stays at 5, since the step
    // takes y from `to` and x from keepX_. Without a rectangle, `from` keeps the value it had.
    to = from + offset;
    keepX_ = from.x;
}

void TweenMoveRectTransformOffset::Awake() {
    if (km::RectTransform* rect = km::GetRectTransform(GetGameObject()))
        rectTrans = rect->GetHandleAs<km::RectTransform>();
    SetInitPos();
    if (playOnAwake) Play();
}

void TweenMoveRectTransformOffset::Update() {
    StepVerticalMove(rectTrans.Get(), from, to, keepX_, forever, mPos);
}

}  // namespace tarvo

KM_COMPONENT(tarvo::TweenMoveRectTransformOffset, "TweenMoveRectTransformOffset",
             km::Field("offset", &tarvo::TweenMoveRectTransformOffset::offset),
             km::Field("from", &tarvo::TweenMoveRectTransformOffset::from),
             km::Field("to", &tarvo::TweenMoveRectTransformOffset::to),
             km::Field("forever", &tarvo::TweenMoveRectTransformOffset::forever),
             km::Field("rectTrans", &tarvo::TweenMoveRectTransformOffset::rectTrans),
             km::Field("mPos", &tarvo::TweenMoveRectTransformOffset::mPos),
             km::Op("Stop", &tarvo::TweenMoveRectTransformOffset::Stop),
             km::Op("SetInitPos", &tarvo::TweenMoveRectTransformOffset::SetInitPos),
             km::Field("animationCurve", &tarvo::UiTween::animationCurve),
             km::Field("during", &tarvo::UiTween::during), km::Field("delay", &tarvo::UiTween::delay),
             km::Field("playOnAwake", &tarvo::UiTween::playOnAwake),
             km::Field("mDoUpdate", &tarvo::UiTween::mDoUpdate),
             km::Field("mReverse", &tarvo::UiTween::mReverse),
             km::Field("mLastUpdateTime", &tarvo::UiTween::mLastUpdateTime),
             km::Op("Play", &tarvo::UiTween::Play), km::Op("PlayReverse", &tarvo::UiTween::PlayReverse));
