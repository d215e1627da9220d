// The "today" text of the daily counters.
#include "data/player/DateText.h"

#include <gtest/gtest.h>

#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace corvane {
namespace {

using namespace std::chrono;

class DateTextTest : public km::test::EngineTest {};

TEST_F(DateTextTest, FixedFormFromTheClock) {
    const auto at = [](int y, unsigned m, unsigned d, int h) {
        return sys_days{year{y} / month{m} / day{d}} + hours{h};
    };
    DateText::SetClock([&] { return at(2024, 3, 9, 23); });
    EXPECT_EQ(DateText::Today(), "2024-03-09");
    EXPECT_EQ(DateText::Format(at(1999, 12, 31, 0)), "1999-12-31");
    EXPECT_EQ(DateText::Format(at(2025, 1, 1, 0) - seconds{1}), "2024-12-31");

    // Back to the engine's wall clock: its local date, offset included.
    ResetAll();
    km::Time::SetWallClock(std::make_unique<km::FixedWallClock>(
        static_cast<double>(duration_cast<seconds>(at(2024, 3, 9, 23).time_since_epoch()).count()), 120,
        false));
    EXPECT_EQ(DateText::Today(), "2024-03-10");
}

}  // namespace
}  // namespace corvane
