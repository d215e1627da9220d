/*
 * Shows the backdrop on the blur-open event and fades it out on the blur event, both wired up in
 * Awake through BlurRamp. A fade is one routine running on the component's own object, and the
 * stored handle is how StartAnim and StopAnim end it.
 */
#include "ui/BGPanel_Anim.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "ui/effects/BlurRamp.h"

void BGPanel_Anim::Awake() {
    BlurRamp::ListenToBlur(*this, openListener_, blurListener_);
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
    // Stopping the old routine first keeps two fades from writing the alpha in turn.
    km::Routines::Stop(s_animCorotine);
    s_animCorotine = km::Routines::Start(GetGameObject(), Fade(), "BGPanel_Anim");
}

void BGPanel_Anim::StopAnim() {
    km::Routines::Stop(s_animCorotine);
    s_animCorotine = {};
    ShowImage(false);
}

km::Routine BGPanel_Anim::Fade() {
    // The callbacks hold a handle, not `this`, so a step that runs after the component is gone
    // does nothing.
    const km::Handle<BGPanel_Anim> me = GetHandleAs<BGPanel_Anim>();
    return BlurRamp::Ramp(
        m_startValue, m_endValue, m_useTime, kDone,
        [me](float alpha) {
            if (BGPanel_Anim* a = me.Get()) a->SetAlpha(alpha);
        },
        [me] {
            if (BGPanel_Anim* a = me.Get()) a->ShowImage(false);
        });
}

KM_COMPONENT(BGPanel_Anim, "BGPanel_Anim", km::Field("m_bgPanelImage", &BGPanel_Anim::m_bgPanelImage),
             km::Field("m_startValue", &BGPanel_Anim::m_startValue),
             km::Field("m_endValue", &BGPanel_Anim::m_endValue),
             km::Field("m_useTime", &BGPanel_Anim::m_useTime));
