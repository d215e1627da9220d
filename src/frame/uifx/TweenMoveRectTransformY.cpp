/*
 * Moves a rectangle between two set heights. Awake places it at `from` even when no run starts,
 * fixes keepX_ and may call Play. Update passes the ends to UiTween's StepVerticalMove, which
 * handles the timing, the position and the turn of a `forever` run.
 */
#include "frame/uifx/TweenMoveRectTransformY.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/ui/RectTransform.h"

namespace tarvo {

void TweenMoveRectTransformY::Awake() {
    if (km::RectTransform* rect = km::GetRectTransform(GetGameObject())) {
        rectTrans = rect->GetHandleAs<km::RectTransform>();
        rect->SetAnchoredPosition(from);
    }
    // Copied once, so a later change to from.x has no effect on the move, while from.y and to.y
    // are read anew at each step.
    keepX_ = from.x;
    if (playOnAwake) Play();
}

void TweenMoveRectTransformY::Update() {
    StepVerticalMove(rectTrans.Get(), from, to, keepX_, forever, mPos);
}

}  // namespace tarvo

KM_COMPONENT(tarvo::TweenMoveRectTransformY, "TweenMoveRectTransformY",
             km::Field("from", &tarvo::TweenMoveRectTransformY::from),
             km::Field("to", &tarvo::TweenMoveRectTransformY::to),
             km::Field("forever", &tarvo::TweenMoveRectTransformY::forever),
             km::Field("rectTrans", &tarvo::TweenMoveRectTransformY::rectTrans),
             km::Field("mPos", &tarvo::TweenMoveRectTransformY::mPos),
             km::Op("Stop", &tarvo::TweenMoveRectTransformY::Stop),
             km::Field("animationCurve", &tarvo::UiTween::animationCurve),
             km::Field("during", &tarvo::UiTween::during), km::Field("delay", &tarvo::UiTween::delay),
             km::Field("playOnAwake", &tarvo::UiTween::playOnAwake),
             km::Field("mDoUpdate", &tarvo::UiTween::mDoUpdate),
             km::Field("mReverse", &tarvo::UiTween::mReverse),
             km::Field("mLastUpdateTime", &tarvo::UiTween::mLastUpdateTime),
             km::Op("Play", &tarvo::UiTween::Play), km::Op("PlayReverse", &tarvo::UiTween::PlayReverse));
