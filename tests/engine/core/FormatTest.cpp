/*
 * Checks how values become text on three routes: km::Format fills numbered placeholders,
 * km::ToText gives a value's default text, and km::ToString applies one spec such as "F1". Table
 * rows call the formatter while the table is being built, so whatever they log is already recorded
 * when the loop compares the texts. The log is the state shared within a test: bad input is
 * reported there under "Format" rather than thrown, so tests check the log count as well as the
 * text.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "support/EngineTest.h"

namespace {

// Derives from the engine fixture for its log helpers, CountLog and ClearLog.
class FormatTest : public km::test::EngineTest {};

TEST_F(FormatTest, CompositeFormatsOfTheGame) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    const std::string name = "Bow";
    // Doubled braces stand for literal ones: "{{{0}}}" reads as "{", then argument 0, then "}",
    // giving "{5}". In "[{0,5}][{0,-5}][{1,2}]" a positive width pads on the left and a negative
    // one on the right, while "abc" is longer than its width of 2 and is not cut.
    const Case cases[] = {
        {km::Format("{0}/{1}", 3, 10), "3/10"},
        {km::Format("{0}{1}", 1234567 / 1000.0f, "K"), "1234.567K"},
        {km::Format("{0}{1}", 1000000 / 1000.0f, "K"), "1000K"},
        {km::Format("+{0}%", 0.1f * 100), "+10%"},
        {km::Format("Complete stage {0} to unlock", 12), "Complete stage 12 to unlock"},
        {km::Format("res({0},{1}) load result is null", name, 5), "res(Bow,5) load result is null"},
        {km::Format("({0}/{1}) {2}", 1, 2, std::string_view("x")), "(1/2) x"},
        {km::Format("{0:D2}:{1:D2}", 1, 30), "01:30"},  // 90 s as minutes and seconds
        {km::Format("{0:D2}:{1:D2}", 5, 67), "05:67"},  // 5.678 s: whole seconds and hundredths
        {km::Format("{0:d2}:{1:d2}:{2:d2}", 0, 0, 7), "00:00:07"},
        {km::Format("{0:D2}", 123), "123"},  // D is a minimum width
        {km::Format("{0:F1}", 2.45f), "2.5"},
        {km::Format("{0:F1}", 3.0f), "3.0"},
        {km::Format("{0:f2}", 1.0f / 3.0f), "0.33"},
        {km::Format("{0:N0}", 1234567), "1,234,567"},
        {km::Format("{0:N0}", 999), "999"},
        {km::Format("{0:N2}", -1234.5), "-1,234.50"},
        {km::Format("<color={0}>{1}</color>", "#FF0000", 'A'), "<color=#FF0000>A</color>"},
        {km::Format("{0} {1}", true, false), "True False"},
        {km::Format("{1}{0}{1}", "a", "b"), "bab"},
        {km::Format("{{{0}}}", 5), "{5}"},
        {km::Format("[{0,5}][{0,-5}][{1,2}]", 42, "abc"), "[   42][42   ][abc]"},
        {km::Format("no placeholders"), "no placeholders"},
        {km::Format("{0:X2}{1:x2}", uint8_t{0xAB}, uint8_t{0x0C}), "AB0c"},
        {km::Format("{0:x}", -1), "ffffffff"},  // an int's own 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // A row could give the right text and still report an error, so the log must hold no "Format"
    // entry.
    EXPECT_EQ(CountLog("Format"), 0);
}

// Plain digits give way to an exponent once the whole part needs more than 7 digits: 1234567 stays
// as it is, 1e7 has 8 and reads "1E+07". On the small side 0.0001 is still plain and 1e-5 is not.
// Negative zero loses its sign.
TEST_F(FormatTest, DefaultFloatText) {
    struct Case {
        float value;
        const char* expected;
    };
    // Single precision shows at most 7 significant digits, so float noise never shows.
    const Case cases[] = {
        {0.1f * 100, "10"},
        // Even when the product is formed in double (10.000000149...), the float text is "10".
        {static_cast<float>(static_cast<double>(0.1f) * 100.0), "10"},
        {1234.567f, "1234.567"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {1e7f, "1E+07"},
        {0.0001f, "0.0001"},
        {1e-5f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {-2.5f, "-2.5"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {std::numeric_limits<float>::infinity(), "Infinity"},
        {-std::numeric_limits<float>::infinity(), "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {3.4028235e38f, "3.402823E+38"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(km::ToText(c.value), c.expected) << c.expected;
}

TEST_F(FormatTest, DefaultTextsOfOtherValues) {
    EXPECT_EQ(km::ToText(0.1), "0.1");
    // Widening to double keeps the float's rounding error, and 15 digits are enough to show it,
    // unlike the 7 of a float.
    EXPECT_EQ(km::ToText(static_cast<double>(0.1f)), "0.100000001490116");  // 15 digits
    // 1e15 has 16 whole digits, one more than a double shows, so it takes an exponent; the
    // 15-digit value below stays plain.
    EXPECT_EQ(km::ToText(1e15), "1E+15");
    EXPECT_EQ(km::ToText(123456789012345.0), "123456789012345");
    EXPECT_EQ(km::ToText(2.0 / 3.0), "0.666666666666667");
    EXPECT_EQ(km::ToText(42), "42");
    EXPECT_EQ(km::ToText(-7), "-7");
    // The magnitude of this value does not fit in int64_t, so code that negates first and prints
    // afterwards would overflow.
    EXPECT_EQ(km::ToText(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
    EXPECT_EQ(km::ToText(std::numeric_limits<uint64_t>::max()), "18446744073709551615");
    // Integers get no exponent by default, however many digits they have.
    EXPECT_EQ(km::ToText(1000000), "1000000");
    EXPECT_EQ(km::ToText(true), "True");
    EXPECT_EQ(km::ToText(false), "False");
    EXPECT_EQ(km::ToText(std::string("as is")), "as is");
    // The cast selects the C string form; a null pointer gives empty text.
    EXPECT_EQ(km::ToText(static_cast<const char*>(nullptr)), "");
}

TEST_F(FormatTest, SpecsRoundHalfAwayFromZeroOnShownDigits) {
    struct Case {
        std::string actual;
        const char* expected;
    };
    // G switches to an exponent when the whole part has more digits than asked for: 1234.5 has
    // four against G2, hence "1.2E+03", and the case of the letter carries over to the E. For D
    // the minus sign is not part of the width, so -5 with D2 is "-05". Grouping follows rounding:
    // 999.5 with N0 carries to 1000 and then gains its comma.
    const Case cases[] = {
        {km::ToString(0.25f, "F1"), "0.3"},  // exact 0.25: half goes up, not to even
        {km::ToString(2.5f, "F0"), "3"},
        {km::ToString(-2.5f, "F0"), "-3"},
        {km::ToString(1.05f, "F1"), "1.1"},  // 1.0499999523 is 1.050000 in 7 digits
        {km::ToString(0.125, "F2"), "0.13"},
        {km::ToString(9.96f, "F1"), "10.0"},          // carry into a new digit
        {km::ToString(-0.04f, "F1"), "0.0"},          // rounds to zero: no minus sign
        {km::ToString(0.1f, "F10"), "0.1000000000"},  // a float has 7 digits, then zeros
        {km::ToString(7, "F1"), "7.0"},
        {km::ToString(5, "D3"), "005"},
        {km::ToString(-5, "D2"), "-05"},
        {km::ToString(0, "D2"), "00"},
        {km::ToString(1234567.891, "N2"), "1,234,567.89"},
        {km::ToString(999.5f, "N0"), "1,000"},
        {km::ToString(0.5f, "N0"), "1"},
        {km::ToString(3.14159f, "G3"), "3.14"},
        {km::ToString(1234.5f, "G2"), "1.2E+03"},
        {km::ToString(1234.5f, "g2"), "1.2e+03"},
        {km::ToString(12345, "G"), "12345"},
        {km::ToString(12345, "G2"), "1.2E+04"},
        {km::ToString(2.25f, "f"), "2.25"},  // F without digits: 2 decimals
        {km::ToString(1234.5f, "N"), "1,234.50"},
        {km::ToString(true, "D2"), "True"},  // bool and text ignore specs
        {km::ToString("txt", "F1"), "txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // Covers the bool and text rows too: a spec they ignore is not reported as an error.
    EXPECT_EQ(CountLog("Format"), 0);
}

TEST_F(FormatTest, BadFormatsLogOneErrorAndGiveNoText) {
    struct Case {
        std::string actual;
        const char* why;
    };
    // One malformed placeholder empties the whole result, even the ordinary text around it, as "a
    // } b" shows.
    const Case cases[] = {
        {km::Format("{1}", 5), "index without argument"}, {km::Format("{0", 5), "unclosed"},
        {km::Format("a } b", 5), "lone closing brace"},   {km::Format("{x}", 5), "not a number"},
        {km::Format("{0,}", 5), "empty alignment"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, "") << c.why;
    // Five rows with one error each; a row that logged twice would raise the total.
    EXPECT_EQ(CountLog("Format", km::LogLevel::Error), 5);

    // A spec the value does not take: one error, the value in its default text.
    ClearLog();
    EXPECT_EQ(km::ToString(2.5f, "D2"), "2.5");
    EXPECT_EQ(km::ToString(2.5f, "Q"), "2.5");
    EXPECT_EQ(km::ToString(12, "0.00"), "12");
    // Inside Format an unsuitable spec costs only the formatting of that value, whereas a
    // malformed format string gives no text at all.
    EXPECT_EQ(km::Format("{0:D2}", 1.5f), "1.5");
    // Three ToString calls and one Format call, counted from the cleared log.
    EXPECT_EQ(CountLog("Format", km::LogLevel::Error), 4);
}

}  // namespace
