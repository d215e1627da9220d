#pragma once
// AdArrow: the extra-shots offer of a shot-count level that ran out of shots below the Gold score
// (template "UnPack/AdArrow"). "Continue" runs OnQuit; "watch" asks the ad facade for a rewarded
// advert and runs OnWatchEnd after a successful one; the panel closes itself in both cases (a
// failed advert leaves it open). The stars for the thresholds reached are not shown yet.

#include <cstdint>
#include <functional>

#include "data/TableDefines.h"
#include "engine/scene/Component.h"
#include "shooting/record/WeaponType.h"

class AdArrow : public km::Component {
public:
    static constexpr const char* kPath = "UnPack/AdArrow";

    std::function<void()> OnWatchEnd;
    std::function<void()> OnQuit;
    int32_t score = 0;

    // Opens the panel; none (and one error line) when the template has no AdArrow.
    static AdArrow* ShowAdPanel(const corvane::ChallengeDataDefine* challenge, int32_t score,
                                WeaponType weaponType);
    // The panel's "continue" and "watch" buttons.
    void OnContinue();
    void OnWatch();
};
