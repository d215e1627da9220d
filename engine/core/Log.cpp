/*
 * Each line goes to the listeners first, then through the level filter to the file and to the sink
 * or stderr, and errors end in the trace. All settings live in one LogState behind one lock, which
 * is held while the file and sink are written but not while listeners or the trace run.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"

namespace km {
namespace {

// The mutex is recursive because the sink runs with it held: a sink that calls back into Log on
// the same thread re-enters instead of deadlocking.
struct LogState {
    std::recursive_mutex mutex;
    LogSink sink;
    LogLevel minLevel = LogLevel::Info;
    std::FILE* file = nullptr;
    // Listeners, copied out under the lock before each hand-out.
    std::vector<std::pair<int, std::shared_ptr<LogListener>>> listeners;
    int nextListener = 1;
};

LogState& State() {
    static Resettable<LogState> state("km.core.log", ResetLayer::Core, [](LogState&) { Log::Reset(); });
    return *state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<std::shared_ptr<LogListener>> listeners;
    {
        std::lock_guard lock(s.mutex);
        listeners.reserve(s.listeners.size());
        for (const auto& [id, l] : s.listeners)
            listeners.push_back(l);
    }
    // The shared_ptr copies keep a listener alive until its call returns, even if RemoveListener
    // drops it meanwhile.
    for (const auto& l : listeners)
        (*l)(level, message);
    {
        std::lock_guard lock(s.mutex);
        // Lines below the minimum stop here, so they have reached listeners only. Error is the
        // highest level, so this return cannot skip the trace line at the end.
        if (level < s.minLevel) return;
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                         message.data());
            // Flushing after each line hands it to the system at once, so it is not lost in the
            // buffer if the process crashes.
            std::fflush(s.file);
        }
        if (s.sink) {
            s.sink(level, message);
        } else if (!Trace::Enabled() || level != LogLevel::Error) {
            // With no sink and tracing enabled, an error is not printed here; it goes out through
            // Trace::Emit below.
            std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                         message.data());
        }
    }
    if (level == LogLevel::Error) Trace::Emit("error", message);
}

void Log::SetSink(LogSink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

bool Log::SetFile(const std::string& path) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) {
        std::fclose(s.file);
        s.file = nullptr;
    }
    if (path.empty()) return true;
    // The previous file is already closed, so a failed open leaves no log file at all.
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::SetMinLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minLevel = level;
}

LogLevel Log::MinLevel() {
    std::lock_guard lock(State().mutex);
    return State().minLevel;
}

int Log::AddListener(LogListener listener) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (!listener) return 0;
    // Ids start at 1, which keeps 0 free to mean "not added". Reset does not rewind the counter,
    // so an old id cannot remove a newer listener.
    const int id = s.nextListener++;
    s.listeners.emplace_back(id, std::make_shared<LogListener>(std::move(listener)));
    return id;
}

void Log::RemoveListener(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.listeners, [id](const auto& e) { return e.first == id; });
}

void Log::Reset() {
    {
        std::lock_guard lock(State().mutex);
        State().listeners.clear();
    }
    SetSink({});
    SetFile({});
    SetMinLevel(LogLevel::Info);
}

}  // namespace km
