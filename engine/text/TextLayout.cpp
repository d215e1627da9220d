/*
 * Breaks UTF-8 text into lines by adding up a fixed advance per code point, then gives each code
 * point a position. Layout walks the text once and records where each line starts. Place calls
 * Layout first, then walks the same text again and turns those starts into a line number and x for
 * each character. Both walks decode with utf8::DecodeAt and count one index per decoded code
 * point, malformed bytes included, which keeps their indices in step.
 */
#include "engine/text/TextLayout.h"

#include "engine/text/Utf8.h"

namespace km {
namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Both ends of a range are included; a single code point is written with first equal to last.
constexpr Range kZeroWidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A},
    {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x200B, 0x200F},
    {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0x000D, 0x000D},
};

constexpr Range kWide[] = {
    {0x1100, 0x115F}, {0x2E80, 0xA4CF}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF},
    {0xFE30, 0xFE4F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x20000, 0x3FFFD},
};

template <std::size_t N>
bool InRanges(const Range (&ranges)[N], char32_t cp) {
    for (const Range& r : ranges) {
        if (cp >= r.first && cp <= r.last) return true;
    }
    return false;
}

constexpr float kTolerance = 1e-4f;

}  // namespace

bool TextLayout::IsWide(char32_t cp) {
    return InRanges(kWide, cp);
}

bool TextLayout::IsZeroWidth(char32_t cp) {
    return InRanges(kZeroWidth, cp);
}

// The zero-width test comes first, so it would win if the tables overlapped. At font size 14 a
// kana takes 14, a Latin letter 7 and a combining mark 0.
float TextLayout::Advance(char32_t cp, float fontSize) {
    if (IsZeroWidth(cp)) return 0.0f;
    return IsWide(cp) ? fontSize : fontSize * 0.5f;
}

std::vector<TextLine> TextLayout::Layout(std::string_view text, const TextLayoutSettings& settings) {
    std::vector<TextLine> lines{TextLine{}};
    const bool wrapping = settings.wrap && settings.width > 0.0f;
    const float limit = settings.width + kTolerance;

    float x = 0.0f;                // width of the current line so far
    bool lineHasChar = false;      // the current line holds at least one character
    bool hasBreak = false;         // a space run on the current line can end it
    TextLine breakAt;              // first character after that space run
    float widthSinceBreak = 0.0f;  // width of the characters after it
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        char32_t cp = 0;
        const std::size_t byte = pos;
        pos += utf8::DecodeAt(text, pos, cp);
        if (cp == U'\n') {
            lines.push_back({pos, index + 1});
            x = 0.0f;
            lineHasChar = hasBreak = false;
            widthSinceBreak = 0.0f;
            continue;
        }
        const float advance = Advance(cp, settings.fontSize);
        // Spaces skip the width test below. Each one moves the break point past itself, so a run
        // of spaces ends with breakAt after its last space.
        if (cp == U' ') {
            x += advance;
            lineHasChar = hasBreak = true;
            breakAt = {pos, index + 1};
            widthSinceBreak = 0.0f;
            continue;
        }
        // lineHasChar keeps a character wider than the whole line from breaking forever empty
        // lines, and the advance test keeps a combining mark with its base.
        if (wrapping && lineHasChar && advance > 0.0f && x + advance > limit) {
            // With font size 10 and width 35, "aaa bbbbb" overflows at the fourth b (35 + 5). The
            // line breaks at index 4, x becomes 15 for the three b's moved down, and the fourth
            // brings it to 20.
            if (hasBreak && breakAt.startChar < index) {
                lines.push_back(breakAt);
                x = widthSinceBreak;
                // With font size 10 and width 10, a space, an "a" and a wide character get here:
                // "a" moves down with x = 5, and 5 + 10 is still too wide.
                if (x + advance > limit) {
                    // The word that moved down is still too wide with this character: cut it.
                    lines.push_back({byte, index});
                    x = widthSinceBreak = 0.0f;
                }
            } else {
                lines.push_back({byte, index});
                x = widthSinceBreak = 0.0f;
            }
            // The spaces just used now belong to a finished line and must not be chosen again.
            hasBreak = false;
        }
        x += advance;
        widthSinceBreak += advance;
        lineHasChar = true;
    }
    return lines;
}

std::vector<PlacedChar> TextLayout::Place(std::string_view text, const TextLayoutSettings& settings) {
    const std::vector<TextLine> lines = Layout(text, settings);
    std::vector<PlacedChar> out;
    std::size_t line = 0;
    float x = 0.0f;
    std::size_t index = 0;
    for (std::size_t pos = 0; pos < text.size(); ++index) {
        char32_t cp = 0;
        pos += utf8::DecodeAt(text, pos, cp);
        // A line feed's index is below the next line's start, so it stays on the line it ends. The
        // empty line after a final feed gets no entry.
        while (line + 1 < lines.size() && lines[line + 1].startChar <= index) {
            ++line;
            x = 0.0f;
        }
        // The feed needs its own zero, because Advance would give it half the font size.
        const float advance = cp == U'\n' ? 0.0f : Advance(cp, settings.fontSize);
        out.push_back({line, x, advance});
        x += advance;
    }
    return out;
}

}  // namespace km
