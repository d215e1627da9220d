#pragma once
// CSAdManager: the ad gates of the practice hub, read from the level-progress record's best
// practice level (MaxLevel) and the player record's daily counters. The daily gates compare the
// stored TodayTime with today's date text (corvane::DateText); on another day they reset their
// count to 0 (stored) and allow: at most five daily-gold and ten upgrade ads a day. Made on first
// use; main thread only.

#include "frame/core/Singleton.h"

namespace Qel::Data {
class PlayerProxy;
}

class CSAdManager : public TarvoSingleton<CSAdManager> {
public:
    CSAdManager() = default;

    // The practice shooting view revived the player after a relive ad (offered once a process).
    bool useReliveAD = false;

    // The best practice level (0 without the record).
    int MaxLevel();

    bool CanPlayAllAD() { return MaxLevel() > 3; }
    bool CanPlayLevelUpAD() { return MaxLevel() > 2; }
    bool CanPlayDailyGoldAD() { return MaxLevel() > 2; }
    bool CanShowShop() { return MaxLevel() > 4; }
    // TodayTime is empty or today's date text.
    bool IsToday();
    bool CanPlayTodayGoldAD();
    bool CanPlayUpgradeAD();
    int GetDailyGold(int) { return 0; }
    // The purchase flags 1, 2 and 3 are all set.
    bool IsIapOver();

private:
    Qel::Data::PlayerProxy* pProxy = nullptr;
};
