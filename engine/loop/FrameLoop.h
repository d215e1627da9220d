#pragma once
// FrameLoop: the engine's frame, in this exact order (tests drive it with Step(frames, dt)):
//
//   0. Time::BeginFrame: frame count + 1 (frame 1 is the first Step), real time += dt,
//      game time += dt * time scale, the fixed-step accumulator += dt * time scale.
//      Trace::SetFrame(frame).
//   1. systems of FramePhase::Input: input sampled, pointer events dispatched to the UI.
//   2. fixed steps, while the accumulator holds a whole step (at most
//      Time::MaxFixedStepsPerFrame()): pending first-run hooks (Start), FixedUpdate hooks, then
//      systems of FramePhase::Physics (the physics step, then its buffered contact callbacks).
//   3. pending first-run hooks (Start), then Update hooks, in creation order.
//   4. routines (Routines::RunFrame), then delayed calls (Timers::RunFrame), then systems of
//      FramePhase::Tweens (tweens and other game-/real-time timers).
//   5. systems of FramePhase::Animation: clip players and animators on game time, audio
//      sources on real time.
//   6. LateUpdate hooks.
//   7. end-of-frame waits resume (Routines::RunEndOfFrame).
//   8. deferred destruction (SceneWorld::FlushDestroyed: OnDisable, OnDestroy, free, children
//      first), async scene loads requested earlier complete (then destruction is flushed again),
//      then systems of FramePhase::Flush (compaction of listener and mediator tables, the
//      preference store's end-of-frame write).
//
// Delayed calls, one rule for all of them (routine waits on seconds, Timers,
// Timers::DestroyAfter, DelayedCalls by name, Tweens::DelayedCall): a call made with a delay of d
// seconds is due at the frame clock's time when it is made plus d, where the frame clock is
// Time::FrameGameTime() (game time) or Time::RealTime() (real time): the frame's time, set in
// step 0, also inside a fixed step (never the fixed-step time). It fires in the first later frame
// whose clock reaches the due time (Time::Reached), in its own phase of step 4, never in the
// frame it was made (even for d = 0). Made between frames, the next frame is the first that can
// fire it. So a 2 s call made in frame N at 1/60 s per frame fires in frame N + 120, whichever
// kind.
//
// Each numbered phase's systems are those added to FrameSystems (engine/core/FrameSystems.h),
// run by (order, registration). Every list dispatched above follows the PhaseList rules
// (engine/core/PhaseList.h): additions during a pass join after it, removals become tombstones.
//
// Application events: RaisePause(paused) and RaiseQuit() call OnApplicationPause/Quit on every
// live component of active objects, then the ApplicationPause/ApplicationQuit subscribers.

#include "engine/core/CallbackList.h"
#include "engine/core/FrameSystems.h"

namespace km {

class FrameLoop {
public:
    // Runs `frames` frames of `dt` real seconds each. Refused (one log line) inside a frame.
    static void Step(int frames, double dt = 1.0 / 60.0);
    static bool InFrame();

    static void RaisePause(bool paused);
    static void RaiseQuit();
    static CallbackList<bool>& ApplicationPause();
    static CallbackList<>& ApplicationQuit();

    static void Reset();
};

}  // namespace km
