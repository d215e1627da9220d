/*
 * Shows a blur filter through its own camera and shrinks it away on request. One event opens it
 * and the other starts a routine that feeds sizes to the filter and ends in SwitchOff.
 * `animation_` holds that routine so that a restart or a stop can cancel it.
 */
#include "ui/effects/Effect_Anim.h"

#include "engine/content/ComponentRegistry.h"
#include "ui/effects/BlurRamp.h"

void Effect_Anim::Awake() {
    BlurRamp::ListenToBlur(*this, openListener_, blurListener_);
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
    // The old routine goes first, otherwise two ramps would write the filter's size in turn.
    km::Routines::Stop(animation_);
    animation_ = km::Routines::Start(GetGameObject(), Close(), "Effect_Anim");
}

void Effect_Anim::StopAnim() {
    km::Routines::Stop(animation_);
    animation_ = {};
    // A stopped ramp does not reach its finish callback, so the switching off has to be done here.
    SwitchOff();
}

void Effect_Anim::SwitchOff() {
    if (km::BlurHole* blur = m_blurHole.Get(); blur && blur->IsEnabled()) blur->SetEnabled(false);
    if (km::Camera* camera = m_useCamera.Get(); camera && camera->IsEnabled()) camera->SetEnabled(false);
}

km::Routine Effect_Anim::Close() {
    const km::Handle<Effect_Anim> me = GetHandleAs<Effect_Anim>();
    // With the default values the size falls by 4.51 a second, so a frame of 0.02 s takes off
    // about 0.09 and the ramp ends after roughly 0.98 s. The callbacks hold a handle instead of
    // `this` and look the component up at each call, since it may be gone by then.
    return BlurRamp::Ramp(
        m_startSize, m_endSize, m_useTime, kDone,
        [me](float size) {
            Effect_Anim* a = me.Get();
            if (km::BlurHole* blur = a ? a->m_blurHole.Get() : nullptr) blur->SetSize(size);
        },
        [me] {
            if (Effect_Anim* a = me.Get()) a->SwitchOff();
        });
}

KM_COMPONENT(Effect_Anim, "Effect_Anim", km::Field("m_useCamera", &Effect_Anim::m_useCamera),
             km::Field("m_blurHole", &Effect_Anim::m_blurHole),
             km::Field("m_startSize", &Effect_Anim::m_startSize),
             km::Field("m_endSize", &Effect_Anim::m_endSize),
             km::Field("m_useTime", &Effect_Anim::m_useTime));
