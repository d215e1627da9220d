#pragma once
// Engine log: levelled, thread-safe, with an injectable sink so tests can assert on lines.
// Error lines are also written to the trace as `error` lines.

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace km {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

// A sink receives every line at or above the minimum level. Called under the log's lock, from
// whatever thread wrote the line.
using LogSink = std::function<void(LogLevel, std::string_view)>;

// The log-message event: every line written, whatever the minimum level, goes to each listener
// in the order they were added. Listeners run on the thread that wrote the line, after the log's
// lock is released (a listener may write lines itself); a listener added or removed while a line
// is handed out takes effect from the next line.
using LogListener = std::function<void(LogLevel, std::string_view)>;

class Log {
public:
    static void Write(LogLevel level, std::string_view message);

    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... A>
    static void Debugf(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Infof(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Replaces the sink; an empty sink restores the default (stderr, "[level] message").
    static void SetSink(LogSink sink);
    // Also appends every line to this file (the runner's --log); empty path closes it.
    static bool SetFile(const std::string& path);
    static void SetMinLevel(LogLevel level);
    // Adds a listener of the log-message event; returns its id (0 for an empty listener, which
    // is not added). Removing an unknown id does nothing.
    static int AddListener(LogListener listener);
    static void RemoveListener(int id);
    static LogLevel MinLevel();

    // Default sink, minimum level Info, no file, no listener. The service registry's reset ("km.core.log", in
    // the core layer) does this too, so a test that resets everything sets its sink again.
    static void Reset();
};

}  // namespace km
