#include "frame/uifx/TweenMoveRectTransformY.h"

#include "engine/ui/RectTransform.h"

namespace tarvo {

void TweenMoveRectTransformY::Awake() {
    if (km::RectTransform* rect = km::GetRectTransform(GetGameObject())) {
        rectTrans = rect->GetHandleAs<km::RectTransform>();
        rect->SetAnchoredPosition(from);
    }
    keepX_ = from.x;
    if (playOnAwake) Play();
}

void TweenMoveRectTransformY::Update() {
    StepVerticalMove(rectTrans.Get(), from, to, keepX_, forever, mPos);
}

}  // namespace tarvo
