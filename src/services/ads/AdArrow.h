#pragma once
// AdArrow: the extra-shots offer of a shot-count level that ran out of shots below the Gold score
// (template "UnPack/AdArrow"), opened by the match with ShowAdPanel; the opener then sets
// OnWatchEnd and OnQuit.
//
// ShowAdPanel shows one star for each leading score threshold of the level that the score
// reaches (counting stops at the first threshold above it), at most as many as there are star
// objects, and the dart picture at its native size for a shotgun level.
// Watch (OnClickWatch) is the rewarded-ad flow of every screen (RewardedAdButton): both buttons
// locked, the spinner turning, a 5 s time-out; when the ad network is initialised the built ad
// provider itself is asked (3 s). A successful ad runs OnWatchEnd, then destroys the panel; a
// failure or the time-out unlocks both buttons and shows the panel's own copy of
// "UnPack/TipPurchase" ("PLEASE TRY AGAIN LATER"). Nothing is reported to analytics.
// Continue (OnClickContinue) destroys the panel, then runs OnQuit; an ad answer that comes
// later changes nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <vector>

#include "data/TableDefines.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shooting/record/WeaponType.h"
#include "ui/RewardedAdButton.h"

class AdArrow : public km::Component {
public:
    static constexpr const char* kPath = "UnPack/AdArrow";
    static constexpr float kTimeout = 5.0f;
    static constexpr float kAdTimeout = 3.0f;

    std::vector<km::Handle<km::GameObject>> stars;
    km::Handle<km::Button> btnWatch;
    km::Handle<km::Button> btnContinue;
    km::Handle<km::Text> text;
    km::Handle<km::GameObject> loading;
    km::Handle<km::GameObject> play;
    km::Handle<km::Image> image;
    km::SpriteRef arrow;
    km::SpriteRef darts;
    std::function<void()> OnQuit;
    std::function<void()> OnWatchEnd;
    // The panel's own copy of "UnPack/TipPurchase", made on first use.
    km::Handle<km::GameObject> NoEnoughCoin;
    int32_t score = 0;

    // Opens the panel; none (and one error line) when the template has no AdArrow.
    static AdArrow* ShowAdPanel(const corvane::ChallengeDataDefine* challenge, int32_t currentScore,
                                WeaponType weaponType);
    // The leading thresholds of `condition` that `score` reaches.
    static int32_t StarsReached(const std::vector<int32_t>& condition, int32_t score);

    void Start() override;
    void OnClickWatch();
    void OnClickContinue();
    // Whether a watch attempt runs.
    bool Loading() const { return cor_.Loading(); }

private:
    // The watch button's flow (its time-out is the attempt's `cor`).
    RewardedAdButton cor_;
};
