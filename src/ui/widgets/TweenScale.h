#pragma once
// tarvo.TweenScale: scales its object from `from` to `to` (Play) or back (PlayReverse) over
// `during` seconds of real time, after `delay` real seconds. When made the scale is `from`; with
// `playOnAwake` it plays. Every frame of a run the scale tween toward the end is started again
// (for what is left of the way, over `during`), and the run stops once more than `during`
// seconds have passed since it started (after the delay). A `during` of 0 never runs. Main
// thread only.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"

namespace tarvo {

class TweenScale : public km::Component {
public:
    glm::vec3 from{1.0f, 1.0f, 1.0f};
    glm::vec3 to{1.0f, 1.0f, 1.0f};
    float during = 0.0f;
    bool playOnAwake = false;
    float delay = 0.0f;
    bool mDoUpdate = false;
    bool mReverse = false;
    float mLastUpdateTime = 0.0f;

    void Play();
    void PlayReverse();

    void Awake() override;
    void Update() override;

private:
    km::TweenHandle tween_;
};

}  // namespace tarvo
