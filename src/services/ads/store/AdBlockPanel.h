#pragma once
// AdBlockPanel: the ad-free weapon packs ("UnPack/AdBlockPanel"), opened by the menu
// background's gift-bag button in place of the menu root. Three entries (AdblockCtrl, rewardID 1
// to 3) show the packs not granted yet with their weapons; a restore panel (RestorePanelForIOS).
//
// While it lives the panel holds IAPManager's result handler (OnSkusQueryRespond); when it is
// destroyed the handler it replaced (at start-up UIManager::CheckGiftPack) is back, so a later
// result is still granted. For each pack in a result: the pack's common weapons not owned yet
// become owned and "REWARD_GIFT<n>" = 1 (a pack without weapons: nothing), then its entry's
// success; only a pack whose key was not stored yet pays its entry's rewardCoins (a re-delivered
// or restored purchase pays nothing and changes nothing). Any pack in it: forced ads off
// (UIManager::TurnOffForcedAds).
//
// Back builds the tab bar "Prefabs/UI/UIBookMarkPanel" (OnInit) on its combat tab (a menu root
// and "ready") and destroys the panel. ReloadMap (no caller) builds the menu root, plays its
// background clip and sends "ready". Main thread only.

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ads/store/AdblockCtrl.h"
#include "services/ads/store/IAPManager.h"
#include "services/ads/store/RestorePanelForIOS.h"

class AdBlockPanel : public km::Component {
public:
    km::Handle<km::Button> btn_Back;
    km::Handle<km::Text> coinText;
    km::Handle<AdblockCtrl> packCtrl_1;
    km::Handle<AdblockCtrl> packCtrl_2;
    km::Handle<AdblockCtrl> packCtrl_3;
    km::Handle<RestorePanelForIOS> restorePanel;
    km::Handle<km::ClipPlayer> nonOpenAni;

    void Back();
    void ReloadMap();
    void OnSkusQueryRespond(const std::vector<std::string>& skus);
    // The same for the other store's results (no caller): each new pack is granted first, then
    // its entry's success runs through the restore panel (RestorePanelForIOS::OnPurchaseSuccess).
    void OnIOSSkusQueryRespond(const std::vector<std::string>& skus);
    void RefreshCoins();
    AdblockCtrl* Entry(int32_t pack) const;

    void Start() override;
    void OnDestroy() override;

private:
    // Grants each new pack of a purchase result; its success step goes through `restore` when
    // given.
    void Deliver(const std::vector<std::string>& skus, RestorePanelForIOS* restore);
    IAPManager::HandlerToken handler_;
};
