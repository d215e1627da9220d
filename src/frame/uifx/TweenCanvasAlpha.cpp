/*
 * Fades a canvas group's alpha over a run. Awake settles the group and its starting alpha before
 * it may call Play, and Update then turns the curve value from Tick into an alpha until Ended
 * holds. blocksRaycasts is written in Awake and at the end of a run, so during a fade it keeps its
 * earlier value.
 */
#include "frame/uifx/TweenCanvasAlpha.h"

#include "engine/content/ComponentRegistry.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace tarvo {

void TweenCanvasAlpha::Awake() {
    if (!canvasGroup) {
        km::CanvasGroup* group = GetGameObject()->GetComponent<km::CanvasGroup>();
        if (group == nullptr) group = GetGameObject()->AddComponent<km::CanvasGroup>();
        if (group != nullptr) canvasGroup = group->GetHandleAs<km::CanvasGroup>();
    }
    if (km::CanvasGroup* group = canvasGroup.Get()) {
        group->alpha = from;
        group->blocksRaycasts = group->alpha != 0.0f;
    }
    if (playOnAwake) Play();
}

void TweenCanvasAlpha::SetAlpha(float v) {
    // from 1, to 0 and v 0.25 give 1 - 0.25 = 0.75; the clamp keeps a curve that overshoots
    // between `from` and `to`.
    if (km::CanvasGroup* group = canvasGroup.Get())
        group->alpha = from + (to - from) * std::clamp(v, 0.0f, 1.0f);
}

void TweenCanvasAlpha::Update() {
    if (animationCurve.Empty()) return;
    double e = 0.0;
    float v = 0.0f;
    if (!Tick(e, v)) return;
    if (!Ended(e)) {
        SetAlpha(v);
        return;
    }
    // The last frame may land past `during`, so the alpha comes from the curve's end and not from
    // v.
    SetAlpha(EndValue());
    mDoUpdate = false;
    if (km::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = group->alpha != 0.0f;
}

}  // namespace tarvo

KM_COMPONENT(tarvo::TweenCanvasAlpha, "TweenCanvasAlpha", km::Field("from", &tarvo::TweenCanvasAlpha::from),
             km::Field("to", &tarvo::TweenCanvasAlpha::to),
             km::Field("canvasGroup", &tarvo::TweenCanvasAlpha::canvasGroup),
             km::Field("animationCurve", &tarvo::UiTween::animationCurve),
             km::Field("during", &tarvo::UiTween::during), km::Field("delay", &tarvo::UiTween::delay),
             km::Field("playOnAwake", &tarvo::UiTween::playOnAwake),
             km::Field("mDoUpdate", &tarvo::UiTween::mDoUpdate),
             km::Field("mReverse", &tarvo::UiTween::mReverse),
             km::Field("mLastUpdateTime", &tarvo::UiTween::mLastUpdateTime),
             km::Op("Play", &tarvo::UiTween::Play), km::Op("PlayReverse", &tarvo::UiTween::PlayReverse));
