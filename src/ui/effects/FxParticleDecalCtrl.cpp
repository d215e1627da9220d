/*
 * Tints a sprite along a gradient for a set time after each enabling, then hides its object.
 * OnEnable stores the start time and Update derives the progress from it, so no per-frame sum is
 * kept.
 */
#include "ui/effects/FxParticleDecalCtrl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

void FxParticleDecalCtrl::OnEnable() {
    startTime = static_cast<float>(km::Time::GameTime());
    canUpdate = true;
}

void FxParticleDecalCtrl::Update() {
    if (!canUpdate) return;
    const float e = static_cast<float>(km::Time::GameTime()) - startTime;
    km::SpriteRenderer* sprite = spriteRender.Get();
    // A fade of no length would evaluate the gradient at not-a-number: it ends at once.
    if (TimeMultiplier > 0.0f && e < TimeMultiplier) {
        // With a `TimeMultiplier` of 10, 2.5 s after enabling the gradient is read at 0.25. A
        // missing sprite skips the colour only, and the object still hides on time.
        if (sprite) sprite->SetColor(Color.Evaluate(e / TimeMultiplier) * oldColor);
        return;
    }
    canUpdate = false;
    if (sprite) sprite->SetColor(oldColor);
    GetGameObject()->SetActive(false);
}

KM_COMPONENT(FxParticleDecalCtrl, "FxParticleDecalCtrl", km::Field("Color", &FxParticleDecalCtrl::Color),
             km::Field("TimeMultiplier", &FxParticleDecalCtrl::TimeMultiplier),
             km::Field("oldColor", &FxParticleDecalCtrl::oldColor),
             km::Field("spriteRender", &FxParticleDecalCtrl::spriteRender));
