#pragma once
// Widgets of the shooting view whose behaviour comes with the level timer, the pause and the
// obstacle cues: each holds the operations the view calls, doing nothing so far.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace corvane {
class TargetController;
}

// The level timer of a time-limited level.
class GameCountDown : public km::Component {
public:
    void OnCountDown(int secondsLeft, float ratio) {}
};

// The start countdown and time-out of a time-limited level. So far the time-out calls back at
// once and the settle step hides the widget.
class CountDownStart : public km::Component {
public:
    void PauseAni(bool isPause) {}
    float GetAniLength() const { return 0.0f; }
    void OnTimeOut(std::function<void()> callback) {
        if (callback) callback();
    }
    void OnSettle() { GetGameObject()->SetActive(false); }
};

// The pause manager of the battle HUD.
class PauseManager : public km::Component {
public:
    void QuitGame() {}
};

// The panel that cues an obstacle before the first shot.
class ObstacleInfo : public km::Component {
public:
    void ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                         std::function<void()> doJob) {
        if (doJob) doJob();
    }
};
