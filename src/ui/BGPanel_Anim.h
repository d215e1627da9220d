#pragma once
// BGPanel_Anim: the fading backdrop behind the level selecter. Its object stays across scene
// loads; it listens (permanently) to "BlurOpen", which shows the image at the start alpha, and
// to "Blur" (StartAnim), which restarts the fade: from the start alpha towards the end alpha in
// `m_useTime` seconds, a step at the end of every frame while the alpha is more than 0.01 above
// the end, then the image is hidden. An end above the start hides the image at once. The image
// is hidden when the component is made. Place the component on an object that stays active (the
// fade runs on it) and point `m_bgPanelImage` at the image, on a child. Main thread only.

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Image.h"
#include "ui/effects/BlurRamp.h"

class BGPanel_Anim : public km::Component {
public:
    static constexpr const char* kBlurOpen = BlurRamp::kBlurOpen;
    static constexpr const char* kBlur = BlurRamp::kBlur;
    static constexpr float kDone = 0.01f;

    km::Handle<km::Image> m_bgPanelImage;
    float m_startValue = 1.0f;
    float m_endValue = 0.0f;
    float m_useTime = 1.0f;

    // Shows the image at the start alpha (its colour kept).
    void OnBlurOpen();
    // Stops a running fade and starts a new one from the start alpha.
    void StartAnim();
    // Stops a running fade and hides the image.
    void StopAnim();

    void Awake() override;

private:
    km::Routine Fade();
    void SetAlpha(float alpha);
    void ShowImage(bool shown);

    km::RoutineHandle s_animCorotine;
    km::Subscription openListener_;
    km::Subscription blurListener_;
};
