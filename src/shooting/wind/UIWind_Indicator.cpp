/*
 * Drives the wind indicator through chains of tweens, with mState marking whether it is at rest or
 * busy. Both show calls meet in Show, which sets the numbers and the arrow at once and leaves the
 * movement to FadeIn; FadeIn ends by calling FadeOut, which brings the state back to None.
 * DisableWind is a separate chain that starts only from None. Delayed steps that touch the
 * component hold a handle and look it up again when they run, since it may be gone by then.
 */
#include "shooting/wind/UIWind_Indicator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr const char* kShowSkillButton = "ON_SHOW_SKILL_BTN";

// The fallback lets an unset or destroyed anchor leave the caller where it is: callers pass their
// own current position.
glm::vec3 PositionOf(const km::Handle<km::GameObject>& h, const glm::vec3& otherwise) {
    const km::GameObject* o = h.Get();
    return o ? o->GetTransform().GetPosition() : otherwise;
}

}  // namespace

// A length of 2.346 gives 2.35 and one of 0.04 gives 0.1, so a wind that is shown never reads 0.0.
double UIWind_Indicator::GetWindNum(const glm::vec3& v) {
    const double length = std::round(static_cast<double>(glm::length(v)) * 100.0) / 100.0;
    return std::max(length, 0.1);
}

void UIWind_Indicator::showWindUI(const glm::vec3& windVec, const glm::vec3& windVecWithBuff) {
    Show(windVec, windVecWithBuff, true);
}

void UIWind_Indicator::showRemoveWindUI(const glm::vec3& windVec, const glm::vec3& windVecWithBuff) {
    Show(windVec, windVecWithBuff, false);
}

void UIWind_Indicator::Show(const glm::vec3& windVec, const glm::vec3& windVecWithBuff, bool alwaysFadeIn) {
    // Besides skipping a wind too weak to show, this keeps a zero vector away from the normalize
    // below.
    if (glm::length(windVecWithBuff) <= 0.01f) return;
    km::GameObject* self = GetGameObject();
    self->SetActive(true);
    km::Transform& t = GetTransform();
    t.SetPosition(PositionOf(windInitPos, t.GetPosition()));
    t.SetLocalScale(glm::vec3(1.0f));
    const double buffed = GetWindNum(windVecWithBuff);
    // With winds of length 3.0 and 2.4 the texts read 2.4 here and 0.6 for the change.
    if (km::Text* num = txt_WindNum.Get()) num->SetText(fmt::format("{0:.1f}", buffed));
    if (km::Text* change = windChange.Get())
        change->SetText(fmt::format("{0:.1f}", GetWindNum(windVec) - buffed));
    if (km::Image* arrow = img_Indicator.Get()) {
        const glm::vec3 n = glm::normalize(windVecWithBuff);
        const glm::vec3 up(0.0f, 1.0f, 0.0f);
        // The clamp is needed because rounding can push the dot product of two unit vectors just
        // past 1, where acos gives NaN.
        const float angle = std::acos(std::clamp(glm::dot(n, up), -1.0f, 1.0f)) * rad;
        km::Transform& at = arrow->GetTransform();
        glm::vec3 euler = km::math::EulerAngles(at.GetLocalRotation());
        // acos gives no side, so the sign of the cross product's z supplies it. A wind to the
        // right has angle 90 and z 1, giving -270, the same turn as 90; a wind to the left gives
        // 90 - 180 = -90; straight up gives -180.
        euler.z = glm::cross(n, up).z >= 0.0f ? -angle - 180.0f : angle - 180.0f;
        at.SetLocalRotation(km::math::Euler(euler));
    }
    // Must be read before the state is overwritten on the next line, or the None test could never
    // succeed.
    const bool fadeIn = alwaysFadeIn || mState == UIState::None;
    mState = UIState::ChangeWind;
    if (!fadeIn) return;
    const km::Handle<UIWind_Indicator> me = GetHandleAs<UIWind_Indicator>();
    km::Tweens::DelayedCall(self, 0.0, [me] {
        if (UIWind_Indicator* w = me.Get()) w->FadeIn();
    });
}

void UIWind_Indicator::FadeIn() {
    km::GameObject* self = GetGameObject();
    GetTransform().SetLocalScale(glm::vec3(0.2f));
    const km::Handle<UIWind_Indicator> me = GetHandleAs<UIWind_Indicator>();
    km::TweenHandle seq = km::Tweens::Sequence(self);
    seq.Append(km::Tweens::Scale(self, glm::vec3(1.1f), 0.2))
        .Append(km::Tweens::Scale(self, glm::vec3(1.0f), 0.1));
    if (km::Image* arrow = img_Indicator.Get()) {
        km::Transform& at = arrow->GetTransform();
        const glm::vec3 home = PositionOf(anchorInd, at.GetPosition());
        // The arrow is moved off its place first, so that the Move tween below has a way to travel
        // back to home.
        at.SetPosition(home - 0.5f * (-at.Up() + at.Forward()));
        seq.Append(km::Tweens::Move(arrow->GetGameObject(), home, 0.5));
    } else {
        // Without an arrow the same half second passes, so the fade-out still comes at 0.2 + 0.1 +
        // 0.5 + 0.8 = 1.6 s.
        seq.AppendInterval(0.5);
    }
    seq.AppendInterval(0.8).AppendCallback([me] {
        if (UIWind_Indicator* w = me.Get()) w->FadeOut();
    });
    ltd = km::Tweens::DelayedCall(self, 1.5, [] { km::Messenger::Broadcast(kShowSkillButton); });
}

void UIWind_Indicator::FadeOut() {
    km::GameObject* self = GetGameObject();
    const glm::vec3 corner = PositionOf(anchor, GetTransform().GetPosition());
    km::Tweens::Scale(self, glm::vec3(0.5f), t_fadeOut).SetEase(km::Ease::OutCubic);
    km::Tweens::Move(self, corner, t_fadeOut);
    const km::Handle<UIWind_Indicator> me = GetHandleAs<UIWind_Indicator>();
    // The corner is captured by value, so the final placement matches the target of the Move tween
    // even if the anchor moves meanwhile. The state is None as soon as the last small shrink
    // starts, not when it ends.
    km::Tweens::DelayedCall(self, t_fadeOut, [me, corner] {
        UIWind_Indicator* w = me.Get();
        if (!w) return;
        km::GameObject* o = w->GetGameObject();
        o->GetTransform().SetPosition(corner);
        o->GetTransform().SetLocalScale(glm::vec3(0.556f));
        km::Tweens::Scale(o, glm::vec3(0.5f), 0.1).SetEase(km::Ease::InCubic);
        w->mState = UIState::None;
    });
}

void UIWind_Indicator::DisableWind() {
    if (mState != UIState::None) return;
    mState = UIState::DisableWind;
    km::ClipPlayer* anim = mAnimation.Get();
    // Read now because the interval is fixed when the sequence is built. Without a clip player it
    // is 0 and the sequence still runs through to None.
    const double length = anim ? anim->GetStateLength(kDisableClip) : 0.0;
    km::GameObject* self = GetGameObject();
    const km::Handle<UIWind_Indicator> me = GetHandleAs<UIWind_Indicator>();
    ltdRemoveWind = km::Tweens::Sequence(self);
    ltdRemoveWind.Append(km::Tweens::Move(self, PositionOf(windInitPos, GetTransform().GetPosition()), 0.2))
        .AppendCallback([me] {
            UIWind_Indicator* w = me.Get();
            if (km::ClipPlayer* a = w ? w->mAnimation.Get() : nullptr) a->Play(kDisableClip);
        })
        .AppendInterval(length)
        .AppendCallback([me] {
            UIWind_Indicator* w = me.Get();
            if (!w) return;
            w->GetTransform().SetPosition(PositionOf(w->anchor, w->GetTransform().GetPosition()));
            w->mState = UIState::None;
        });
}

void UIWind_Indicator::OnInit() {
    GetGameObject()->SetActive(false);
}

void UIWind_Indicator::OnDestroy() {
    // The broadcast in ltd tests no handle, unlike the other delayed calls, so it is stopped by
    // its tween handle.
    km::Tweens::Kill(ltd);
    km::Tweens::Kill(ltdRemoveWind);
}

KM_COMPONENT(UIWind_Indicator, "UIWind_Indicator", km::Field("txt_WindNum", &UIWind_Indicator::txt_WindNum),
             km::Field("img_Indicator", &UIWind_Indicator::img_Indicator),
             km::Field("anchor", &UIWind_Indicator::anchor),
             km::Field("anchorInd", &UIWind_Indicator::anchorInd),
             km::Field("windInitPos", &UIWind_Indicator::windInitPos),
             km::Field("windChange", &UIWind_Indicator::windChange),
             km::Field("t_fadeOut", &UIWind_Indicator::t_fadeOut),
             km::Field("mAnimation", &UIWind_Indicator::mAnimation));
