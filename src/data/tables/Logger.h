#pragma once
// The table set's own small levelled logger. It writes to the outputs attached to it, in order;
// a fresh logger has none, so its lines go nowhere until an output is attached.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tabfile {

enum class LogLevel : int32_t { Debug = 0, Info = 1, Warnning = 2, Error = 3 };

// One output of a Logger. The base writes nothing.
class LogTarget {
public:
    virtual ~LogTarget() = default;
    virtual void WriteLog(LogLevel level, std::string_view msg) {}
    // "tabfile [Debug] ", "tabfile [Info] ", "tabfile [Warn] ", "tabfile [Error] ", else
    // "tabfile [Unknown] ".
    static const char* LevelToString(LogLevel level);
};

// The debugger output; writes nothing either.
class DebuggerTarget : public LogTarget {
public:
    void WriteLog(LogLevel level, std::string_view msg) override {}
};

// Fills the numbered placeholders {0}, {1}, ... of `format` with `args` (texts). A placeholder
// without an argument is kept as it stands.
std::string FormatNumbered(std::string_view format, const std::vector<std::string>& args);

class Logger {
public:
    void AddTarget(std::shared_ptr<LogTarget> target) { targets_.push_back(std::move(target)); }
    void ClearTargets() { targets_.clear(); }
    bool HasTargets() const { return !targets_.empty(); }
    void WriteLine(LogLevel level, std::string_view msg);

    template <class... A>
    void DebugLine(std::string_view format, const A&... args) {
        Line(LogLevel::Debug, format, args...);
    }
    template <class... A>
    void InfoLine(std::string_view format, const A&... args) {
        Line(LogLevel::Info, format, args...);
    }
    template <class... A>
    void WarningLine(std::string_view format, const A&... args) {
        Line(LogLevel::Warnning, format, args...);
    }
    template <class... A>
    void ErrorLine(std::string_view format, const A&... args) {
        Line(LogLevel::Error, format, args...);
    }

private:
    template <class... A>
    void Line(LogLevel level, std::string_view format, const A&... args) {
        if (targets_.empty()) return;  // nothing would see it: skip the formatting
        WriteLine(level, FormatNumbered(format, {fmt::format("{}", args)...}));
    }

    std::vector<std::shared_ptr<LogTarget>> targets_;
};

}  // namespace tabfile
