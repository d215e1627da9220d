/*
 * Pins down the time, id and shuffle helpers by replacing the sources they draw on: the wall clock
 * reads a field of the fixture, and integer draws come from a prepared queue. This makes ids,
 * offsets and list orders exact enough to compare literally. SyncTime turns a server text into an
 * offset that timestamp adds to the clock, and that offset stays between calls until it is
 * replaced or Reset. Handing SetIntDraw an empty function brings back the default draws from the
 * game's random source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "frame/util/CorvaneUtils.h"
#include "frame/util/UtilitySources.h"
#include "support/EngineTest.h"

namespace {

using corvane::UtilitySources;
using corvane::Utils;

// 2023-11-14 22:13:20 UTC
constexpr double kNow = 1700000000.0;

class CorvaneUtilsTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Captures the fixture and reads now_ on each call, so this clock must not be used once
        // the fixture is gone.
        UtilitySources::SetWallClock([this] { return now_; });
    }
    // Integer draws come from this queue, the requested ranges are recorded.
    void ScriptInts(std::deque<int32_t> values) {
        ints_ = std::move(values);
        UtilitySources::SetIntDraw([this](int32_t lo, int32_t hi) {
            ranges_.emplace_back(lo, hi);
            // front() on an empty queue is undefined, so a test must queue at least one value per
            // expected draw. The value is returned as it is, without fitting it to the requested
            // range.
            const int32_t v = ints_.front();
            ints_.pop_front();
            return v;
        });
    }
    // The fraction makes truncation visible: rounding would give 1700000001.
    double now_ = kNow + 0.75;
    std::deque<int32_t> ints_;
    std::vector<std::pair<int32_t, int32_t>> ranges_;
};

TEST_F(CorvaneUtilsTest, TimestampTruncatesUtcNow) {
    EXPECT_EQ(Utils::timestamp(), 1700000000);
    EXPECT_DOUBLE_EQ(Utils::mTimestamp(), kNow + 0.75);
}

TEST_F(CorvaneUtilsTest, SyncTimeAgainstUtcNow) {
    struct Case {
        const char* text;
        double offset;  // expected offset afterwards, from an offset of 0
    };
    // The offset is the parsed time minus 22:13:20.75, and it is taken only if it is at least 5 s
    // either way. For 22:13:30 that is 10 - 0.75 = 9.25. The date alone means midnight, 80000 s
    // before 22:13:20, hence -80000.75.
    const Case cases[] = {
        {"2023-11-14T22:13:30Z", 9.25},       // 10 s ahead of the whole second, 9.25 of now
        {"2023-11-14T22:13:30", 9.25},        // no zone: UTC
        {"2023-11-14 22:13:30.5", 9.75},      // space separator, fractions
        {"2023-11-15T06:13:30+08:00", 9.25},  // a zone is honoured
        {"2023-11-14T17:13:30-0500", 9.25},   //
        {"2023-11-14T22:13:10Z", -10.75},     // behind
        {"2023-11-14T22:13:24Z", 0},          // 3.25 s: too small, kept at 0
        {"2023-11-14T22:13:16Z", 0},          // -4.75 s: too small
        {"2023-11-14T22:13:25.75Z", 5},       // exactly 5 s counts
        {"2023-11-14T22:13", -20.75},         // no seconds
        {"2023-11-14", -80000.75},            // date only: midnight UTC
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a case with too small a difference would keep the offset of the case
        // before it instead of 0.
        Utils::Reset();
        Utils::SyncTime(c.text);
        EXPECT_NEAR(Utils::ServerOffsetSeconds(), c.offset, 1e-6);
    }
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(CorvaneUtilsTest, SyncedOffsetMovesTheTimestampAndSmallDriftKeepsIt) {
    Utils::SyncTime("2023-11-14T23:13:20Z");  // one hour ahead
    // The offset is 3600 - 0.75 = 3599.25; added to a clock ending in .75 it gives a whole second.
    EXPECT_EQ(Utils::timestamp(), 1700003600);
    Utils::SyncTime("2023-11-14T22:13:22Z");  // 2 s away from the device clock: previous offset stays
    // The difference is measured against the raw clock, where it is 1.25 s. Measured against the
    // corrected time it would be almost an hour and would replace the offset.
    EXPECT_EQ(Utils::timestamp(), 1700003600);
}

TEST_F(CorvaneUtilsTest, UnparsableServerTimeChangesNothing) {
    Utils::SyncTime("2023-11-14T23:13:20Z");
    // Starts from an offset other than 0, so a failed parse that cleared it would be noticed.
    const double before = Utils::ServerOffsetSeconds();
    for (const char* bad : {"", "yesterday", "2023-13-01T00:00:00Z", "2023-02-30", "2023-11-14T25:00:00Z",
                            "2023-11-14T22:13:20Zjunk", "2023-11-14T22", "14/11/2023 22:13:20"}) {
        // Cleared for each text, so the one expected error line belongs to this text.
        ClearLog();
        Utils::SyncTime(bad);
        EXPECT_EQ(CountLog(std::string("Cant parse serverTimeISO8601: ") + bad, km::LogLevel::Error), 1)
            << bad;
        EXPECT_DOUBLE_EQ(Utils::ServerOffsetSeconds(), before) << bad;
    }
}

TEST_F(CorvaneUtilsTest, ResetClearsTheOffset) {
    Utils::SyncTime("2023-11-14T23:13:20Z");
    Utils::Reset();
    EXPECT_EQ(Utils::ServerOffsetSeconds(), 0.0);
}

// Zero and negative times give an empty text. hasSecond = false drops the seconds only from one
// hour up: 3725 is 1 h, 2 min and 5 s, shown as "01:02".
TEST(CorvaneTimeTextTest, ParseTimeSeconds) {
    const struct {
        int32_t t;
        bool hasSecond;
        const char* text;
    } cases[] = {
        {0, true, ""},
        {-5, true, ""},
        {7, true, "00:00:07"},
        {59, false, "00:00:59"},
        {60, true, "00:01:00"},
        {65, false, "00:01:05"},  // below an hour the seconds always show
        {3599, true, "00:59:59"},
        {3600, true, "01:00:00"},
        {3725, true, "01:02:05"},
        {3725, false, "01:02"},
        {36000, true, "10:00:00"},
        {360000 + 61, true, "100:01:01"},  // hours keep all their digits
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utils::ParseTimeSeconds(c.t, c.hasSecond), c.text) << c.t;
    EXPECT_EQ(Utils::TimeSupply0(9), "09");
    EXPECT_EQ(Utils::TimeSupply0(10), "10");
}

TEST_F(CorvaneUtilsTest, NewObjectIdIsTimeThenTwoRandomWords) {
    ScriptInts({0x01020304, 0x7fffffff - 1});
    const std::string id = Utils::NewObjectId();
    // 6553f100 is 1700000000 in hexadecimal. Each part is padded to eight digits, which keeps the
    // leading zero of 01020304.
    EXPECT_EQ(id, "6553f100010203047ffffffe");
    ASSERT_EQ(ranges_.size(), 2u);
    EXPECT_EQ(ranges_[0], std::make_pair(0, 0x7fffffff));

    // Real draws cannot be predicted, so only the length, the digits and the time part are checked
    // from here on.
    UtilitySources::SetIntDraw({});
    const std::string other = Utils::NewObjectId();
    EXPECT_EQ(other.size(), 24u);
    EXPECT_TRUE(std::all_of(other.begin(), other.end(),
                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }));
    EXPECT_EQ(other.substr(0, 8), "6553f100");
}

TEST_F(CorvaneUtilsTest, RandomSortListSwapsFromTheBack) {
    // c = 4: swap [i] with [3]; c = 3: with [2]; ...
    ScriptInts({0, 0, 1, 0});
    std::vector<char> list = {'a', 'b', 'c', 'd'};
    // The list is shuffled in place and returned by reference, so the caller's own list changes.
    auto& same = Utils::RandomSortList(list);
    EXPECT_EQ(&same, &list);
    // c=4,i=0: d b c a; c=3,i=0: c b d a; c=2,i=1: c b d a; c=1,i=0: unchanged.
    EXPECT_EQ(list, (std::vector<char>{'c', 'b', 'd', 'a'}));
    // The upper bound shrinks with the part still to be shuffled. A draw is made even for the last
    // single element, so n elements take n draws.
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 4}, {0, 3}, {0, 2}, {0, 1}};
    EXPECT_EQ(ranges_, expected);

    UtilitySources::SetIntDraw({});
    std::vector<int> many(50);
    std::iota(many.begin(), many.end(), 0);
    Utils::RandomSortList(many);
    std::vector<int> sorted = many;
    std::sort(sorted.begin(), sorted.end());
    // Fifty sorted integers from 0 to 49 with no equal neighbours can only be the original set, so
    // nothing was lost or doubled.
    EXPECT_EQ(sorted[0], 0);
    EXPECT_EQ(sorted[49], 49);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
}

TEST_F(CorvaneUtilsTest, DefaultDrawsComeFromTheGameRandomSource) {
    km::Random::Global().Seed(42);
    const std::string id = Utils::NewObjectId();
    // A second generator with the same seed repeats the sequence, which shows that the id takes
    // its two words from the global one, in this order.
    km::Random same(42);
    // Drawn in separate statements because the order in which function arguments are evaluated is
    // not fixed.
    const int32_t a = same.Range(0, 0x7fffffff);
    const int32_t b = same.Range(0, 0x7fffffff);
    EXPECT_EQ(id, fmt::format("6553f100{:08x}{:08x}", a, b));
}

}  // namespace
