#pragma once
// AdPerception: the component that keeps the stored best level seen at a level end, the gate of
// the end-of-level interstitials. It sits on the start-up object, which survives every scene
// load. When it starts it listens, permanently (scene loads keep the listener), to "BATTLE_END"
// (int level, sent when the result screen moves on to another level) and raises the preference
// "CURR_MAX_LEVEL" to that level; a lower level leaves it as it is.
//
// So far only that part: the interstitial and rewarded preloading, the level-end interstitial
// and the start-up counter are not built. Main thread only.

#include <cstdint>

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"

class AdPerception : public km::Component {
public:
    static constexpr const char* kCurrMaxLevelKey = "CURR_MAX_LEVEL";
    static constexpr const char* kBattleEnd = "BATTLE_END";

    // Interstitials may play: "CURR_MAX_LEVEL" (0 when absent) is above 0.
    static bool isOverNoAdLevel();

    void Start() override;

private:
    static void OnBattleEnd(int32_t level);

    km::Subscription battleEnd_;
};
