/*
 * Makes the day text from the clock set by SetClock, or from the engine's wall clock when that
 * function is empty. Both paths use one zero-padded pattern, so equal dates give equal texts.
 */
#include "data/player/DateText.h"

#include <fmt/format.h>

#include "engine/core/Resettable.h"
#include "engine/time/Time.h"

namespace corvane {
namespace {

struct State {
    DateText::Clock clock;
};

State& GetState() {
    static km::Resettable<State> state("corvane::DateText", km::ResetLayer::Game);
    return *state;
}

}  // namespace

std::string DateText::Today() {
    auto& clock = GetState().clock;
    if (clock) return Format(clock());
    // The engine's wall clock: the local date of the device (fixed in headless runs and tests).
    const km::LocalDate d = km::Time::Wall().LocalToday();
    return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day);
}

std::string DateText::Format(std::chrono::system_clock::time_point when) {
    // Rounding down to whole days drops the time: 2024-03-09 23:59 UTC still gives "2024-03-09",
    // and moments before 1970 keep their own day.
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(when)};
    return fmt::format("{:04}-{:02}-{:02}", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                       static_cast<unsigned>(ymd.day()));
}

void DateText::SetClock(Clock clock) {
    GetState().clock = std::move(clock);
}

}  // namespace corvane
