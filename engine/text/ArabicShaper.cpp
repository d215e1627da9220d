/*
 * Converts one line from logical order to the shaped, visual order needed for drawing, using
 * FriBidi. Characters are filtered and digits replaced first, then embedding levels and joining
 * forms are computed, marks merged, and the line reordered. Shaping and merging must come before
 * reordering because both depend on logical neighbours. Merged slots hold a fill character, which
 * keeps the parallel arrays aligned until the final copy drops it.
 */
#include "engine/text/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

#include "engine/text/Utf8.h"

namespace km {
namespace {

constexpr char32_t kShadda = 0x0651;
constexpr char32_t kFill = FRIBIDI_CHAR_FILL;

// The isolated ligature of a shadda with `mark`, or 0.
char32_t ShaddaLigature(char32_t mark) {
    // Only these marks have such a ligature; others, such as fathatan (U+064B), return 0 and stay
    // separate.
    switch (mark) {
        case 0x064C:
            return 0xFC5E;  // dammatan
        case 0x064D:
            return 0xFC5F;  // kasratan
        case 0x064E:
            return 0xFC60;  // fatha
        case 0x064F:
            return 0xFC61;  // damma
        case 0x0650:
            return 0xFC62;  // kasra
        case 0x0670:
            return 0xFC63;  // superscript alef
        default:
            return 0;
    }
}

// Input may already contain these ligatures, so hiding the marks has to catch them too.
bool IsCombinedTashkeel(char32_t cp) {
    return cp >= 0xFC5E && cp <= 0xFC63;
}

}  // namespace

bool ArabicShaper::IsTashkeel(char32_t cp) {
    return (cp >= 0x064B && cp <= 0x0652) || cp == 0x0670;
}

std::u32string ArabicShaper::ShapeLine(std::u32string_view line) const {
    std::vector<FriBidiChar> text;
    text.reserve(line.size());
    for (char32_t cp : line) {
        if (!showTashkeel && (IsTashkeel(cp) || IsCombinedTashkeel(cp))) continue;
        if (cp == kFill) continue;  // used below to mark merged characters
        // '7' becomes U+0667. Done before the bidi types are read, so the levels are computed for
        // the digits actually shown.
        if (useHinduNumbers && cp >= U'0' && cp <= U'9') cp = 0x0660 + (cp - U'0');
        text.push_back(static_cast<FriBidiChar>(cp));
    }
    if (text.empty()) return {};

    const auto len = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    std::vector<FriBidiArabicProp> joining(text.size());
    fribidi_get_bidi_types(text.data(), len, types.data());
    fribidi_get_bracket_types(text.data(), len, types.data(), brackets.data());
    // The paragraph is right-to-left even if the line holds only Latin text.
    FriBidiParType base = FRIBIDI_PAR_RTL;
    // Zero means failure; the caller then gets the input line unshaped and unfiltered.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()) == 0) {
        return std::u32string(line);
    }
    fribidi_get_joining_types(text.data(), len, joining.data());
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), len, joining.data(), text.data());

    if (showTashkeel && combineTashkeel) {
        // The two marks may come in either order but must be adjacent. U+0651 with U+064E becomes
        // U+FC60 plus a fill character.
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            char32_t lig = 0;
            if (text[i] == kShadda)
                lig = ShaddaLigature(text[i + 1]);
            else if (text[i + 1] == kShadda)
                lig = ShaddaLigature(text[i]);
            if (lig != 0) {
                text[i] = lig;
                text[i + 1] = kFill;
                ++i;
            }
        }
    }

    if (fribidi_reorder_line(flags, types.data(), len, 0, base, levels.data(), text.data(), nullptr) == 0) {
        return std::u32string(line);
    }
    std::u32string out;
    out.reserve(text.size());
    for (FriBidiChar c : text) {
        // Also drops the fill characters FriBidi itself leaves behind when it forms lam-alef
        // ligatures.
        if (c != kFill) out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

std::string ArabicShaper::ShapeLine(std::string_view line) const {
    return utf8::Encode(ShapeLine(std::u32string_view(utf8::Decode(line))));
}

}  // namespace km
