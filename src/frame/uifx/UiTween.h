#pragma once
// UiTween: what the interface tween components share: a run on real time (seconds since the
// app started, untouched by pauses of game time) shaped by a curve over [0, 1], with a one-time
// wait before the first run. The components step themselves every frame.
//
//   animationCurve  default: the line from (0, 0) to (1, 1) as Hermite keys ((0, 0) out-slope 1,
//                   (1, 1) in-slope 1), so half time gives 0.5
//   during          seconds; 0 or less disables the tween
//   delay           seconds waited before the first run, then set to 0
//   playOnAwake     start forward when created
//   mDoUpdate       running; mReverse: backwards (progress 1 - e / during)
//   mLastUpdateTime real time at which the current run started
// Times compare with the engine's due-time tolerance (km::Time::kDueTolerance), so a run of 0.5 s
// on 0.05 s frames ends in its 10th frame whatever the rounding of the summed frame times.

#include <glm/glm.hpp>

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"

namespace km {
class RectTransform;
}

namespace tarvo {

class UiTween : public km::Component {
public:
    km::Curve animationCurve{{km::Keyframe{0.0f, 0.0f, 0.0f, 1.0f}, km::Keyframe{1.0f, 1.0f, 1.0f, 0.0f}}};
    float during = 0.0f;
    float delay = 0.0f;
    bool playOnAwake = false;
    bool mDoUpdate = false;
    bool mReverse = false;
    double mLastUpdateTime = 0.0;

    // Starts forward / backward now.
    void Play();
    void PlayReverse();

protected:
    // One frame of the run's clock: false while waiting (or not running); otherwise the elapsed
    // real time `e` and the curve value `v` of the progress.
    bool Tick(double& e, float& v);
    // e has reached `during` (within the engine's due-time tolerance).
    bool Ended(double e) const;
    // The curve at the end of the run (progress 1 forward, 0 backward).
    float EndValue() const;
    // One frame of a vertical move of the rectangle from `from`.y to `to`.y with x kept at
    // `keepX`: inside the run the anchored position becomes (keepX, y) (no final snap); past its
    // end a `forever` tween flips direction and starts a new run, any other stops.
    void StepVerticalMove(km::RectTransform* rect, const glm::vec2& from, const glm::vec2& to, float keepX,
                          bool forever, glm::vec2& pos);
};

}  // namespace tarvo
