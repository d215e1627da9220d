#pragma once
// AnimationSystem: advances every active-and-enabled clip player, then every animator, once per
// frame in the frame loop's animation phase (FramePhase::Animation, order kAnimationPhaseOrder),
// by the frame's scaled time (Time::DeltaTime(); time scale 0 freezes them). It registers that
// phase callback itself when the first player or animator is enabled, so nothing else has to
// call it; Advance(dt) is public for tools that drive animation without the frame loop.
// Registered with the ServiceRegistry ("km.anim.system").

#include <cstddef>

namespace km {

class ClipPlayer;
class Animator;

class AnimationSystem {
public:
    static void Advance(double dt);

    static size_t PlayerCount();
    static size_t AnimatorCount();

    // Component side (OnEnable / OnDisable).
    static void Add(ClipPlayer* p);
    static void Remove(ClipPlayer* p);
    static void Add(Animator* a);
    static void Remove(Animator* a);

    static void Reset();
};

}  // namespace km
