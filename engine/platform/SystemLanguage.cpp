/*
 * Converts between language values and their names through one table indexed by the enum's number.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>

namespace km {
namespace {

// Entry i must name the enum value i, so a new language goes at the same place in both. A name too
// many does not compile, but one too few leaves an empty entry at the end.
constexpr std::array<std::string_view, static_cast<size_t>(SystemLanguage::Unknown) + 1> kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Unknown",
};

// Folds only A to Z, by hand, so the result does not depend on the locale.
bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
    // A negative value becomes a huge size_t, so the one bound check covers both ends.
    auto i = static_cast<size_t>(language);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    // The table holds "Unknown" too, so that name gives SystemLanguage::Unknown, not nothing.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualNoCase(kNames[i], name)) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

}  // namespace km
