#pragma once
// CountDownGameManager: the fruit countdown of a TimeFruit level, a scene-bound component singleton
// (corvane::Singleton<CountDownGameManager>::instance()). So far its start, doing nothing, and its
// time-change callback: AddTimeChange combines a listener with those already there, and
// TimeChange(seconds left) calls each in the order added. No level is a TimeFruit level yet, so
// nothing runs the countdown or broadcasts "FRUIT_TIME_OVER".

#include <functional>

#include "frame/core/CorvaneSingleton.h"

class CountDownGameManager : public corvane::Singleton<CountDownGameManager> {
public:
    static void Init() {}

    // The combined time-change callback (empty when nobody listens).
    std::function<void(float)> onTimeChange;

    void AddTimeChange(std::function<void(float)> listener);
    void TimeChange(float secondsLeft) const {
        if (onTimeChange) onTimeChange(secondsLeft);
    }
};
