#pragma once
// CountDownGameManager: the clock of a TimeFruit level (constraint type 4), a scene-bound
// component singleton (CountDownGameManager::instance(), on a new unnamed object).
//
// The object is inactive from its creation and does no per-frame work until Init finds a TimeFruit
// level in the battle parameters: then it becomes active with leftTime = the row's
// ConstraintValue and counts it down by the scaled frame time, telling the onTimeChange listeners
// the time left every frame (the last value may be slightly below 0). At 0 or below it broadcasts
// "FRUIT_TIME_OVER" once and turns inactive again. Pause/Restart hold and release it (the pause
// dialog and the battle's pause controller call Pause every frame of their hold); "MATCH_END"
// pauses it, and it stays paused unless Restart is called.
//
// Init reads the row of the battle parameters' level once per level: a second Init for the same
// level changes nothing, while an Init for another level (an object kept across levels in one
// field scene) reads that level's row and clears the pause, so a kept field still starts its
// clock. Main thread only.

#include <functional>

#include "engine/events/ListenerHandle.h"
#include "frame/core/CorvaneSingleton.h"

class CountDownGameManager : public corvane::Singleton<CountDownGameManager> {
public:
    static constexpr const char* kTimeOver = "FRUIT_TIME_OVER";

    // Seconds left.
    float leftTime = 0.0f;
    bool isStop = false;
    // The combined time-change callback (empty when nobody listens).
    std::function<void(float)> onTimeChange;
    bool inited = false;

    void Init();
    float GetLeftTime() const { return leftTime; }
    void Pause() { isStop = true; }
    void Restart() { isStop = false; }
    // Init has run and the clock is live.
    bool IsTimeFruit() const;

    // Combines a listener with those already there; TimeChange(seconds left) calls each in the
    // order added.
    void AddTimeChange(std::function<void(float)> listener);
    void TimeChange(float secondsLeft) const {
        if (onTimeChange) onTimeChange(secondsLeft);
    }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    int initedLevel_ = 0;
    km::Subscription matchEnd_;
};
