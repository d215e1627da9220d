/*
 * Gives each level its line prefix, passes a message on to the attached targets in order, and
 * fills numbered placeholders in a text. The logger's line methods format first, then hand the
 * finished text to WriteLine.
 */
#include "data/tables/Logger.h"

namespace tabfile {

const char* LogTarget::LevelToString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "tabfile [Debug] ";
        case LogLevel::Info:
            return "tabfile [Info] ";
        case LogLevel::Warnning:
            return "tabfile [Warn] ";
        case LogLevel::Error:
            return "tabfile [Error] ";
    }
    return "tabfile [Unknown] ";
}

void Logger::WriteLine(LogLevel level, std::string_view msg) {
    for (auto& target : targets_)
        if (target) target->WriteLog(level, msg);
}

std::string FormatNumbered(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 16);
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            const size_t close = format.find('}', i + 1);
            // An empty "{}" is turned away here: with no digit to check, it would otherwise pass
            // as index 0.
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (format[k] < '0' || format[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(format[k] - '0');
                }
                // With the single argument "a", "{0}{1}" gives "a{1}": index 1 is out of range, so
                // just the '{' is copied below and the scan goes on at '1'.
                if (digits && index < args.size()) {
                    out += args[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += format[i++];
    }
    return out;
}

}  // namespace tabfile
