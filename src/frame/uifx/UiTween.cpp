/*
 * Keeps the clock of a tween run and moves a rectangle by it. Play or PlayReverse stamps the start
 * time; Tick turns the time since then into a curve value, and Ended tells when the run is over.
 * Tick does not end a run: its caller clears mDoUpdate or restarts the clock.
 */
#include "frame/uifx/UiTween.h"

#include <algorithm>

#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace tarvo {

void UiTween::Play() {
    mDoUpdate = true;
    mReverse = false;
    mLastUpdateTime = km::Time::RealTime();
}

void UiTween::PlayReverse() {
    mDoUpdate = true;
    mReverse = true;
    mLastUpdateTime = km::Time::RealTime();
}

bool UiTween::Tick(double& e, float& v) {
    if (during <= 0.0f || !mDoUpdate) return false;
    const double now = km::Time::RealTime();
    if (delay > 0.0f) {
        if (now - mLastUpdateTime <= delay + km::Time::kDueTolerance) return false;
        // The run starts when the wait ends, so this frame gives e = 0.
        mLastUpdateTime = now;
        delay = 0.0f;
    }
    e = now - mLastUpdateTime;
    const double p = e / during;
    // With during 2 and e 0.5, p is 0.25; a reverse run reads the curve at 0.75.
    v = animationCurve.Evaluate(static_cast<float>(mReverse ? 1.0 - p : p));
    return true;
}

bool UiTween::Ended(double e) const {
    return km::Time::Reached(e, during);
}

float UiTween::EndValue() const {
    return animationCurve.Evaluate(mReverse ? 0.0f : 1.0f);
}

void UiTween::StepVerticalMove(km::RectTransform* rect, const glm::vec2& from, const glm::vec2& to,
                               float keepX, bool forever, glm::vec2& pos) {
    double e = 0.0;
    float v = 0.0f;
    if (!Tick(e, v)) return;
    if (!Ended(e)) {
        pos = {keepX, from.y + (to.y - from.y) * std::clamp(v, 0.0f, 1.0f)};
        if (rect != nullptr) rect->SetAnchoredPosition(pos);
    } else if (e > during + km::Time::kDueTolerance) {
        // A frame that has ended but still lies within the tolerance changes nothing; the turn or
        // stop waits for a later one.
        if (forever) {
            mReverse = !mReverse;
            mLastUpdateTime = km::Time::RealTime();
        } else {
            mDoUpdate = false;
        }
    }
}

}  // namespace tarvo
