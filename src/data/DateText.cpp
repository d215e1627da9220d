/*
 * Turns a moment into year-month-day text, taking the current moment from a clock that can be
 * swapped. An unset clock means the system clock. The first access to the shared state also
 * registers its reset.
 */
#include "data/DateText.h"

#include <fmt/format.h>

#include "engine/core/ServiceRegistry.h"

namespace corvane {
namespace {

struct State {
    DateText::Clock clock;
};

State& GetState() {
    static State state;
    static const bool registered = [] {
        km::ServiceRegistry::RegisterReset("corvane.DateText", [] { DateText::Reset(); });
        return true;
    }();
    (void)registered;
    return state;
}

}  // namespace

std::string DateText::Today() {
    auto& clock = GetState().clock;
    return Format(clock ? clock() : std::chrono::system_clock::now());
}

std::string DateText::Format(std::chrono::system_clock::time_point when) {
    // Rounds down to the day in UTC, so moments before 1970 also land on their own date.
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(when)};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

void DateText::SetClock(Clock clock) {
    GetState().clock = std::move(clock);
}

}  // namespace corvane
