/*
 * Adds a trail renderer to the play and stop cycle of DelayDisable, and a second way to play that
 * attaches the effect to a moving parent. StopEff ends both kinds of play.
 */
#include "shooting/projectile/ArrowFxDelay.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "frame/util/OrvexUtils.h"

void ArrowFxDelay::PlayEff(const glm::vec3& pos, const ShootData* shootData, bool /*local*/) {
    DelayDisable::PlayEff(pos, shootData, false);
    if (km::TrailRenderer* r = mRenderer.Get()) r->SetEnabled(true);
}

void ArrowFxDelay::StopEff() {
    DelayDisable::StopEff();
    if (km::TrailRenderer* r = mRenderer.Get()) r->SetEnabled(false);
}

void ArrowFxDelay::PlayEff(km::Transform* parent) {
    OrvexUtils::AddChild(GetGameObject(), parent);
    // A stop is scheduled only when there are particle systems. With an empty list the trail stays
    // on until StopEff is called.
    if (!mPs.empty()) {
        for (auto& h : mPs)
            if (km::ParticleSystem* ps = h.Get()) ps->Play();
        ScheduleStop();
    }
    if (km::TrailRenderer* r = mRenderer.Get()) r->SetEnabled(true);
}

KM_COMPONENT(ArrowFxDelay, "ArrowFxDelay", km::Field("delay", &ArrowFxDelay::delay),
             km::Field("z", &ArrowFxDelay::z), km::Field("EnableZ", &ArrowFxDelay::EnableZ),
             km::Field("shotMark", &ArrowFxDelay::shotMark), km::Field("mPs", &ArrowFxDelay::mPs),
             km::Field("mRenderer", &ArrowFxDelay::mRenderer));
