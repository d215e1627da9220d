/*
 * Plays a group of particle systems and stops them after `delay`, optionally handing the object
 * back to its pool. PlayEff places the object first, PlayEffOnly plays it where it stands, and
 * both go through ScheduleStop, whose timer calls StopEff. They share one timer, so a new play
 * replaces the pending stop.
 */
#include "frame/uifx/DelayDisable.h"

#include "engine/content/ComponentRegistry.h"

#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "frame/util/ObjectPools.h"
#include "frame/util/UtilitySources.h"
#include "shooting/record/ShootData.h"

void DelayDisable::PlayEff(const glm::vec3& pos, const ShootData* shootData, bool local) {
    // Zombie fire keeps the place it already has; position and shot data are ignored for it.
    if (!isZombieFire) {
        km::Transform& t = GetTransform();
        if (local) {
            t.SetLocalPosition(pos);
            // Only the depth is replaced: pos (2, 3, 9) with z = -1 ends at (2, 3, -1).
            if (EnableZ) t.SetLocalPosition({pos.x, pos.y, z});
        } else {
            t.SetPosition(pos);
            if (EnableZ) t.SetPosition({pos.x, pos.y, z});
        }
        if (shootData != nullptr) {
            if (const ShootResult* hit = shootData->getFinalHitTarget()) {
                const glm::vec3 forward = hit->hitNormal;
                const float roll = static_cast<float>(corvane::UtilitySources::Range(0, 180));
                // The right-hand rotation applies first and faces the hit normal; the random roll
                // then turns about that normal, so marks differ while still facing the same way.
                t.SetRotation(km::math::AngleAxis(roll, forward) * km::math::LookRotation(forward));
            }
        }
    }
    // Shown even when there are no particle systems, in which case no stop is scheduled.
    if (km::GameObject* mark = shotMark.Get()) mark->SetActive(true);
    if (mPs.empty()) return;
    for (auto& h : mPs)
        if (km::ParticleSystem* ps = h.Get()) ps->Play();
    isPlaying = true;
    ScheduleStop();
}

void DelayDisable::PlayEffOnly() {
    for (auto& h : mPs)
        if (km::ParticleSystem* ps = h.Get()) ps->Play();
    ScheduleStop();
}

void DelayDisable::ScheduleStop() {
    // Without this, a replay would be cut short by the earlier timer: with delay 2, plays at 0 and
    // 1 stop at 3, not 2.
    km::Timers::Cancel(stopTimer_);
    const km::Handle<DelayDisable> self = GetHandleAs<DelayDisable>();
    stopTimer_ = km::Timers::DelayedCall(
        [self] {
            if (DelayDisable* d = self.Get()) d->StopEff();
        },
        delay, GetGameObject());
}

void DelayDisable::StopEff() {
    if (mPs.empty()) return;
    for (auto& h : mPs)
        if (km::ParticleSystem* ps = h.Get()) ps->Stop();
    isPlaying = false;
    // Detached before the pool gets the object, so it no longer hangs under its former parent.
    if (isZombieFire) GetTransform().SetParent(nullptr, true);
    if (usePool) corvane::ObjectPools::Destroy(GetGameObject());
}

void DelayDisable::OnDestroy() {
    km::Timers::Cancel(stopTimer_);
}

KM_COMPONENT(DelayDisable, "DelayDisable", km::Field("delay", &DelayDisable::delay),
             km::Field("z", &DelayDisable::z), km::Field("EnableZ", &DelayDisable::EnableZ),
             km::Field("shotMark", &DelayDisable::shotMark), km::Field("mPs", &DelayDisable::mPs),
             km::Field("usePool", &DelayDisable::usePool),
             km::Field("isZombieFire", &DelayDisable::isZombieFire),
             km::Field("isPlaying", &DelayDisable::isPlaying),
             km::Op("PlayEffOnly", &DelayDisable::PlayEffOnly), km::Op("StopEff", &DelayDisable::StopEff));
