#pragma once
// Built-in prompt texts in 19 languages, keyed by the device's system language. Both maps are
// filled on first use and never change afterwards (read-only, so they need no reset). They keep
// insertion order: English, German, Russian, French, Chinese, ChineseSimplified,
// ChineseTraditional, Korean, Dutch, Portuguese, Japanese, Spanish, Italian, Arabic, Vietnamese,
// Indonesian, Turkish, Thai, Finnish.
//
// The map named `languageDic` holds the 13-text form and `languageDicNewVersion` the older
// 4-text form. `Find*` is the plain lookup (first entry whose key equals the language; none for a
// language outside the 19). Screens read through `TextsFor` / `GiftTextsFor`, which fall back to
// the English entry, so no screen ever reads a missing record.

#include <string>
#include <utility>
#include <vector>

#include "data/texts/LanguageInfo.h"
#include "data/texts/LanguageInfoNewVersion.h"
#include "data/texts/SystemLanguage.h"

class MultipleLanguagesInfo {
public:
    template <class Info>
    using LanguageMap = std::vector<std::pair<SystemLanguage, Info>>;

    static const LanguageMap<LanguageInfoNewVersion>& languageDic();
    static const LanguageMap<LanguageInfo>& languageDicNewVersion();

    // nullptr when the language has no entry.
    static const LanguageInfoNewVersion* FindInLanguageDic(SystemLanguage language);
    static const LanguageInfo* FindInLanguageDicNewVersion(SystemLanguage language);

    // The entry of `language`, else the English one.
    static const LanguageInfoNewVersion& TextsFor(SystemLanguage language);
    static const LanguageInfo& GiftTextsFor(SystemLanguage language);

    template <class Info>
    static const Info* Find(const LanguageMap<Info>& map, SystemLanguage language) {
        for (const auto& [key, info] : map) {
            if (key == language) return &info;
        }
        return nullptr;
    }
};
