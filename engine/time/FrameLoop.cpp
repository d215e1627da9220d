/*
 * Runs the engine's frames: Step checks its arguments, then calls RunFrame once per frame, which
 * advances Time and drives the scene, routines, timers and registered systems in a fixed order.
 * The systems, the pause and quit listeners and the in-frame flag share one LoopState. AddSystem
 * files a callback under a phase, and RunFrame invokes that phase's list when its turn comes.
 */
#include "engine/time/FrameLoop.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"
#include "engine/time/Routine.h"
#include "engine/time/Time.h"
#include "engine/time/Timers.h"

namespace km {
namespace {

struct LoopState {
    // One list per phase, indexed by the phase's value, which is why the public methods refuse
    // values from Count upwards before indexing.
    std::array<CallbackList<>, static_cast<size_t>(FramePhase::Count)> systems;
    CallbackList<bool> pause;
    CallbackList<> quit;
    bool inFrame = false;
};

// The reset callback goes through FrameLoop::Reset, so the trace's frame number is cleared along
// with the lists.
LoopState& State() {
    static Resettable<LoopState> state("km.loop.frame", ResetLayer::Systems,
                                       [](LoopState&) { FrameLoop::Reset(); });
    return *state;
}

void RunSystems(FramePhase phase) {
    State().systems[static_cast<size_t>(phase)].Invoke();
}

// Time moves first, so everything later in the frame reads the new times and the trace carries the
// new frame number.
void RunFrame(double dt) {
    Time::BeginFrame(dt);
    Trace::SetFrame(Time::FrameCount());

    RunSystems(FramePhase::Input);

    // Runs zero or more times per frame. From an empty accumulator, 0.05 s of game time with a
    // 0.02 s step gives two passes and leaves 0.01 s for a later frame.
    while (Time::NextFixedStep()) {
        SceneWorld::RunPendingStarts();
        SceneWorld::RunFixedUpdate();
        RunSystems(FramePhase::Physics);
    }
    Time::EndFixedSteps();

    SceneWorld::RunPendingStarts();
    SceneWorld::RunUpdate();

    Routines::RunFrame();
    Timers::RunFrame();
    RunSystems(FramePhase::Tweens);

    RunSystems(FramePhase::Animation);

    SceneWorld::RunLateUpdate();

    Routines::RunEndOfFrame();

    SceneWorld::FlushDestroyed();
    SceneManager::ProcessPendingLoads();
    // Flushed a second time so that whatever the loads destroyed is handled before the Flush
    // systems run.
    SceneWorld::FlushDestroyed();
    RunSystems(FramePhase::Flush);
}

}  // namespace

SystemToken FrameLoop::AddSystem(FramePhase phase, std::string_view name, std::function<void()> fn,
                                 int order) {
    if (phase >= FramePhase::Count || !fn) {
        Log::Errorf("FrameLoop: cannot add system '{}' (no phase or no function)", name);
        return {};
    }
    return SystemToken{phase, State().systems[static_cast<size_t>(phase)].Add(std::move(fn), order)};
}

void FrameLoop::RemoveSystem(SystemToken token) {
    if (token.phase >= FramePhase::Count) return;
    State().systems[static_cast<size_t>(token.phase)].Remove(token.token);
}

size_t FrameLoop::SystemCount(FramePhase phase) {
    if (phase >= FramePhase::Count) return 0;
    return State().systems[static_cast<size_t>(phase)].Size();
}

void FrameLoop::Step(int frames, double dt) {
    auto& s = State();
    // A nested Step would advance the clocks halfway through the running frame.
    if (s.inFrame) {
        Log::Error("FrameLoop: Step called from inside a frame; ignored");
        return;
    }
    // Written as a negation so that NaN is refused too.
    if (!(dt >= 0)) {
        Log::Errorf("FrameLoop: frame time must be 0 or more (got {})", dt);
        return;
    }
    // A count of zero or less runs nothing.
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

// Lists are emptied in place, so references handed out by ApplicationPause and ApplicationQuit
// keep pointing at the lists in use.
void FrameLoop::Reset() {
    auto& s = State();
    for (auto& list : s.systems)
        list.Clear();
    s.pause.Clear();
    s.quit.Clear();
    s.inFrame = false;
    Trace::SetFrame(0);  // the frame loop owns the trace's frame number
}

}  // namespace km
