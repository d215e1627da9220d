/*
 * Steps a float over time as a coroutine and hands each value to a callback.
 */
#include "ui/effects/BlurRamp.h"

#include "engine/time/Time.h"

namespace BlurRamp {

// The callbacks are taken by value so that the coroutine owns them while it is suspended.
km::Routine Ramp(float start, float end, float seconds, float done, std::function<void(float)> apply,
                 std::function<void()> finish) {
    float value = start;
    apply(value);
    const float speed = seconds > 0.0f ? (end - start) / seconds : 0.0f;
    while (value - end > done) {
        co_await km::WaitEndOfFrame{};
        value = seconds > 0.0f ? value + speed * static_cast<float>(km::Time::DeltaTime()) : end;
        apply(value);
    }
    finish();
}

}  // namespace BlurRamp
