#include "ui/BGPanel_Anim.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

void BGPanel_Anim::Awake() {
    if (GetGameObject()->GetTransform().GetParent() == nullptr)
        km::SceneManager::KeepAcrossLoads(GetGameObject());
    km::Messenger::MarkAsPermanent(kBlurOpen);
    km::Messenger::MarkAsPermanent(kBlur);
    const km::Handle<BGPanel_Anim> me = GetHandleAs<BGPanel_Anim>();
    openListener_ = km::Subscription(km::Messenger::AddListener(kBlurOpen, [me] {
        if (BGPanel_Anim* a = me.Get()) a->OnBlurOpen();
    }));
    blurListener_ = km::Subscription(km::Messenger::AddListener(kBlur, [me] {
        if (BGPanel_Anim* a = me.Get()) a->StartAnim();
    }));
    if (km::Image* image = m_bgPanelImage.Get(); image && image->GetGameObject()->IsActiveSelf())
        ShowImage(false);
}

void BGPanel_Anim::SetAlpha(float alpha) {
    if (km::Image* image = m_bgPanelImage.Get()) image->SetAlpha(alpha);
}

void BGPanel_Anim::ShowImage(bool shown) {
    if (km::Image* image = m_bgPanelImage.Get()) image->GetGameObject()->SetActive(shown);
}

void BGPanel_Anim::OnBlurOpen() {
    ShowImage(true);
    SetAlpha(m_startValue);
}

void BGPanel_Anim::StartAnim() {
    km::Routines::Stop(s_animCorotine);
    s_animCorotine = km::Routines::Start(GetGameObject(), Fade(), "BGPanel_Anim");
}

void BGPanel_Anim::StopAnim() {
    km::Routines::Stop(s_animCorotine);
    s_animCorotine = {};
    ShowImage(false);
}

km::Routine BGPanel_Anim::Fade() {
    float alpha = m_startValue;
    SetAlpha(alpha);
    const float speed = m_useTime > 0.0f ? (m_endValue - m_startValue) / m_useTime : 0.0f;
    while (alpha - m_endValue > kDone) {
        co_await km::WaitEndOfFrame{};
        // A fade of no length ends on its first step.
        alpha = m_useTime > 0.0f ? alpha + speed * static_cast<float>(km::Time::DeltaTime()) : m_endValue;
        SetAlpha(alpha);
    }
    ShowImage(false);
}

KM_COMPONENT(BGPanel_Anim, "BGPanel_Anim", km::Field("m_bgPanelImage", &BGPanel_Anim::m_bgPanelImage),
             km::Field("m_startValue", &BGPanel_Anim::m_startValue),
             km::Field("m_endValue", &BGPanel_Anim::m_endValue),
             km::Field("m_useTime", &BGPanel_Anim::m_useTime));
