/*
 * Shapes Arabic text and, for an element that wraps lines itself, puts the wrapped lines into
 * reading order. The Fix overloads set switches on one shared shaper and end in ShapeLineByLine;
 * the overload with rtl off first separates the words by script. FixText shapes a paragraph, lets
 * the element wrap it and collects the wrapped lines from last to first. Because the switches
 * persist, a call that leaves one unset depends on the calls before it.
 */
#include "data/texts/ArabicFixer.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"

namespace tarvo {
namespace {

struct State {
    km::ArabicShaper shaper;
};

State& GetState() {
    static km::Resettable<State> state("tarvo::ArabicFixer", km::ResetLayer::Game);
    return *state;
}

// The parts include empty ones: "a  b" split at a space gives "a", "" and "b". They are views into
// the text and must not outlive it. The separator must not be empty, or start would not advance.
std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// A letter of a cased script (Latin, Greek, Cyrillic, Armenian, full-width Latin): its lower-case
// form is a lower-case letter.
bool IsCasedLetter(char32_t cp) {
    if ((cp >= U'A' && cp <= U'Z') || (cp >= U'a' && cp <= U'z')) return true;
    // U+00D7 and U+00F7, the multiplication and division signs, sit among the Latin letters but
    // have no case.
    if (cp >= 0x00C0 && cp <= 0x024F) return cp != 0x00D7 && cp != 0x00F7;
    if (cp >= 0x0250 && cp <= 0x02AF) return true;
    if (cp >= 0x0370 && cp <= 0x03FF)
        return cp != 0x0374 && cp != 0x0375 && cp != 0x037E && cp != 0x0384 && cp != 0x0385 && cp != 0x0387;
    if (cp >= 0x0400 && cp <= 0x052F) return !(cp >= 0x0482 && cp <= 0x0489);
    if ((cp >= 0x0531 && cp <= 0x0556) || (cp >= 0x0561 && cp <= 0x0587)) return true;
    if (cp >= 0x1E00 && cp <= 0x1FFF) return true;
    return (cp >= 0xFF21 && cp <= 0xFF3A) || (cp >= 0xFF41 && cp <= 0xFF5A);
}

std::string ShapeLineByLine(std::string_view str) {
    const km::ArabicShaper& shaper = GetState().shaper;
    std::string text;
    text.reserve(str.size());
    for (const char c : str) {
        if (c == '\n') {
            text += ArabicFixer::kLineSeparator;
        } else {
            text.push_back(c);
        }
    }
    // Each line is put into display order on its own, which keeps the lines themselves in their
    // order.
    if (text.find(ArabicFixer::kLineSeparator) != std::string::npos) {
        const auto lines = Split(text, ArabicFixer::kLineSeparator);
        if (lines.size() >= 2) {
            std::string out;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                if (i > 0) out += ArabicFixer::kLineSeparator;
                out += shaper.ShapeLine(lines[i]);
            }
            return out;
        }
    }
    return shaper.ShapeLine(std::string_view(text));
}

}  // namespace

std::string ArabicFixer::Fix(std::string_view str) {
    return Fix(str, false, true);
}

std::string ArabicFixer::Fix(std::string_view str, bool rtl) {
    if (rtl) return Fix(str, false, true);
    std::string out;
    std::string pending;
    for (const std::string_view word : Split(str, " ")) {
        if (word.empty()) continue;
        const std::u32string chars = km::utf8::Decode(word);
        // The middle character is less likely to be punctuation than the first or last: "(OK)" has
        // 4 characters, and index 2 is the K, so the word counts as cased. In "123" it is a digit,
        // so the word joins the pending run.
        if (IsCasedLetter(chars[chars.size() / 2])) {
            // The run collected so far goes out before the cased word, which keeps the two in
            // source order.
            out += Fix(pending);
            out += word;
            out += ' ';
            pending.clear();
        } else {
            pending += word;
            pending += ' ';
        }
    }
    if (!pending.empty()) out += Fix(pending);
    return out;
}

std::string ArabicFixer::Fix(std::string_view str, bool showTashkeel, bool useHinduNumbers) {
    km::ArabicShaper& shaper = GetState().shaper;
    shaper.showTashkeel = showTashkeel;
    shaper.useHinduNumbers = useHinduNumbers;
    return ShapeLineByLine(str);
}

std::string ArabicFixer::Fix(std::string_view str, bool showTashkeel, bool combineTashkeel,
                             bool useHinduNumbers) {
    // Has to be set before the call below, which shapes at once.
    GetState().shaper.combineTashkeel = combineTashkeel;
    return Fix(str, showTashkeel, useHinduNumbers);
}

void ArabicFixer::FixText(ArabicTextTarget& uiText, std::string_view fixContent,
                          SystemLanguage deviceLanguage) {
    if (deviceLanguage != SystemLanguage::Arabic) {
        uiText.SetText(fixContent);
        return;
    }
    uiText.SetAlignment(km::TextAnchor::UpperRight);
    std::string output;
    for (const std::string_view paragraph : Split(fixContent, "\n")) {
        const std::string shaped = Fix(paragraph, false, false);
        // The element measures the shaped text, since joined forms can differ in width from the
        // plain letters and so move the line breaks.
        uiText.SetText(shaped);
        const std::vector<km::TextLine> lines = uiText.LayoutNow();
        // One slot per laid-out line, however many there are.
        std::vector<std::string> slots(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // A line ends where the next one starts. With 30 bytes and starts at 0, 12 and 25, the
            // slots cover 0 to 12, 12 to 25 and 25 to 30. The clamps keep substr within the text.
            const std::size_t start = std::min(lines[i].startByte, shaped.size());
            const std::size_t end =
                i + 1 < lines.size() ? std::min(lines[i + 1].startByte, shaped.size()) : shaped.size();
            slots[i] = shaped.substr(start, end > start ? end - start : 0);
            km::Log::Info(slots[i]);
        }
        uiText.SetText("");
        // Shaped text is in display order, so the element's first line holds the end of the
        // paragraph. Going backwards puts the beginning on top, while the paragraphs keep their
        // own order.
        for (std::size_t i = slots.size(); i-- > 0;) {
            if (slots[i].empty() || slots[i] == "\n") continue;
            output += slots[i];
            output += '\n';
        }
    }
    uiText.SetText(output);
}

}  // namespace tarvo
