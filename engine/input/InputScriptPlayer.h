#pragma once
// InputScriptPlayer: replays an InputScript (engine/input/InputScript.h) as device input.
//
// Each frame, Sample(frame, time) runs the actions due by then (frame >= WHEN, or time reaching
// WHEN seconds within Time::kDueTolerance) and the follow-up steps of earlier drags, taps and key
// presses, then returns the frame's InputFrame: the touch list of an emulated TouchSurface, the
// key events and the app pause / resume events. Frames must be sampled in increasing order.
//
// Taps on buttons: when a `tapbutton` is due, the resolver (set by the UI layer) maps the object
// path to a screen point, and the tap goes there through the normal touch path. The resolver
// returns nothing for an unknown or ambiguous path (and logs nothing itself); without a
// resolver every path is unknown.
//
// Errors (an unresolved path; a finger put down twice, or moved or lifted while not down): one
// error line naming the script line, then the player is in its error state: HasError() is true,
// ExitCode() is 2 and no later action runs (fingers already down stay down). The runner checks
// HasError() after every frame and exits with ExitCode().
//
// Waiting taps (`tapwait`): once due, the line asks the wait resolver every frame for the point
// of its one tappable button and taps there when it answers; after the line's SECONDS of sampled
// time without an answer it fails as an unresolved path does. Without a wait resolver it never
// answers.
//
// GUI presses (`gui press TEXT`): once due, the line asks the GUI press handler every frame; the
// handler presses the button when the last GUI pass drew one with that text and answers true.
// After 60 s of sampled time without one the line fails as an unresolved path does. Without a
// handler it never answers. (The input module comes before the GUI: the runner sets the handler.)
//
// Other touches (the automatic player's) can be merged into each frame sampled through the frame
// loop: SetExtraTouches; their finger numbers must differ from the script's.
//
// Hooking it into the frame loop (what the runner does with --input):
//   player.SetAppPauseHandler([](bool paused) { km::FrameLoop::RaisePause(paused); });
//   player.AttachToFrameLoop();  // FramePhase::Input: Input::BeginFrame(Sample(FrameCount,
//                                // RealTime)), then the pause handler for each pause/resume
// Without a pause handler the pause and resume events are dropped.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/FrameSystems.h"
#include "engine/input/InputFrame.h"
#include "engine/input/InputScript.h"
#include "engine/input/TouchSurface.h"

namespace km {

class InputScriptPlayer {
public:
    using ButtonResolver = std::function<std::optional<glm::vec2>(std::string_view path)>;

    explicit InputScriptPlayer(InputScript script);
    ~InputScriptPlayer();
    InputScriptPlayer(const InputScriptPlayer&) = delete;
    InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

    void SetButtonResolver(ButtonResolver resolver) { resolver_ = std::move(resolver); }
    // Answers a `tapwait` path with the point to tap, or nothing while there is none yet.
    void SetWaitResolver(ButtonResolver resolver) { waitResolver_ = std::move(resolver); }
    // Presses the GUI button with this text when the last pass drew one; true when it did.
    void SetGuiPressHandler(std::function<bool(std::string_view text)> handler) {
        guiPress_ = std::move(handler);
    }
    // Called once per frame sampled through the frame loop, after the script's own sample; its
    // touches are appended to the frame's.
    void SetExtraTouches(std::function<std::vector<Touch>()> source) { extraTouches_ = std::move(source); }
    // Called for each pause (true) / resume (false) when sampled through the frame loop.
    void SetAppPauseHandler(std::function<void(bool paused)> handler) { pauseHandler_ = std::move(handler); }
    // Called for a "dumpui" line when sampled through the frame loop (the runner prints the UI).
    void SetDumpHandler(std::function<void()> handler) { dumpHandler_ = std::move(handler); }

    const InputFrame& Sample(int64_t frame, double time);

    bool HasError() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    int ExitCode() const { return HasError() ? 2 : 0; }
    // Every action and follow-up step has run.
    bool IsDone() const;

    // Registers the player as the frame loop's input system (replacing an earlier attachment).
    // The player must outlive the attachment; the destructor detaches.
    void AttachToFrameLoop();
    void DetachFromFrameLoop();

private:
    struct Pending {
        int64_t frame = 0;
        int line = 0;
        enum class Op { Move, Up, KeyUp } op = Op::Move;
        int finger = 0;
        int key = 0;
        glm::vec2 point{0.0f};
    };
    struct Waiting {
        size_t action = 0;
        double since = 0;
    };
    void Run(const InputAction& a, int64_t frame, double time);
    void TapAt(const InputAction& a, int64_t frame, const glm::vec2& p);
    void RunWaits(int64_t frame, double time);
    void RunPending(const Pending& p);
    void Fail(int line, const std::string& what);

    InputScript script_;
    std::vector<bool> done_;
    std::vector<Pending> pending_;
    std::vector<Waiting> waiting_;
    TouchSurface surface_;
    InputFrame frame_;
    ButtonResolver resolver_;
    ButtonResolver waitResolver_;
    std::function<bool(std::string_view)> guiPress_;
    std::function<std::vector<Touch>()> extraTouches_;
    std::function<void(bool)> pauseHandler_;
    std::function<void()> dumpHandler_;
    std::string error_;
    SystemToken system_;
};

}  // namespace km
