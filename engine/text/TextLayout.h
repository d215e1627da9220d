#pragma once
// Line breaking of the headless text element. There are no glyphs: every character has a fixed
// advance derived from the font size, so the same text, size and width always break the same way
// on every machine.
//
// The model:
// - Advance of a character (`Advance`): 0 for combining marks (U+0300..U+036F, U+0483..U+0489,
//   U+0591..U+05BD, U+0610..U+061A, U+064B..U+065F, U+0670, U+06D6..U+06ED, U+200B..U+200F,
//   U+FE00..U+FE0F, U+FE20..U+FE2F, U+FEFF); `fontSize` for wide characters (Hangul jamo
//   U+1100..U+115F, CJK and kana U+2E80..U+A4CF, Hangul syllables U+AC00..U+D7A3, CJK
//   compatibility U+F900..U+FAFF, U+FE30..U+FE4F, full-width forms U+FF00..U+FF60 and
//   U+FFE0..U+FFE6, and U+20000..U+3FFFD); `fontSize * 0.5` for every other character,
//   spaces included.
// - A line feed ends the line; the next line starts after it. A carriage return has no width
//   and does not break.
// - With `wrap` on and `width > 0`, a character that would make the line wider than `width`
//   (beyond a 1e-4 tolerance) starts a new line: at the first character after the last run of
//   spaces on the current line when there is one, else at that character itself (a word longer
//   than the line is cut). Spaces never start a line by themselves: they stay at the end of the
//   line they follow, even past `width`. The first character of a line is always placed.
// - Lines are reported by their first character, as a byte offset into the UTF-8 text and as a
//   code point index. The text of line i runs from its start to the start of line i + 1 (or to
//   the end of the text), line feed and trailing spaces included. Empty text has one line at 0.
// - Every code point has a place (`Place`): its line and its x from the start of that line (the
//   advances before it on the line) with its advance as width. A line feed sits, zero wide, at
//   the end of the line it ends.

#include <cstddef>
#include <string_view>
#include <vector>

namespace km {

struct TextLayoutSettings {
    float fontSize = 14.0f;
    float width = 0.0f;  // the rectangle's width; <= 0 means no wrapping
    bool wrap = true;    // false: only line feeds break
};

// One code point laid out: its line (0 first) and where it starts on that line.
struct PlacedChar {
    std::size_t line = 0;
    float x = 0.0f;        // from the line's start
    float advance = 0.0f;  // its width (0 for a line feed and zero-width marks)
};

struct TextLine {
    std::size_t startByte = 0;  // offset in the UTF-8 text
    std::size_t startChar = 0;  // code point index
};

class TextLayout {
public:
    static float Advance(char32_t cp, float fontSize);
    static bool IsWide(char32_t cp);
    static bool IsZeroWidth(char32_t cp);

    // Breaks `text` (UTF-8) into lines under `settings`.
    static std::vector<TextLine> Layout(std::string_view text, const TextLayoutSettings& settings);
    // One entry per code point of `text`, in order, broken as Layout breaks it.
    static std::vector<PlacedChar> Place(std::string_view text, const TextLayoutSettings& settings);
};

}  // namespace km
