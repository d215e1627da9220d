/*
 * Keeps one callback list per frame phase, which Add fills and Run invokes. The token from Add
 * carries its phase, so Remove goes straight to the right list. Every entry point checks the
 * phase's range before using it as an array index.
 */
#include "engine/core/FrameSystems.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

using PhaseLists = std::array<CallbackList<>, static_cast<size_t>(FramePhase::Count)>;

// The lists are created on first use, so Add needs no earlier setup call.
PhaseLists& Lists() {
    // Cleared in place: tokens given out before a reset stay stale.
    static Resettable<PhaseLists> lists("km.core.framesystems", ResetLayer::Core, [](PhaseLists& l) {
        for (auto& list : l)
            list.Clear();
    });
    return *lists;
}

}  // namespace

SystemToken FrameSystems::Add(FramePhase phase, std::string_view name, std::function<void()> fn, int order) {
    if (phase >= FramePhase::Count || phase < FramePhase::Input || !fn) {
        Log::Errorf("FrameSystems: cannot add system '{}' (no phase or no function)", name);
        return {};
    }
    return SystemToken{phase, Lists()[static_cast<size_t>(phase)].Add(std::move(fn), order)};
}

void FrameSystems::Remove(SystemToken token) {
    // A default token has phase Count and stops here, which makes removing it harmless.
    if (token.phase >= FramePhase::Count || token.phase < FramePhase::Input) return;
    Lists()[static_cast<size_t>(token.phase)].Remove(token.token);
}

size_t FrameSystems::Count(FramePhase phase) {
    if (phase >= FramePhase::Count || phase < FramePhase::Input) return 0;
    return Lists()[static_cast<size_t>(phase)].Size();
}

void FrameSystems::Run(FramePhase phase) {
    if (phase >= FramePhase::Count || phase < FramePhase::Input) return;
    Lists()[static_cast<size_t>(phase)].Invoke();
}

}  // namespace km
