/*
 * Sends content problems to the log and to an optional collector, which share one resettable
 * state. Report does both, while Collect skips the log; the quiet flag silences only Report's log
 * line.
 */
#include "engine/res/ContentIssues.h"

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {
struct IssueState {
    ContentIssues::Collector collector;
    bool quiet = false;
};
IssueState& S() {
    static Resettable<IssueState> s("km.res.issues", ResetLayer::Systems);
    return *s;
}
}  // namespace

void ContentIssues::Report(std::string_view file, std::string_view jsonPath, std::string message,
                           bool fatal) {
    auto& s = S();
    if (!s.quiet) {
        // An empty JSON path means the whole document and is printed as "/", but the collector
        // gets it empty.
        std::string line = fmt::format("{}: {}: {}", file, jsonPath.empty() ? "/" : jsonPath, message);
        if (fatal) {
            Log::Error(line);
        } else {
            Log::Warning(line);
        }
    }
    // Runs after the log line is built, because the message is moved away here.
    if (s.collector)
        s.collector(ContentIssue{std::string(file), std::string(jsonPath), std::move(message), fatal});
}

void ContentIssues::Collect(std::string_view file, std::string_view jsonPath, std::string message,
                            bool fatal) {
    auto& s = S();
    if (s.collector)
        s.collector(ContentIssue{std::string(file), std::string(jsonPath), std::move(message), fatal});
}

ContentIssues::Collector ContentIssues::SetCollector(Collector collector) {
    // The previous collector is handed back so that a caller can restore it afterwards.
    auto old = std::move(S().collector);
    S().collector = std::move(collector);
    return old;
}

void ContentIssues::SetQuiet(bool quiet) {
    S().quiet = quiet;
}

void ContentIssues::Reset() {
    S().collector = nullptr;
    S().quiet = false;
}

}  // namespace km
