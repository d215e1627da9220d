#pragma once
// One language's texts for the rate-the-app prompt, the rating panel and the reward panels.

#include <string>

struct LanguageInfoNewVersion {
    std::string inviteLanguage;                // invitation to rate
    std::string toEvaluate;                    // rate button
    std::string laterHints;                    // later button
    std::string giveHints;                     // gift message
    std::string rateOnStore;                   // store rating button
    std::string goStore;                       // request to rate in the store
    std::string acknowledgments;               // thanks after rating
    std::string congratulation;                // congratulation title
    std::string equip;                         // equip button
    std::string watchingVideo;                 // video in progress
    std::string adsPreparing;                  // advert loading
    std::string watchVideoGetAdvancedWeapons;  // video offer for weapons
    std::string watchingVideoRewards;          // video reward title

    LanguageInfoNewVersion() = default;
    // Note the argument order differs from the field order.
    LanguageInfoNewVersion(std::string giveHints, std::string inviteLanguage, std::string laterHints,
                           std::string toEvaluate, std::string goStore, std::string rateOnStore,
                           std::string acknowledgments, std::string congratulation, std::string equip,
                           std::string watchingVideo, std::string adsPreparing,
                           std::string watchVideoGetAdvancedWeapons, std::string watchingVideoRewards)
        : inviteLanguage(std::move(inviteLanguage)),
          toEvaluate(std::move(toEvaluate)),
          laterHints(std::move(laterHints)),
          giveHints(std::move(giveHints)),
          rateOnStore(std::move(rateOnStore)),
          goStore(std::move(goStore)),
          acknowledgments(std::move(acknowledgments)),
          congratulation(std::move(congratulation)),
          equip(std::move(equip)),
          watchingVideo(std::move(watchingVideo)),
          adsPreparing(std::move(adsPreparing)),
          watchVideoGetAdvancedWeapons(std::move(watchVideoGetAdvancedWeapons)),
          watchingVideoRewards(std::move(watchingVideoRewards)) {}
};
