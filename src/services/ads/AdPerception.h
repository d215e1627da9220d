#pragma once
// AdPerception: the end-of-level advert gate. The best level that has ended a battle is the
// preference "CURR_MAX_LEVEL"; the level-end interstitial may show only once it is above 0.

class AdPerception {
public:
    static constexpr const char* kCurrMaxLevelKey = "CURR_MAX_LEVEL";

    // "CURR_MAX_LEVEL" (0 when missing) is above 0.
    static bool isOverNoAdLevel();
};
