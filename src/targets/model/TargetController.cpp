/*
 * Runs a target's self-destruct countdown and answers for its scored colliders. DestoryDelay arms
 * the countdown, OnSpeedChanged rescales what is left of it, and FixedUpdate spends it and makes
 * the closing calls. The three share _destoryCD.
 */
#include "targets/model/TargetController.h"

#include <cmath>
#include <utility>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace corvane {

KM_COMPONENT(TargetController, "TargetController",
             km::Field("autoDestoryOnAnimEnd", &TargetController::autoDestoryOnAnimEnd),
             km::Field("_destoryCD", &TargetController::_destoryCD),
             km::Field("destoryTimerEnable", &TargetController::destoryTimerEnable),
             km::Field("TcType", &TargetController::TcType),
             km::Field("CameraFollow", &TargetController::CameraFollow),
             km::Field("DelayMatchedTime", &TargetController::DelayMatchedTime),
             km::Field("promptType", &TargetController::promptType),
             km::Field("colliders", &TargetController::colliders),
             km::Field("_isCrownTarget", &TargetController::_isCrownTarget));

void TargetController::DestoryDelay(float sec, std::function<void()> callback) {
    // Arming again replaces both the time and the callback; the earlier callback is dropped
    // uncalled.
    _destoryCD = sec;
    _customCallback = std::move(callback);
    destoryTimerEnable = true;
}

void TargetController::OnSpeedChanged(float animSpeedRatio, float preTime, float delayTime) {
    if (!(animSpeedRatio > 0.0f) || !std::isfinite(animSpeedRatio)) {
        km::Log::Errorf("TargetController.OnSpeedChanged: speed ratio {} is not a positive number",
                        animSpeedRatio);
        return;
    }
    // With preTime 5, delayTime 2 and ratio 2 the animation's part is 3: a countdown at 4 becomes
    // 3 / 2 + 1 = 2.5, one at 2 becomes 1.
    const float animPart = preTime - delayTime;
    if (_destoryCD <= animPart)
        _destoryCD = _destoryCD / animSpeedRatio;
    else
        _destoryCD = animPart / animSpeedRatio + (_destoryCD - animPart);
}

void TargetController::ActiveCollider(bool activeFlag) {
    for (const auto& entry : colliders)
        if (km::Collider* c = entry.collider.Get()) c->SetEnabled(activeFlag);
}

int32_t TargetController::GetScore(const km::Collider* col) const {
    if (col == nullptr) return 0;
    for (const auto& entry : colliders)
        if (entry.collider.Get() == col) return entry.score;
    return 0;
}

void TargetController::FixedUpdate() {
    if (!destoryTimerEnable) return;
    _destoryCD -= static_cast<float>(km::Time::DeltaTime());
    // Exactly 0 still waits: with 0.5 left and steps of 0.25 the third step fires.
    if (!(_destoryCD < 0.0f)) return;
    // Taken out before the calls, so a call that arms or drops callbacks cannot pull them away
    // while they run.
    if (auto callback = std::move(_customCallback)) callback();
    // Copied, not moved, so the handler stays set for a later countdown.
    if (auto onEnd = OnAutoDestory) onEnd();
    _customCallback = nullptr;
    _destoryCD = std::numeric_limits<float>::max();
    destoryTimerEnable = false;
}

}  // namespace corvane
