/*
 * Runs the integer parser and the text splitter through tables of inputs and expected results,
 * with the input quoted in a failure message.
 */
#include "engine/core/Strings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

namespace {

TEST(Strings, ParseInt32TakesOnlyAWholeDecimalInteger) {
    struct Case {
        std::string_view text;
        std::optional<int32_t> value;
    };
    // A refused text gives nullopt and not 0, so a caller can tell "x" from "0". Leading zeros
    // stay decimal: "007" is 7.
    const Case cases[] = {
        {"0", 0},
        {"12", 12},
        {"-30", -30},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},  // out of range
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"x", std::nullopt},
        {"1x", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(km::ParseInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(Strings, SplitTextKeepsEmptyPieces) {
    using V = std::vector<std::string_view>;
    struct Case {
        std::string_view text;
        V parts;
    };
    // n separators give n + 1 pieces: "7||8" has two and gives three, and the empty text gives one
    // empty piece, not none.
    const Case cases[] = {
        {"", {""}},      {"a", {"a"}},      {"a|b", {"a", "b"}}, {"7||8", {"7", "", "8"}},
        {"|", {"", ""}}, {"a|", {"a", ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(km::SplitText(c.text, '|'), c.parts) << '"' << c.text << '"';
}

}  // namespace
