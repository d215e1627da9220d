#pragma once
// DateText: the "today" text that daily counters store and compare ("yyyy-MM-dd", the same on
// every machine and in every language). By default it is the local date of the engine's wall
// clock (km::Time::Wall()); tests may set another clock, whose instant is read as a UTC date.

#include <chrono>
#include <functional>
#include <string>

namespace corvane {

class DateText {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    // Today's text by the clock.
    static std::string Today();
    // The date text of a moment ("2024-03-09").
    static std::string Format(std::chrono::system_clock::time_point when);

    // Replaces the clock; an empty function restores the engine's wall clock.
    static void SetClock(Clock clock);
    static void Reset() { SetClock({}); }
};

}  // namespace corvane
