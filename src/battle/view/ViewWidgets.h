#pragma once
// Widgets of the shooting view whose behaviour comes with the level timer, the pause and the
// obstacle cues: each holds the operations the view calls, doing nothing so far.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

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

// The pause button of the battle HUD: its button (`btn`, on the same object) sends "quit", which
// opens the quit and pause dialog over the match. Bound when the object first runs.
class PauseManager : public km::Component {
public:
    km::Handle<km::Button> btn;

    // Sends the notification "quit" with no body and no type.
    void QuitGame();
    void Start() override;
};

// The panel that cues an obstacle before the first shot.
class ObstacleInfo : public km::Component {
public:
    void ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                         std::function<void()> doJob) {
        if (doJob) doJob();
    }
};
