#pragma once
// UiSystem: the UI's place in the frame loop (engine/loop/FrameLoop.h). Started by the first
// canvas (or explicitly); after a ServiceRegistry reset it starts again with the next canvas.
//   FramePhase::Input, order 100 (after input sampling): canvases brought up to date, every
//       layout group placed, then pointer dispatch (EventSystem::DispatchFrame).
//   FramePhase::Flush: `ui` trace lines for announced UI roots that were destroyed
//       (engine/ui/UiTrace.h).

namespace km {

class UiSystem {
public:
    static constexpr int kInputOrder = 100;

    static void EnsureStarted();
    static bool IsStarted();
    // The input-phase step, callable directly by tools without the frame loop.
    static void FrameStart();
    static void Reset();
};

}  // namespace km
