#include "data/texts/ArabicFixer.h"

#include <optional>

#include "engine/text/Utf8.h"
#include "support/EngineTest.h"

namespace tarvo {
namespace {

// A text element laid out by the headless model.
class FakeText : public ArabicTextTarget {
public:
    explicit FakeText(float width) { settings_.fontSize = 10.0f, settings_.width = width; }
    void SetText(std::string_view text) override { text_ = text; }
    void SetAlignment(km::TextAnchor anchor) override { alignment_ = anchor; }
    std::vector<km::TextLine> LayoutNow() override { return km::TextLayout::Layout(text_, settings_); }

    std::u32string Text() const { return km::utf8::Decode(text_); }
    std::optional<km::TextAnchor> alignment_;
    std::string text_;
    km::TextLayoutSettings settings_;
};

std::string U8(std::u32string_view s) {
    return km::utf8::Encode(s);
}
std::u32string U32(std::string_view s) {
    return km::utf8::Decode(s);
}

class ArabicFixerTest : public km::test::EngineTest {};

TEST_F(ArabicFixerTest, ArabicDeviceReversesTheLaidOutLines) {
    // "bt tb" shapes to the visual "bt(final) t(initial)... ": width 12 holds one word and its space.
    FakeText text(12.0f);
    ArabicFixer::FixText(text, U8(U"\u0628\u062A \u062A\u0628"), SystemLanguage::Arabic);
    // Laid out: line 0 = second word + space, line 1 = first word; written bottom line first.
    EXPECT_EQ(text.Text(), U"\uFE96\uFE91\n\uFE90\uFE97 \n");
    EXPECT_EQ(text.alignment_, km::TextAnchor::UpperRight);
    EXPECT_EQ(CountLog("", km::LogLevel::Info), 2);  // one information line per laid-out line
}

TEST_F(ArabicFixerTest, ParagraphsKeepTheirOrder) {
    FakeText text(100.0f);
    ArabicFixer::FixText(text, U8(U"\u0628\u062A\n\u062A\u0628"), SystemLanguage::Arabic);
    EXPECT_EQ(text.Text(), U"\uFE96\uFE91\n\uFE90\uFE97\n");
}

TEST_F(ArabicFixerTest, MoreThanThirtyLinesAreAllKept) {
    std::u32string content;
    for (int i = 0; i < 35; ++i)
        content += i ? U" \u0628" : U"\u0628";
    FakeText text(5.0f);  // one letter per line
    ArabicFixer::FixText(text, U8(content), SystemLanguage::Arabic);
    const std::u32string out = text.Text();
    EXPECT_EQ(std::count(out.begin(), out.end(), U'\uFE8F'), 35);
    EXPECT_EQ(std::count(out.begin(), out.end(), U'\n'), 35);
}

TEST_F(ArabicFixerTest, OtherLanguagesSetTheTextUnchanged) {
    FakeText text(12.0f);
    const std::string content = U8(U"\u0628\u062A \u062A\u0628\nline two");
    ArabicFixer::FixText(text, content, SystemLanguage::English);
    EXPECT_EQ(text.text_, content);
    EXPECT_FALSE(text.alignment_.has_value());
}

TEST_F(ArabicFixerTest, FixShapesOneLineWithHinduDigitsAndNoDiacritics) {
    EXPECT_EQ(U32(ArabicFixer::Fix(U8(U"\u0628\u064E 12"))), U"\u0661\u0662 \uFE8F");
}

TEST_F(ArabicFixerTest, FixShapesEachLineOnItsOwn) {
    EXPECT_EQ(U32(ArabicFixer::Fix(U8(U"\u0628\n\u0628\u0628"))), U"\uFE8F\n\uFE90\uFE91");
}

TEST_F(ArabicFixerTest, SwitchesPersistUntilSetAgain) {
    const std::string text = U8(U"\u0628\u0651\u064E");
    EXPECT_EQ(U32(ArabicFixer::Fix(text, true, true)), U"\uFE8F\uFC60");  // combining on by default
    EXPECT_EQ(U32(ArabicFixer::Fix(text, true, false, true)), U"\uFE8F\u0651\u064E");
    // The three-switch form leaves the combining switch as the last call set it.
    EXPECT_EQ(U32(ArabicFixer::Fix(text, true, true)), U"\uFE8F\u0651\u064E");
}

TEST_F(ArabicFixerTest, MixedScriptKeepsCasedWordsAndShapesTheRest) {
    EXPECT_EQ(ArabicFixer::Fix("Hello World", false), "Hello World ");
    // A doubled space makes an empty word: it is skipped.
    EXPECT_EQ(ArabicFixer::Fix("Hello  World", false), "Hello World ");
    EXPECT_EQ(ArabicFixer::Fix(" ", false), "");
    // The Arabic run (with its trailing space) is shaped between the Latin words.
    EXPECT_EQ(U32(ArabicFixer::Fix(U8(U"abc \u0628\u0628 def"), false)), U"abc  \uFE90\uFE91def ");
    // Words whose middle character is not a cased letter join the shaped run; its trailing space
    // lands at the visual start.
    EXPECT_EQ(U32(ArabicFixer::Fix("12", false)), U" \u0661\u0662");
    // rtl: plain line shaping.
    EXPECT_EQ(U32(ArabicFixer::Fix(U8(U"\u0628\u0628"), true)), U"\uFE90\uFE91");
}

}  // namespace
}  // namespace tarvo
