#pragma once
// LogData: one message collected by the log overlay (ShowLog.h): its text and its stack trace.
// The engine keeps no stack traces, so the overlay's entries carry an empty one.

#include <string>

namespace corvane {

struct LogData {
    std::string output;
    std::string stack;

    static LogData Init(std::string o, std::string s) { return LogData{std::move(o), std::move(s)}; }
    // Draws two laid-out labels of the immediate-mode GUI: the message, then the stack trace.
    void Show() const;
};

}  // namespace corvane
