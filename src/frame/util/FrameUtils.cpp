/*
 * Converts between the engine's wall clock, second counts and local calendar fields, and makes a
 * cheap check of a text's outer braces.
 */
#include "frame/util/FrameUtils.h"

#include <cmath>

#include "engine/time/Time.h"

namespace Qel::Util {

int FrameUtils::GetCurrentTimeUnix() {
    const km::WallClock& wall = km::Time::Wall();
    return static_cast<int>(std::trunc(wall.UtcNow() - wall.LocalOffsetMinutes() * 60.0));
}

LocalDateTime FrameUtils::GetUnixDateTime(long long seconds) {
    const long long local = seconds + static_cast<long long>(km::Time::Wall().LocalOffsetMinutes()) * 60;
    long long days = local / 86400;
    long long rest = local % 86400;
    // Division truncates towards zero, so times before 1970 need a step down: local = -1 gives
    // days 0 and rest -1, which become day -1 and 86399, that is 23:59:59 on the last day of 1969.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const km::LocalDate date = km::WallClock::DateOf(static_cast<double>(days) * 86400.0, 0);
    LocalDateTime out;
    out.year = date.year;
    out.month = date.month;
    out.day = date.day;
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest % 3600 / 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

bool FrameUtils::checkJsonFormat(std::string_view text) {
    if (text.empty()) return false;
    // The content between the braces is not parsed; a lone "{" fails because it is also the last
    // character.
    return text.front() == '{' && text.back() == '}';
}

std::string FrameUtils::GetLanguage(int) {
    return {};
}

}  // namespace Qel::Util
