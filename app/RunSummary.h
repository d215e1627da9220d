#pragma once
// RunSummary: what one run of the game did, told on standard error when it ends, e.g.
//
//   kestrelmark: 600 frames, 10.00 s of game time
//     scene   Splash
//     panels  LoadingPanel_EN(Clone), QuitRootPaneNew(Clone), LoadingRoot(Clone)
//     saves   player.bin 3, prefs 1
//     errors  0
//     folder  /home/me/.local/share/kestrelmark
//
// From Begin on it watches the trace (`save` lines, and `ui open` / `ui close` for the panels
// still open) and the log (error lines). The trace reaches standard output only when it is asked
// for; log lines reach standard error as they did ("[level] text"; error lines go to the printed
// trace instead when there is one), and only error lines when quiet. Ending the summary (its
// destructor) turns the trace off and gives the log its default output back.
// Thread-safe: trace and log lines may come from the worker.

#include <cstdint>
#include <memory>
#include <string>

namespace km::app {

class RunSummary {
public:
    RunSummary();
    ~RunSummary();
    RunSummary(const RunSummary&) = delete;
    RunSummary& operator=(const RunSummary&) = delete;

    void Begin(bool printTrace, bool quiet);
    // The summary text as above (several lines, ending with a newline).
    std::string Text(int64_t frames, double gameSeconds, const std::string& scene,
                     const std::string& folder) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace km::app
