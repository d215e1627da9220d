// The "today" text of the daily counters.
#include "data/DateText.h"

#include <gtest/gtest.h>

#include "engine/core/ServiceRegistry.h"
#include "support/EngineTest.h"

namespace corvane {
namespace {

using namespace std::chrono;

class DateTextTest : public km::test::EngineTest {};

TEST_F(DateTextTest, FixedFormFromTheClock) {
    const auto at = [](int y, unsigned m, unsigned d, int h) {
        return sys_days{year{y} / month{m} / day{d}} + hours{h};
    };
    // The lambda holds `at` by reference, so this clock must be replaced before the test body
    // returns.
    DateText::SetClock([&] { return at(2024, 3, 9, 23); });
    // 23:00 still belongs to 9 March, and month and day are padded to two digits.
    EXPECT_EQ(DateText::Today(), "2024-03-09");
    EXPECT_EQ(DateText::Format(at(1999, 12, 31, 0)), "1999-12-31");
    // One second before midnight is 23:59:59 on the day before, so year, month and day step back
    // together.
    EXPECT_EQ(DateText::Format(at(2025, 1, 1, 0) - seconds{1}), "2024-12-31");

    km::ServiceRegistry::ResetAll();  // back to the system clock
    EXPECT_EQ(DateText::Today(), DateText::Format(system_clock::now()));
}

}  // namespace
}  // namespace corvane
