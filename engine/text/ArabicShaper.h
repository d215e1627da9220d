#pragma once
// Arabic text shaper: turns one line of logical-order text into the form a left-to-right,
// non-shaping text element can show.
//
// - Letters take their contextual presentation forms (isolated, initial, medial, final) from the
//   Unicode joining rules; lam-alef pairs become their mandatory ligatures.
// - The line is reordered into visual order with a right-to-left paragraph direction: Arabic
//   runs come out reversed, Latin words and digit runs keep their reading order, mirrored
//   brackets are swapped.
// - Switches: `showTashkeel` keeps the diacritics (harakat U+064B..U+0652 and the superscript
//   alef U+0670), otherwise they are removed before joining; `combineTashkeel` (with diacritics
//   shown) writes a shadda followed or preceded by another haraka as its single presentation
//   ligature (U+FC5E..U+FC63); `useHinduNumbers` writes ASCII digits as Arabic-Indic digits
//   (U+0660..U+0669).
//
// A line feed in the input is an ordinary character here; callers split multi-line text first.
// Input and output are UTF-8. Pure function of its switches: safe on any thread.

#include <string>
#include <string_view>

namespace km {

class ArabicShaper {
public:
    bool showTashkeel = true;
    bool combineTashkeel = true;
    bool useHinduNumbers = true;

    std::string ShapeLine(std::string_view line) const;
    std::u32string ShapeLine(std::u32string_view line) const;

    // True for the diacritics the `showTashkeel` switch removes.
    static bool IsTashkeel(char32_t cp);
};

}  // namespace km
