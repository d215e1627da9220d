#pragma once
// Effect_Anim: the blur over the field behind the level selecter, on a camera of its own with a
// blur-hole filter. Its object stays across scene loads and its camera starts off. It listens
// (permanently) to "BlurOpen", which switches the camera and the filter on with the filter at the
// start size, and to "Blur" (StartAnim), which restarts the closing: from the start size towards
// the end size in `m_useTime` seconds, a step at the end of every frame while the size is more
// than 0.1 above the end, then the filter and the camera are switched off (also without an
// earlier "BlurOpen"). An end within 0.1 of the start or above it ends the closing at once.
// Main thread only.

#include "engine/camera/Camera.h"
#include "engine/events/ListenerHandle.h"
#include "engine/render/BlurHole.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "ui/effects/BlurRamp.h"

class Effect_Anim : public km::Component {
public:
    static constexpr const char* kBlurOpen = BlurRamp::kBlurOpen;
    static constexpr const char* kBlur = BlurRamp::kBlur;
    static constexpr float kDone = 0.1f;

    km::Handle<km::Camera> m_useCamera;
    km::Handle<km::BlurHole> m_blurHole;
    float m_startSize = 4.51f;
    float m_endSize = 0.0f;
    float m_useTime = 1.0f;

    // Camera and filter on, the filter at the start size.
    void OnBlurOpen();
    // Stops a running closing and starts a new one from the start size.
    void StartAnim();
    // Stops a running closing and switches the filter and the camera off.
    void StopAnim();

    void Awake() override;

private:
    km::Routine Close();
    void SwitchOff();

    km::RoutineHandle animation_;
    km::Subscription openListener_;
    km::Subscription blurListener_;
};
