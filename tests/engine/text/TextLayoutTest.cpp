/*
 * Checks where lines start when text is broken to a width, using a model in which a character's
 * advance depends just on its kind and the font size. Most tests go through one helper that lays
 * the text out and keeps the start byte of each line, so a whole layout compares as a list of
 * offsets. The table covers the break rules, and the later tests cover character indexes, wrapping
 * turned off and the advances themselves.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace km {
namespace {

std::vector<std::size_t> Starts(std::string_view text, float fontSize, float width, bool wrap = true) {
    std::vector<std::size_t> out;
    for (const TextLine& line : TextLayout::Layout(text, {fontSize, width, wrap}))
        out.push_back(line.startByte);
    return out;
}

struct BreakCase {
    const char* name;
    std::string text;
    float width;  // font size 10: narrow characters are 5 wide
    // Byte offsets, not character indexes: two wide characters of 3 bytes each put the next line
    // at 6.
    std::vector<std::size_t> starts;
};

class TextLayoutBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(TextLayoutBreaks, BreaksAsTheModelSays) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(Starts(c.text, 10.0f, c.width), c.starts) << c.name;
}

// In "ab cd ef gh" at width 25, "ab cd" fills the line, the space after it hangs, and the next
// line starts at 6. In "a bcdefgh" at width 20 the long word first moves to byte 2, then is cut
// after four characters, at 6.
INSTANTIATE_TEST_SUITE_P(
    Model, TextLayoutBreaks,
    ::testing::Values(BreakCase{"empty_text_one_line", "", 50, {0}},
                      BreakCase{"fits_exactly", "abcd", 20, {0}},
                      BreakCase{"break_at_space", "ab cd", 20, {0, 3}},
                      BreakCase{"space_hangs_past_width", "abcd efg", 20, {0, 5}},
                      BreakCase{"two_words_per_line", "ab cd ef gh", 25, {0, 6}},
                      BreakCase{"long_word_cut", "abcdefghij", 20, {0, 4, 8}},
                      BreakCase{"moved_word_still_cut", "a bcdefgh", 20, {0, 2, 6}},
                      BreakCase{"line_feed_breaks", "ab\ncd", 100, {0, 3}},
                      BreakCase{"line_feed_then_wrap", "ab\ncd ef", 20, {0, 3, 6}},
                      BreakCase{"no_width_no_wrap", "ab cd ef", 0, {0}},
                      // three CJK characters, 10 wide each (UTF-8: 3 bytes each)
                      BreakCase{"wide_characters", "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80", 20, {0, 6}},
                      // combining marks take no room
                      BreakCase{"marks_zero_width", "\xD8\xA8\xD9\x8E\xD8\xA8\xD9\x8E", 10, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextLayout, ReportsCharacterIndexBesideByteOffset) {
    // two Arabic letters (2 bytes each), a space, then one more letter on the next line
    const auto lines = TextLayout::Layout("\xD8\xA8\xD8\xA8 \xD8\xA8", {10.0f, 10.0f, true});
    ASSERT_EQ(lines.size(), 2u);
    // Bytes are 2 + 2 + 1 for the space, characters 2 + 1.
    EXPECT_EQ(lines[1].startByte, 5u);
    EXPECT_EQ(lines[1].startChar, 3u);
}

TEST(TextLayout, WrapOffBreaksOnlyAtLineFeeds) {
    EXPECT_EQ(Starts("ab cd ef\ngh", 10.0f, 10.0f, false), (std::vector<std::size_t>{0, 9}));
}

TEST(TextLayout, AdvanceFollowsFontSize) {
    EXPECT_FLOAT_EQ(TextLayout::Advance(U'a', 30.0f), 15.0f);
    EXPECT_FLOAT_EQ(TextLayout::Advance(U'\u4E00', 30.0f), 30.0f);
    EXPECT_FLOAT_EQ(TextLayout::Advance(U'\uAC00', 30.0f), 30.0f);
    EXPECT_FLOAT_EQ(TextLayout::Advance(U'\u064E', 30.0f), 0.0f);
}

}  // namespace
}  // namespace km
