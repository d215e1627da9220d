/*
 * Plays the crosshair's animation clips and remembers the last requested status in mCurStatus.
 * PlayAnim and PlayAnimWithMachinegun both ignore a request for the status already held, then turn
 * the new one into a clip name through BowAnimName. Only PlayAnim switches the hitMagnify object,
 * on for a hit and off for idle, pull and shoot.
 */
#include "shooting/crosshair/CrosshairObject.h"

#include <array>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "shooting/tuning/GamePredata.h"

namespace {

// Indexed by the numeric value of Bow_Anim, so the order must follow the enum: value 2 gives
// "shoot".
constexpr std::array<std::string_view, 9> kNames = {"idle", "pull", "shoot", "shake",    "intro",
                                                    "hit",  "end",  "stand", "fastShoot"};

void ShowMagnify(const km::Handle<km::GameObject>& magnify, bool show) {
    if (km::GameObject* obj = magnify.Get()) obj->SetActive(show);
}

}  // namespace

// A value of 9 or more yields an empty name instead of reading past the table.
std::string_view BowAnimName(Bow_Anim anim) {
    const auto i = static_cast<size_t>(anim);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

// Statuses outside the two branches are only recorded; the running clip and the magnify object
// stay as they are.
void CrosshairObject::PlayAnim(Bow_Anim toStatus) {
    if (toStatus == mCurStatus) return;
    mCurStatus = toStatus;
    km::ClipPlayer* anim = m_anim.Get();
    const std::string_view name = BowAnimName(toStatus);
    if (toStatus == Bow_Anim::idle || toStatus == Bow_Anim::pull || toStatus == Bow_Anim::shoot) {
        ShowMagnify(hitMagnify, false);
        OrvexAnimUtility::SafePlay(anim, name);
        OrvexAnimUtility::SetSpeed(anim, name, GamePredata::Instance().ShootingPreparationSpeed);
    } else if (toStatus == Bow_Anim::hit) {
        ShowMagnify(hitMagnify, true);
        OrvexAnimUtility::SafePlay(anim, name);
    }
}

// Leaves mCurStatus alone and skips the same-status check, so idle restarts even when it is
// already the current status.
void CrosshairObject::OnChangeShotGun() {
    km::ClipPlayer* anim = m_anim.Get();
    const std::string_view name = BowAnimName(Bow_Anim::idle);
    OrvexAnimUtility::SafePlay(anim, name);
    OrvexAnimUtility::SetSpeed(anim, name, GamePredata::Instance().ShootingPreparationSpeed);
}

void CrosshairObject::PlayAnimWithMachinegun(Bow_Anim toStatus, float speed) {
    if (toStatus == mCurStatus) return;
    km::ClipPlayer* anim = m_anim.Get();
    // Must be read before mCurStatus is overwritten, since it asks about the outgoing status's
    // clip.
    const bool previousPlaying = anim && anim->IsPlaying(BowAnimName(mCurStatus));
    mCurStatus = toStatus;
    const std::string_view name = BowAnimName(toStatus);
    switch (toStatus) {
        case Bow_Anim::idle:
            // Idle does not cut off a previous clip that is still playing.
            if (!previousPlaying) OrvexAnimUtility::SafePlay(anim, name);
            break;
        case Bow_Anim::pull:
        case Bow_Anim::end:
        case Bow_Anim::stand:
            OrvexAnimUtility::SafePlay(anim, name);
            break;
        case Bow_Anim::shoot:
            OrvexAnimUtility::SetSpeed(anim, name, speed);
            OrvexAnimUtility::SafePlay(anim, name);
            break;
        default:
            break;
    }
}

KM_COMPONENT(CrosshairObject, "CrosshairObject", km::Field("m_anim", &CrosshairObject::m_anim),
             km::Field("hitMagnify", &CrosshairObject::hitMagnify),
             km::Field("list", &CrosshairObject::list));
