#include "frame/uifx/TweenMoveRectTransformOffset.h"

#include "engine/ui/RectTransform.h"

namespace tarvo {

void TweenMoveRectTransformOffset::SetInitPos() {
    if (km::RectTransform* rect = rectTrans.Get()) from = rect->GetAnchoredPosition();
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
