#include "engine/text/ArabicShaper.h"

#include <gtest/gtest.h>

#include <string>

namespace km {
namespace {

struct ShapeCase {
    const char* name;
    std::u32string input;
    bool showTashkeel;
    bool combineTashkeel;
    bool hindu;
    std::u32string expected;  // visual order, left to right
};

class ArabicShaperCases : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ArabicShaperCases, ShapesAndReordersOneLine) {
    const ShapeCase& c = GetParam();
    ArabicShaper shaper;
    shaper.showTashkeel = c.showTashkeel;
    shaper.combineTashkeel = c.combineTashkeel;
    shaper.useHinduNumbers = c.hindu;
    EXPECT_EQ(shaper.ShapeLine(c.input), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ArabicShaperCases,
    ::testing::Values(
        // beh alone, then beh-beh (initial + final), then beh x3 (initial, medial, final)
        ShapeCase{"isolated", U"\u0628", false, true, true, U"\uFE8F"},
        ShapeCase{"initial_final", U"\u0628\u0628", false, true, true, U"\uFE90\uFE91"},
        ShapeCase{"medial", U"\u0628\u0628\u0628", false, true, true, U"\uFE90\uFE92\uFE91"},
        // alef does not join to the left: beh after it is isolated again
        ShapeCase{"non_joining_alef", U"\u0628\u0627\u0628", false, true, true, U"\uFE8F\uFE8E\uFE91"},
        ShapeCase{"lam_alef_ligature", U"\u0644\u0627", false, true, true, U"\uFEFB"},
        ShapeCase{"hindu_digits", U"12", false, true, true, U"\u0661\u0662"},
        ShapeCase{"latin_digits", U"12", false, true, false, U"12"},
        ShapeCase{"latin_kept", U"Hello World", false, true, true, U"Hello World"},
        ShapeCase{"mixed_run_order", U"abc \u0628\u0628", false, true, true, U"\uFE90\uFE91 abc"},
        ShapeCase{"tashkeel_removed", U"\u0628\u064E\u0628", false, true, true, U"\uFE90\uFE91"},
        // the mark stays after its letter in visual order, and does not break the joining
        ShapeCase{"tashkeel_shown", U"\u0628\u064E\u0628", true, false, true, U"\uFE90\uFE91\u064E"},
        ShapeCase{"shadda_combined", U"\u0628\u0651\u064E", true, true, true, U"\uFE8F\uFC60"},
        ShapeCase{"shadda_separate", U"\u0628\u0651\u064E", true, false, true, U"\uFE8F\u0651\u064E"},
        ShapeCase{"empty", U"", false, true, true, U""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ArabicShaper, Utf8EntryMatchesCodePointEntry) {
    ArabicShaper shaper;
    EXPECT_EQ(shaper.ShapeLine(std::string_view("\xD8\xA8\xD8\xA8")), "\xEF\xBA\x90\xEF\xBA\x91");
}

}  // namespace
}  // namespace km
