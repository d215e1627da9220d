#pragma once
// Widgets of the shooting view whose behaviour comes with the obstacle cues: each holds the
// operations the view calls, doing nothing so far.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace corvane {
class TargetController;
}

// The panel that cues an obstacle before the first shot.
class ObstacleInfo : public km::Component {
public:
    void ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                         std::function<void()> doJob) {
        if (doJob) doJob();
    }
};
