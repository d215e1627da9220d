/*
 * Runs one target's marker on delayed calls and tweens. OnTargetActive and OnPlayAni each wait out
 * the start delay, the first to let Update place the arrow, the second to show the sign and start
 * its slide. The end of the slide and a reported hit both lead to OnTargetDestroy, where counted_
 * lets only the first one through to the HUD. The callbacks reach the marker through a handle and
 * check its latches again, since it may be gone, counted or past game over by the time they run.
 */
#include "ui/hud/TargetItemUI.h"

#include <cmath>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "targets/model/TargetObject.h"
#include "ui/hud/TargetStateContrlUI.h"

// A 6-s clip at speed 2 and ratio 1.5 takes 2 s. The negated comparison also turns away NaN, so
// callers get either a finite time or 0, which they read as "no slide".
float TargetItemUI::PlayTime(const TargetObject& target) {
    const float speed = target.m_targetData.CtrlAniSpeed * target.animSpeedRatio;
    if (!(speed > 0.0f) || !std::isfinite(speed)) return 0.0f;
    const float seconds = target.GetAniLenth() / speed;
    return std::isfinite(seconds) ? seconds : 0.0f;
}

void TargetItemUI::Start() {
    ReadReferenceSize();
}

// The scaler's reference resolution comes first and the rect's size is the fallback; with neither,
// both sizes keep their old values.
void TargetItemUI::ReadReferenceSize() {
    km::Canvas* canvas = mCanvas.Get();
    if (!canvas) return;
    if (const auto* scaler = canvas->GetGameObject()->GetComponent<km::CanvasScaler>()) {
        width = scaler->referenceResolution.x;
        hight = scaler->referenceResolution.y;
    } else if (const auto* rect = canvas->GetGameObject()->GetComponent<km::RectTransform>()) {
        width = rect->GetRect().width;
        hight = rect->GetRect().height;
    }
}

void TargetItemUI::Update() {
    if (isEnable) BeforeComingIntoView();
}

void TargetItemUI::OnDestroy() {
    ltdDelay.Kill();
    ltdContrl.Kill();
    arrowDelay_.Kill();
    ltdDelay = {};
    ltdContrl = {};
}

void TargetItemUI::SetArrowShown(bool on) {
    if (km::Image* image = mImage.Get()) image->SetEnabled(on);
    if (km::Text* number = sequenceTxt.Get()) number->SetEnabled(on);
}

void TargetItemUI::OnTargetActive(float delayTime, TargetObject* obj) {
    targetObj = obj;
    // Tracking works from this handle and never from targetObj, so a destroyed arrow root just
    // ends the placing.
    targetTrans = obj ? obj->m_transArrowRoot : km::Handle<km::GameObject>();
    const km::Handle<TargetItemUI> self = GetHandleAs<TargetItemUI>();
    arrowDelay_ = km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), delayTime, [self] {
        TargetItemUI* m = self.Get();
        if (!m || m->gameOver_) return;
        m->isEnable = true;
        if (m->mImage) m->SetArrowShown(true);
    });
}

void TargetItemUI::OnPlayAni(float delayTime, float endPos, TargetObject* targetObjet) {
    const km::Handle<TargetItemUI> self = GetHandleAs<TargetItemUI>();
    ltdDelay =
        km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), delayTime, [self, endPos, targetObjet] {
            TargetItemUI* m = self.Get();
            km::GameObject* sign = m ? m->signSlider.Get() : nullptr;
            if (!sign || m->counted_) return;
            m->isPlaying = true;
            sign->SetActive(true);
            // The delay may outlast the targets, so the HUD, if there is one, is asked before the
            // raw pointer is read. The speed is also read only now, which means changes made
            // during the delay count.
            const TargetStateContrlUI* hud = m->targetUI.Get();
            const bool alive = targetObjet && (!hud || hud->TargetsAlive());
            const float seconds = alive ? PlayTime(*targetObjet) : 0.0f;
            if (seconds != 0.0f) m->Slide(endPos, seconds);
        });
}

void TargetItemUI::Slide(float endPos, float seconds) {
    const km::Handle<TargetItemUI> self = GetHandleAs<TargetItemUI>();
    ltdContrl = km::Tweens::MoveLocalX(signSlider.Get(), endPos, seconds).OnComplete([self] {
        if (TargetItemUI* m = self.Get()) m->OnTargetDestroy();
    });
}

void TargetItemUI::SetSignSliderSpeed(float endPos, float aniLength) {
    km::GameObject* sign = signSlider.Get();
    // A null slide means the sign is not moving, for example a target without a clip; a speed
    // change must not set it going.
    if (ltdContrl.IsNull() || !sign || counted_) return;
    ltdContrl.Pause();
    // The old slide has to go first, or two tweens would drive the same x and the old one would
    // still count the target at its own end time.
    km::Tweens::Kill(sign);
    Slide(endPos, aniLength);
}

void TargetItemUI::OnTargetDestroy() {
    km::GameObject* sign = signSlider.Get();
    if (!sign || counted_) return;
    // Set before anything else, so a call that comes back in from the steps below finds the target
    // already counted.
    counted_ = true;
    sign->SetActive(false);
    km::Tweens::Kill(sign);
    ltdDelay.Kill();
    if (TargetStateContrlUI* hud = targetUI.Get()) hud->OnMarkerGone();
    ltdContrl = {};
}

void TargetItemUI::OnPause(bool isPause) {
    if (ltdDelay.IsNull()) return;
    if (isPause) {
        ltdDelay.Pause();
        ltdContrl.Pause();
    } else {
        ltdDelay.Resume();
        ltdContrl.Resume();
    }
}

void TargetItemUI::BeforeComingIntoView() {
    km::Camera* cam = uiCamera.Get();
    km::GameObject* root = targetTrans.Get();
    if (!cam || !root) return;
    // Covers a canvas that had no size yet when Start ran.
    if (width == 0.0f && hight == 0.0f) ReadReferenceSize();
    const glm::vec3 v = cam->WorldToViewportPoint(root->GetTransform().GetPosition());
    km::Transform& arrow = GetGameObject()->GetTransform();
    km::Transform* number = sequenceTxt ? &sequenceTxt.Get()->GetGameObject()->GetTransform() : nullptr;
    // The number is a child of the arrow, so giving it the same half turn cancels the arrow's (180
    // + 180 = 360 degrees) and the digits stay readable.
    const auto turn = [&](const glm::quat& r) {
        arrow.SetLocalRotation(r);
        if (number) number->SetLocalRotation(r);
    };
    // With a 1280 x 720 reference, a viewport point of (-0.2, 0.75) puts the arrow at (-640, 180).
    if (v.x <= 0.0f) {
        turn(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        arrow.SetLocalPosition({-width / 2.0f, (v.y - 0.5f) * hight, 0.0f});
    } else if (v.x >= 1.0f) {
        turn(km::math::Euler(0.0f, 180.0f, 0.0f));
        arrow.SetLocalPosition({width / 2.0f, (v.y - 0.5f) * hight, 0.0f});
    } else {
        // Update stops calling this method from here on, so a target that leaves the view again
        // gets no arrow.
        isEnable = false;
        SetArrowShown(false);
        arrow.SetPosition({width / 2.0f, 0.0f, 0.0f});
    }
}

void TargetItemUI::HideArrow() {
    // The flag is needed besides the kill: it also stops an arrow whose delay is started after
    // game over.
    gameOver_ = true;
    isEnable = false;
    arrowDelay_.Kill();
    SetArrowShown(false);
}

KM_COMPONENT(TargetItemUI, "TargetItemUI", km::Field("sequenceTxt", &TargetItemUI::sequenceTxt));
