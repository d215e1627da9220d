#pragma once
// Framework time and text helpers.

#include <string>
#include <string_view>

namespace Qel::Util {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class FrameUtils {
public:
    // Whole seconds from 1970-01-01 00:00 in the device's local time zone to the current UTC time:
    // the Unix time minus the UTC offset, truncated. Compare it only with values this function
    // gave earlier. Reads the engine's wall clock.
    static int GetCurrentTimeUnix();
    // 1970-01-01 00:00 converted to local time (UTC plus the device's offset), plus the seconds.
    static LocalDateTime GetUnixDateTime(long long seconds);
    // False for an empty text; else whether it starts with "{" and ends with "}".
    static bool checkJsonFormat(std::string_view text);
    // The empty text (kept for the callers of the framework's language look-up).
    static std::string GetLanguage(int id);
};

}  // namespace Qel::Util
