/*
 * Hooks the UI into the frame loop through two registered callbacks, whose tokens sit in one
 * shared resettable state. EnsureStarted registers them once; Reset removes them and clears the
 * state, so that a later start registers them afresh.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/FrameSystems.h"
#include "engine/core/Resettable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTrace.h"

namespace km {

namespace {
struct State {
    bool started = false;
    SystemToken input;
    SystemToken flush;
};
State& S() {
    static Resettable<State> s("km.ui.system", ResetLayer::Systems, [](State&) { UiSystem::Reset(); });
    return *s;
}
}  // namespace

void UiSystem::EnsureStarted() {
    State& s = S();
    if (s.started) return;
    s.started = true;
    s.input = FrameSystems::Add(
        FramePhase::Input, "ui", [] { UiSystem::FrameStart(); }, kInputOrder);
    s.flush = FrameSystems::Add(FramePhase::Flush, "ui.trace", [] { UiTrace::CheckDestroyed(); });
}

bool UiSystem::IsStarted() {
    return S().started;
}

void UiSystem::FrameStart() {
    // Pointer dispatch comes last, so that it works on this frame's canvases and layout and not on
    // last frame's.
    Canvas::RefreshAll();
    LayoutGroup::RebuildAll();
    EventSystem::DispatchFrame();
}

void UiSystem::Reset() {
    State& s = S();
    if (s.started) {
        FrameSystems::Remove(s.input);
        FrameSystems::Remove(s.flush);
    }
    s = State{};
}

}  // namespace km
