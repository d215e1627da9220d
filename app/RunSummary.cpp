/*
 * Gathers what a run did from two callbacks, one for trace lines and one for log lines, into a
 * shared State, and formats it on request. Begin stores the two flags before it installs the
 * callbacks, which read them without the lock. The mutex guards the lists and the error count,
 * which Text reads under the same lock.
 */
#include "app/RunSummary.h"

#include <fmt/format.h>

#include <cstdio>
#include <mutex>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace km::app {

struct RunSummary::State {
    std::mutex mutex;
    bool printTrace = false;
    bool quiet = false;
    std::vector<std::pair<std::string, int>> saves;  // file, writes (in order of the first write)
    std::vector<std::string> panels;                 // open, in order of opening
    int errors = 0;

    // A trace line: `f<frame> <kind> <name> [details]`.
    void OnTrace(std::string_view line) {
        if (printTrace) {
            std::fwrite(line.data(), 1, line.size(), stdout);
            std::fputc('\n', stdout);
        }
        // Skips the frame field: in "f12 save player.bin" the space is at 3, so rest is "save
        // player.bin" and the file "player.bin". A line without a space is still printed above but
        // not counted.
        const size_t kindAt = line.find(' ');
        if (kindAt == std::string_view::npos) return;
        std::string_view rest = line.substr(kindAt + 1);
        std::lock_guard lock(mutex);
        if (rest.rfind("save ", 0) == 0) {
            const std::string file(rest.substr(5));
            for (auto& [name, count] : saves)
                if (name == file) {
                    ++count;
                    return;
                }
            saves.emplace_back(file, 1);
        } else if (rest.rfind("ui open ", 0) == 0) {
            panels.emplace_back(rest.substr(8));
        } else if (rest.rfind("ui close ", 0) == 0) {
            // Names can repeat when a panel is open twice, so one close removes only the earliest
            // match. The loop must stop there because erase invalidates the iterator. A close
            // without a matching open changes nothing.
            for (auto it = panels.begin(); it != panels.end(); ++it)
                if (*it == rest.substr(9)) {
                    panels.erase(it);
                    break;
                }
        }
    }

    // Errors are counted whether or not they are printed. The lock ends before the write to
    // stderr, so slow output does not hold up OnTrace.
    void OnLog(LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) {
            std::lock_guard lock(mutex);
            ++errors;
        }
        // An error line is in the printed trace already.
        if (level == LogLevel::Error ? printTrace : quiet) return;
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
};

namespace {

std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items)
        out += (out.empty() ? "" : ", ") + s;
    return out.empty() ? "none" : out;
}

}  // namespace

RunSummary::RunSummary() : state_(std::make_shared<State>()) {}

RunSummary::~RunSummary() {
    Trace::Disable();
    Log::SetSink({});
}

void RunSummary::Begin(bool printTrace, bool quiet) {
    state_->printTrace = printTrace;
    state_->quiet = quiet;
    // The callbacks capture this copy, not the RunSummary, so the State lives as long as either
    // callback does.
    std::shared_ptr<State> state = state_;
    Trace::Enable([state](std::string_view line) { state->OnTrace(line); });
    Log::SetSink([state](LogLevel level, std::string_view text) { state->OnLog(level, text); });
}

std::string RunSummary::Text(int64_t frames, double gameSeconds, const std::string& scene,
                             const std::string& folder) const {
    std::lock_guard lock(state_->mutex);
    std::vector<std::string> saves;
    for (const auto& [name, count] : state_->saves)
        saves.push_back(fmt::format("{} {}", name, count));
    return fmt::format(
        "kestrelmark: {} frames, {:.2f} s of game time\n"
        "  scene   {}\n"
        "  panels  {}\n"
        "  saves   {}\n"
        "  errors  {}\n"
        "  folder  {}\n",
        frames, gameSeconds, scene.empty() ? "none" : scene, Joined(state_->panels), Joined(saves),
        state_->errors, folder);
}

}  // namespace km::app
