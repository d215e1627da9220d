#pragma once
// AdWeaponView: the per-level trial offer of the level entry panel: bows (or darts, when the
// level row's fittedWeapon is 2) earned by rewarded ads, the weapon also lent for the coming
// level. Nothing in the game calls Init; only the stored trial weapon ("TEMP_WEAPON") is read by
// the battle flow.
//
// Init(enterView): info = the first weapon of the list that the player's weapon map holds in a
// state other than Own. With one and a level above 12: `unlock` shows with the weapon's picture,
// the slider runs to the views needed with a marker at each view step, shows the views watched,
// and `text` is language row 30008 with every "5" replaced by the views needed. Otherwise
// `locked` shows ("Lv.600 UnLock" on unLockText without any weapon).
//
// The ad button: RewardedAdButton with a 5 s time-out and argument 3, the entry panel's no-ad
// tip, GMSExt::LogRewardedAd("", Roller) after every result. A success counts the view under
// "AD_WEAPON<id>", stores "TEMP_WEAPON" = the weapon, owns it at its views needed, puts it in use
// and has the entry panel start the level (OnClickEnter). Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ads/weaponoffer/AdWeaponInfo.h"
#include "ui/RewardedAdButton.h"

class EnterViewPanel;

class AdWeaponView : public km::Component {
public:
    static constexpr int32_t kLockedUpTo = 12;
    static constexpr int32_t kTextRow = 30008;
    static constexpr float kTimeout = 5.0f;
    static constexpr float kAdTimeout = 3.0f;

    km::Handle<km::Slider> slider;
    km::Handle<km::GameObject> sliderHandle;
    std::vector<km::Handle<km::GameObject>> lines;
    km::Handle<km::GameObject> loading;
    km::Handle<km::GameObject> play;
    km::Handle<km::Button> btnAd;
    km::Handle<km::Button> btnPlay;
    km::Handle<km::GameObject> locked;
    km::Handle<km::GameObject> unlock;
    km::Handle<km::Text> text;
    km::Handle<km::Text> unLockText;
    km::Handle<km::Image> weaponUIBow;
    km::Handle<km::Image> weaponUIDarts;
    km::Handle<EnterViewPanel> enterView;
    std::optional<AdWeaponInfo> info;
    int32_t weaponType = 0;

    void Init(EnterViewPanel* view);
    void OnClickAd();

    void Awake() override;

private:
    void OnAdSuccess();

    RewardedAdButton ad_;
};
