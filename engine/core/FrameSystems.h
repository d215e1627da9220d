#pragma once
// FrameSystems: what the engine advances every frame, by phase. A module that does work each
// frame (physics, animation, audio, UI, tweens, file reads, the preference store's write, ...)
// adds a system here when it starts up; the frame loop (engine/loop/FrameLoop.h) runs each
// phase's systems at the phase's place in the frame.
//
//   km::SystemToken t = km::FrameSystems::Add(km::FramePhase::Physics, "physics",
//                                             [] { world.Step(km::Time::DeltaTime()); }, 0);
//   km::FrameSystems::Remove(t);
//
// Within a phase, systems run by (order, registration); equal orders keep registration order.
// Each phase's list follows the PhaseList rules (PhaseList.h): a system added during a pass first
// runs in the next one, a removed one becomes a tombstone. A system reads km::Time for its dt
// (inside FramePhase::Physics, DeltaTime() is the fixed step). The service registry's reset
// clears every system: a service adds its own again when it is made anew.
//
// PhaseSystem holds one such registration for a list of components (ActiveList.h): Ensure adds
// it the first time a component joins, and again once a reset has cleared it.

#include <cstddef>
#include <functional>
#include <string_view>

#include "engine/core/CallbackList.h"

namespace km {

enum class FramePhase : int { Input = 0, Physics, Tweens, Animation, Flush, Count };

// Names one registered system; a default token is null (Remove ignores it).
struct SystemToken {
    FramePhase phase = FramePhase::Count;
    CallbackToken token;
    bool IsNull() const { return token.IsNull(); }
};

class FrameSystems {
public:
    // Refused (one log line, null token) without a phase or a function.
    static SystemToken Add(FramePhase phase, std::string_view name, std::function<void()> fn, int order = 0);
    static void Remove(SystemToken token);
    static size_t Count(FramePhase phase);
    // Runs the phase's systems (the frame loop's call).
    static void Run(FramePhase phase);
};

class PhaseSystem {
public:
    void Ensure(FramePhase phase, std::string_view name, int order, std::function<void()> fn) {
        if (token_.IsNull()) token_ = FrameSystems::Add(phase, name, std::move(fn), order);
    }
    void Forget() { token_ = {}; }
    bool Registered() const { return !token_.IsNull(); }

private:
    SystemToken token_;
};

// Orders within FramePhase::Animation.
inline constexpr int kAnimationPhaseOrder = 0;
inline constexpr int kParticlePhaseOrder = 10;
inline constexpr int kAudioPhaseOrder = 20;

}  // namespace km
