/*
 * Checks the interface texts kept in two maps keyed by SystemLanguage, one holding the larger set
 * of texts and the other just four. The tests compare the key order of both maps with one expected
 * list, pin the English wording, require a non-empty string for each role and then try single
 * lookups. The Find functions give a pointer that is null for a language without an entry, while
 * TextsFor and GiftTextsFor still give English texts there. Nothing here changes the maps, so the
 * tests can run in any order.
 */
#include "data/texts/MultipleLanguagesInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Vectors compare position by position, so this list fixes the iteration order of both maps as
// well as their keys. A language added to the maps must be added here at the same place.
const std::vector<SystemLanguage> kOrder = {
    SystemLanguage::English,
    SystemLanguage::German,
    SystemLanguage::Russian,
    SystemLanguage::French,
    SystemLanguage::Chinese,
    SystemLanguage::ChineseSimplified,
    SystemLanguage::ChineseTraditional,
    SystemLanguage::Korean,
    SystemLanguage::Dutch,
    SystemLanguage::Portuguese,
    SystemLanguage::Japanese,
    SystemLanguage::Spanish,
    SystemLanguage::Italian,
    SystemLanguage::Arabic,
    SystemLanguage::Vietnamese,
    SystemLanguage::Indonesian,
    SystemLanguage::Turkish,
    SystemLanguage::Thai,
    SystemLanguage::Finnish,
};

// A template because the two maps hold different value types; only the key of each entry is read,
// in the map's own iteration order.
template <class Map>
std::vector<SystemLanguage> Keys(const Map& map) {
    std::vector<SystemLanguage> keys;
    for (const auto& entry : map)
        keys.push_back(entry.first);
    return keys;
}

TEST(MultipleLanguagesInfo, BothMapsHoldTheNineteenLanguagesInOrder) {
    EXPECT_EQ(Keys(MultipleLanguagesInfo::languageDic()), kOrder);
    EXPECT_EQ(Keys(MultipleLanguagesInfo::languageDicNewVersion()), kOrder);
}

TEST(MultipleLanguagesInfo, EnglishTextsOfBothForms) {
    const LanguageInfoNewVersion* en = MultipleLanguagesInfo::FindInLanguageDic(SystemLanguage::English);
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(en->inviteLanguage, "If you like this game, please rate it. Thanks!");
    EXPECT_EQ(en->toEvaluate, "Rate It");
    EXPECT_EQ(en->laterHints, "Later");
    EXPECT_EQ(en->giveHints, "Well done! Here's a gift for you, and wish you have a good time!");
    EXPECT_EQ(en->rateOnStore, "Rate");
    EXPECT_EQ(en->goStore, "Thank you for rating, please rate us.");
    EXPECT_EQ(en->acknowledgments,
              "Thank you for your rating and we will keep improving the quality of the game.");
    EXPECT_EQ(en->congratulation, "Congratulation");
    EXPECT_EQ(en->equip, "Equip");
    EXPECT_EQ(en->watchingVideo, "Watching Video");
    EXPECT_EQ(en->adsPreparing, "Ads preparing ...");
    EXPECT_EQ(en->watchVideoGetAdvancedWeapons, "Watch the video to get advanced weapons");
    EXPECT_EQ(en->watchingVideoRewards, "Watching Video Rewards");

    // The types run crosswise: this lookup gives a LanguageInfo with four texts, while
    // FindInLanguageDic above gives the larger LanguageInfoNewVersion. The wording differs too, as
    // toEvaluate is "Like" here and "Rate It" there.
    const LanguageInfo* old = MultipleLanguagesInfo::FindInLanguageDicNewVersion(SystemLanguage::English);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->giveHints, "Well done! Here's a gift for you, and wish you have a good time!");
    EXPECT_EQ(old->inviteLanguage, "Do you like this game?");
    EXPECT_EQ(old->laterHints, "Dislike");
    EXPECT_EQ(old->toEvaluate, "Like");
}

TEST(MultipleLanguagesInfo, EveryEntryHoldsEveryRole) {
    for (const auto& [language, info] : MultipleLanguagesInfo::languageDic()) {
        // The roles are listed by hand as pointers, which avoids copying the strings. A text added
        // to the struct is checked only once its address is added here.
        for (const std::string* text :
             {&info.inviteLanguage, &info.toEvaluate, &info.laterHints, &info.giveHints, &info.rateOnStore,
              &info.goStore, &info.acknowledgments, &info.congratulation, &info.equip, &info.watchingVideo,
              &info.adsPreparing, &info.watchVideoGetAdvancedWeapons, &info.watchingVideoRewards}) {
            EXPECT_FALSE(text->empty()) << static_cast<int>(language);
        }
    }
    for (const auto& [language, info] : MultipleLanguagesInfo::languageDicNewVersion()) {
        EXPECT_FALSE(info.giveHints.empty() || info.inviteLanguage.empty() || info.laterHints.empty() ||
                     info.toEvaluate.empty())
            << static_cast<int>(language);
    }
}

TEST(MultipleLanguagesInfo, LookupPerLanguage) {
    using M = MultipleLanguagesInfo;
    // Chinese and its simplified form share texts; the traditional form differs.
    EXPECT_EQ(M::FindInLanguageDic(SystemLanguage::Chinese)->giveHints,
              M::FindInLanguageDic(SystemLanguage::ChineseSimplified)->giveHints);
    EXPECT_NE(M::FindInLanguageDic(SystemLanguage::Chinese)->giveHints,
              M::FindInLanguageDic(SystemLanguage::ChineseTraditional)->giveHints);
    // An untranslated word stays English.
    EXPECT_EQ(M::FindInLanguageDic(SystemLanguage::German)->toEvaluate, "Rate It");
    // Shows that the German entry is a translation of its own, so the English "Rate It" above is a
    // single word left as it is and not a fallback of the whole entry.
    EXPECT_NE(M::FindInLanguageDic(SystemLanguage::German)->inviteLanguage,
              M::FindInLanguageDic(SystemLanguage::English)->inviteLanguage);
    // The gift text of the older form matches the newer form's.
    EXPECT_EQ(M::FindInLanguageDicNewVersion(SystemLanguage::Arabic)->giveHints,
              M::FindInLanguageDic(SystemLanguage::Arabic)->giveHints);
}

TEST(MultipleLanguagesInfo, LanguageOutsideTheNineteenFindsNoEntryButScreensReadEnglish) {
    EXPECT_EQ(MultipleLanguagesInfo::FindInLanguageDic(SystemLanguage::Polish), nullptr);
    EXPECT_EQ(MultipleLanguagesInfo::FindInLanguageDicNewVersion(SystemLanguage::Polish), nullptr);
    EXPECT_EQ(MultipleLanguagesInfo::TextsFor(SystemLanguage::Polish).toEvaluate, "Rate It");
    EXPECT_EQ(MultipleLanguagesInfo::GiftTextsFor(SystemLanguage::Unknown).giveHints,
              "Well done! Here's a gift for you, and wish you have a good time!");
    // Compares addresses, not wording: for a language that has an entry, TextsFor must refer to
    // the very object the lookup finds, not to a copy.
    EXPECT_EQ(&MultipleLanguagesInfo::TextsFor(SystemLanguage::French),
              MultipleLanguagesInfo::FindInLanguageDic(SystemLanguage::French));
}

}  // namespace
