#include "ui/effects/Effect_Anim.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

void Effect_Anim::Awake() {
    if (GetGameObject()->GetTransform().GetParent() == nullptr)
        km::SceneManager::KeepAcrossLoads(GetGameObject());
    km::Messenger::MarkAsPermanent(kBlurOpen);
    km::Messenger::MarkAsPermanent(kBlur);
    const km::Handle<Effect_Anim> me = GetHandleAs<Effect_Anim>();
    openListener_ = km::Subscription(km::Messenger::AddListener(kBlurOpen, [me] {
        if (Effect_Anim* a = me.Get()) a->OnBlurOpen();
    }));
    blurListener_ = km::Subscription(km::Messenger::AddListener(kBlur, [me] {
        if (Effect_Anim* a = me.Get()) a->StartAnim();
    }));
    if (km::Camera* camera = m_useCamera.Get()) camera->SetEnabled(false);
}

void Effect_Anim::OnBlurOpen() {
    if (km::Camera* camera = m_useCamera.Get(); camera && !camera->IsEnabled()) camera->SetEnabled(true);
    if (km::BlurHole* blur = m_blurHole.Get()) {
        if (!blur->IsEnabled()) blur->SetEnabled(true);
        blur->SetSize(m_startSize);
    }
}

void Effect_Anim::StartAnim() {
    km::Routines::Stop(animation_);
    animation_ = km::Routines::Start(GetGameObject(), Close(), "Effect_Anim");
}

void Effect_Anim::StopAnim() {
    km::Routines::Stop(animation_);
    animation_ = {};
    SwitchOff();
}

void Effect_Anim::SwitchOff() {
    if (km::BlurHole* blur = m_blurHole.Get(); blur && blur->IsEnabled()) blur->SetEnabled(false);
    if (km::Camera* camera = m_useCamera.Get(); camera && camera->IsEnabled()) camera->SetEnabled(false);
}

km::Routine Effect_Anim::Close() {
    float size = m_startSize;
    if (km::BlurHole* blur = m_blurHole.Get()) blur->SetSize(size);
    const float speed = m_useTime > 0.0f ? (m_endSize - m_startSize) / m_useTime : 0.0f;
    while (size - m_endSize > kDone) {
        co_await km::WaitEndOfFrame{};
        // A closing of no length ends on its first step.
        size = m_useTime > 0.0f ? size + speed * static_cast<float>(km::Time::DeltaTime()) : m_endSize;
        if (km::BlurHole* blur = m_blurHole.Get()) blur->SetSize(size);
    }
    SwitchOff();
}

KM_COMPONENT(Effect_Anim, "Effect_Anim", km::Field("m_useCamera", &Effect_Anim::m_useCamera),
             km::Field("m_blurHole", &Effect_Anim::m_blurHole),
             km::Field("m_startSize", &Effect_Anim::m_startSize),
             km::Field("m_endSize", &Effect_Anim::m_endSize),
             km::Field("m_useTime", &Effect_Anim::m_useTime));
