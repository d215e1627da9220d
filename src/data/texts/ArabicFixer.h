#pragma once
// Prepares Arabic text for a left-to-right text element that does not shape: letters take their
// joined forms and the text comes out in display order (engine/text/ArabicShaper.h).
//
// One shared shaper holds the three switches; each `Fix` overload sets the switches it names and
// leaves the others as the last call set them (defaults: diacritics shown and combined, Hindu
// digits on). Main thread only.

#include <string>
#include <string_view>

#include "data/texts/ArabicTextTarget.h"
#include "data/texts/SystemLanguage.h"

namespace tarvo {

class ArabicFixer {
public:
    // The line separator of this platform: multi-line text is shaped one line at a time.
    static constexpr std::string_view kLineSeparator = "\n";

    // Puts `fixContent` into `uiText`. On an Arabic device each paragraph (split at line feeds)
    // is shaped, laid out by the element, and its laid-out lines are written in reverse order,
    // each followed by a line feed; the element is aligned to the upper right. Any other device
    // language sets the text unchanged and leaves the alignment alone.
    static void FixText(ArabicTextTarget& uiText, std::string_view fixContent, SystemLanguage deviceLanguage);

    // Fix(str, false, true).
    static std::string Fix(std::string_view str);
    // rtl: Fix(str, false, true). Otherwise mixed-script text: words (split at single spaces)
    // whose middle character is a cased letter are kept as they are, each followed by a space;
    // runs of the other words are shaped together. Empty words (doubled spaces) are skipped.
    static std::string Fix(std::string_view str, bool rtl);
    // Sets the diacritics and Hindu-digit switches, then shapes the text line by line.
    static std::string Fix(std::string_view str, bool showTashkeel, bool useHinduNumbers);
    // Also sets the combine-diacritics switch.
    static std::string Fix(std::string_view str, bool showTashkeel, bool combineTashkeel,
                           bool useHinduNumbers);
};

}  // namespace tarvo
