#pragma once
// The device's system language, as the platform reports it. The value is a setting: English
// unless the runner sets it from an option; it never comes from the environment, so traces are
// the same on every machine.

#include <optional>
#include <string_view>

namespace km {

enum class SystemLanguage {
    Afrikaans = 0,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Unknown,
};

// "English", "ChineseSimplified", ...
std::string_view SystemLanguageName(SystemLanguage language);
// The language of a name as SystemLanguageName writes it (case-insensitive); nothing otherwise.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

}  // namespace km
