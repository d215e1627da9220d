/*
 * Runs a one-shot sprite sequence as a routine on its own object, which is shown for the play and
 * hidden at its end.
 */
#include "ui/widgets/FrameAnim.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

void FrameAnim::PlayAnimation() {
    if (!image.Get()) {
        if (km::Image* own = GetGameObject()->GetComponent<km::Image>())
            image = own->GetHandleAs<km::Image>();
        km::Log::Error("pls cfg image");
    }
    if (animationSprites.empty()) {
        km::Log::Error("pls cfg animationSprites");
        return;
    }
    // Ends an earlier play first, so that two routines do not set sprites on the same image.
    km::Routines::Stop(routine_);
    GetGameObject()->SetActive(true);
    routine_ = km::Routines::Start(GetGameObject(), Frames(), "FrameAnim");
}

void FrameAnim::StopAnimation() {
    GetGameObject()->SetActive(false);
}

km::Routine FrameAnim::Frames() {
    const size_t n = animationSprites.size();
    for (size_t i = 0; i < n; ++i) {
        if (km::Image* img = image.Get()) img->SetSprite(animationSprites[i]);
        // No wait follows the last sprite: with three sprites and delayTime 0.03, sprite 2 is set
        // and the object hidden about 0.06 s after sprite 0.
        if (i + 1 == n) {
            StopAnimation();
            co_return;
        }
        co_await km::WaitSeconds{delayTime};
    }
}

KM_COMPONENT(FrameAnim, "FrameAnim", km::Field("image", &FrameAnim::image),
             km::Field("animationSprites", &FrameAnim::animationSprites),
             km::Field("delayTime", &FrameAnim::delayTime));
