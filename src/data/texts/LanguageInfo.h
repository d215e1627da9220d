#pragma once
// The older four-text prompt set; the gift panel reads its `giveHints`.

#include <string>

struct LanguageInfo {
    std::string inviteLanguage;
    std::string toEvaluate;
    std::string laterHints;
    std::string giveHints;

    LanguageInfo() = default;
    // Note the argument order differs from the field order.
    LanguageInfo(std::string giveHints, std::string inviteLanguage, std::string laterHints,
                 std::string toEvaluate)
        : inviteLanguage(std::move(inviteLanguage)),
          toEvaluate(std::move(toEvaluate)),
          laterHints(std::move(laterHints)),
          giveHints(std::move(giveHints)) {}
};
