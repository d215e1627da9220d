/*
 * Drives the two sliders of the life bar: a new value moves the front at once and arms an ease
 * that the frame update carries out on the trail.
 */
#include "battle/practice/PlayerHpBarCtrl.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"

void PlayerHpBarCtrl::SetPlayerHp(float curHp) {
    const float target = curHp / kMaxHp;
    if (km::Slider* front = playerHpSlider.Get()) front->SetValue(target);
    km::Slider* trail = interiorSlider.Get();
    fromValue = trail ? trail->GetValue() : target;
    toValue = target;
    _timeStartedLerping = km::Time::RealTime();
    _isLerping = true;
}

void PlayerHpBarCtrl::Update() {
    if (!_isLerping) return;
    const float elapsed = static_cast<float>(km::Time::RealTime() - _timeStartedLerping);
    // A duration of 0 or less gives t = 1, so the trail jumps on the next frame and nothing is
    // divided by 0.
    const float t =
        timeTakenDuringLerp > 0.0f ? std::clamp(2.0f * elapsed / timeTakenDuringLerp, 0.0f, 1.0f) : 1.0f;
    // From 1.0 to 0.7 with the default duration, 0.25 s gives t = 0.5 and a trail of 0.85.
    if (km::Slider* trail = interiorSlider.Get()) trail->SetValue(fromValue + (toValue - fromValue) * t);
    if (t >= 1.0f) _isLerping = false;
}

KM_COMPONENT(PlayerHpBarCtrl, "PlayerHpBarCtrl",
             km::Field("playerHpSlider", &PlayerHpBarCtrl::playerHpSlider),
             km::Field("interiorSlider", &PlayerHpBarCtrl::interiorSlider),
             km::Field("timeTakenDuringLerp", &PlayerHpBarCtrl::timeTakenDuringLerp));
