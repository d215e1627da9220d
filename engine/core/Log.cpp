#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"

namespace km {
namespace {

struct LogState {
    std::recursive_mutex mutex;
    LogSink sink;
    LogLevel minLevel = LogLevel::Info;
    std::FILE* file = nullptr;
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
    {
        std::lock_guard lock(s.mutex);
        if (level < s.minLevel) return;
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                         message.data());
            std::fflush(s.file);
        }
        if (s.sink) {
            s.sink(level, message);
        } else if (!Trace::Enabled() || level != LogLevel::Error) {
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

void Log::Reset() {
    SetSink({});
    SetFile({});
    SetMinLevel(LogLevel::Info);
}

}  // namespace km
