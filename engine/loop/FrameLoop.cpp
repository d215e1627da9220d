/*
 * Drives frames one at a time: Step checks its arguments and raises the in-frame flags, and
 * RunFrame then calls the scene hooks, routines, timers and registered systems in a fixed order.
 * One resettable state holds the pause and quit subscribers and the flag that refuses a nested
 * Step. Pause and quit reach the scene's components first, then the subscribers.
 */
#include "engine/loop/FrameLoop.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"
#include "engine/time/Time.h"

namespace km {
namespace {

struct LoopState {
    CallbackList<bool> pause;
    CallbackList<> quit;
    bool inFrame = false;
};

LoopState& State() {
    static Resettable<LoopState> state("km.loop.frame", ResetLayer::Systems,
                                       [](LoopState&) { FrameLoop::Reset(); });
    return *state;
}

void RunFrame(double dt) {
    Time::BeginFrame(dt);
    Trace::SetFrame(Time::FrameCount());

    FrameSystems::Run(FramePhase::Input);

    while (Time::NextFixedStep()) {
        SceneWorld::RunPendingStarts();
        SceneWorld::RunFixedUpdate();
        FrameSystems::Run(FramePhase::Physics);
    }
    Time::EndFixedSteps();

    // Needed again after the fixed steps: the frame may have run none, and their hooks may have
    // left new components waiting for a first run.
    SceneWorld::RunPendingStarts();
    SceneWorld::RunUpdate();

    Routines::RunFrame();
    Timers::RunFrame();
    FrameSystems::Run(FramePhase::Tweens);

    FrameSystems::Run(FramePhase::Animation);

    SceneWorld::RunLateUpdate();

    Routines::RunEndOfFrame();

    SceneWorld::FlushDestroyed();
    SceneManager::ProcessPendingLoads();
    // Picks up whatever was destroyed while the loads completed, before the Flush systems run.
    SceneWorld::FlushDestroyed();
    FrameSystems::Run(FramePhase::Flush);
}

}  // namespace

void FrameLoop::Step(int frames, double dt) {
    auto& s = State();
    if (s.inFrame) {
        Log::Error("FrameLoop: Step called from inside a frame; ignored");
        return;
    }
    // Written as a negation so that NaN, which fails every ordered comparison, is refused along
    // with negative times. Zero is accepted.
    if (!(dt >= 0)) {
        Log::Errorf("FrameLoop: frame time must be 0 or more (got {})", dt);
        return;
    }
    for (int i = 0; i < frames; ++i) {
        s.inFrame = true;
        SceneWorld::SetInFrame(true);
        RunFrame(dt);
        SceneWorld::SetInFrame(false);
        s.inFrame = false;
        SceneWorld::FlushDestroyed();  // frees whatever the flush systems destroyed
    }
}

bool FrameLoop::InFrame() {
    return State().inFrame;
}

void FrameLoop::RaisePause(bool paused) {
    SceneWorld::BroadcastApplicationPause(paused);
    State().pause.Invoke(paused);
}

void FrameLoop::RaiseQuit() {
    SceneWorld::BroadcastApplicationQuit();
    State().quit.Invoke();
}

CallbackList<bool>& FrameLoop::ApplicationPause() {
    return State().pause;
}
CallbackList<>& FrameLoop::ApplicationQuit() {
    return State().quit;
}

void FrameLoop::Reset() {
    auto& s = State();
    s.pause.Clear();
    s.quit.Clear();
    s.inFrame = false;
}

}  // namespace km
