#pragma once
// PhysicalContrl: the stamina controller. Global adds it to the start-up object the first time
// the menu scene "Game" becomes active, and it works from then on.
//
// Stamina is unlimited here: physicalVaule, the value every entry check reads, is always 999
// and its setter does nothing. What stays live: when created the controller stores 999 as the
// player's stamina count (a failed match lowers it) and refreshes the regeneration timestamp
// "CURR_TIMESTAMP"; every frame it reports (999, the countdown text, whether a countdown shows)
// to its OnChange listeners. The regeneration countdown would run only with a stamina standard
// (Global::physicalStandard) of 1000 or more; the standard is 5.
//
// The regeneration period is 1800 s, shortened by the talent: with a = the player's talent-4
// level and p = the Talent row 1's increaseParam, ceil((1 - 0.01 * (a * p)) * 1800) s, and never
// below 1 s whatever the talent rows hold.

#include <cstdint>
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Routine.h"

class PhysicalContrl : public km::Component {
public:
    static constexpr int32_t kFullStamina = 999;
    static constexpr int32_t times = 1800;

    // The last countdown text, "mm:ss".
    std::string countDown_text;
    // The regeneration timestamp (Unix seconds), mirrored in "CURR_TIMESTAMP".
    static int32_t& preTimeStamp;
    int32_t currRedundant = 0;
    bool isShow = false;
    bool isCountDown = false;
    // (value, countdown text, show) every frame.
    km::CallbackList<int32_t, const std::string&, bool> OnChange;
    // The talent percentage of the Talent row 1.
    int32_t mIncreaseParam = 0;

    static int32_t physicalVaule() { return kFullStamina; }
    static void physicalVaule(int32_t) {}

    // The regeneration period in seconds.
    int32_t intervals() const;

    void Awake() override;
    void Update() override;
    void Init();
    void SetPhysicalVaule();

private:
    km::Routine CountDown(int32_t countdownTime);
    static void StoreTimeStamp(int32_t now);
};
