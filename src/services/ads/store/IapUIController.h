#pragma once
// IapUIController: the practice hub's gift-pack store ("UnPack/Dungeon/IapPanel"; the portrait
// one when UIManager::isHorizontalVersion), opened by the hub's shop button, which then calls
// Show(hub). Three IapUIItemController buttons (rewardID 1 to 3) and a restore panel.
//
// While it lives the store holds IAPManager's result handler and gives it back when destroyed
// (as AdBlockPanel). For each pack in a result: the player record's purchase flag n is set and
// the button's success runs; only a pack whose flag was not set yet pays the button's
// rewardCoins. Any pack in it: forced ads off. Back destroys the store.
//
// IapUIItemController, when it starts: Buy on btnPurchase (GMS::IsChinese, never here: the
// store's nonOpenAni "PurchaseSuccessAni" unless playing; else IAPManager::Purchase); with its
// purchase flag set the button hides itself. Success: btnPurchase not interactable, getIt shown,
// purchaseText hidden, tipAni "PurchaseSuccessAni"; with pay and rewardCoins above 0 the coins are
// added and the hub shows its coins; after the clip's length the store closes. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ads/store/IAPManager.h"
#include "services/ads/store/PackCellSteps.h"
#include "services/ads/store/RestorePanelForIOS.h"

class IapUIController;
class PracticeMainPanel;

class IapUIItemController : public km::Component {
public:
    static constexpr const char* kSuccessClip = PackCellSteps::kSuccessClip;

    km::Handle<km::Button> btnPurchase;
    int32_t rewardCoins = 0;
    km::Handle<IapUIController> mIapCtrl;
    int32_t rewardID = 1;
    km::Handle<km::ClipPlayer> tipAni;
    km::Handle<km::GameObject> getIt;
    km::Handle<km::GameObject> purchaseText;

    void Start() override;
    void Buy();
    void OnClickPurchase(const std::string& sku);
    void OnIOSClickPurchase(const std::string& sku);
    void OnPurchaseSuccess(bool pay);
};

class IapUIController : public km::Component {
public:
    static constexpr const char* kPath = "UnPack/Dungeon/IapPanel";
    static constexpr const char* kPortraitPath = "UnPack/DungeonPorTrait/IapPanel";

    km::Handle<km::Button> btn_Back;
    km::Handle<IapUIItemController> packCtrl_1;
    km::Handle<IapUIItemController> packCtrl_2;
    km::Handle<IapUIItemController> packCtrl_3;
    km::Handle<RestorePanelForIOS> restorePanel;
    km::Handle<km::ClipPlayer> nonOpenAni;
    km::Handle<PracticeMainPanel> mMainPanel;

    void Show(PracticeMainPanel* hub);
    void OnSkusQueryRespond(const std::vector<std::string>& skus);
    // The same for the other store's results (no caller): the flag is set, then the button's
    // success runs through the restore panel (RestorePanelForIOS::OnPurchaseSuccess).
    void OnIOSSkusQueryRespond(const std::vector<std::string>& skus);
    void Close();
    IapUIItemController* Entry(int32_t pack) const;

    void Start() override;
    void OnDestroy() override;

private:
    // Grants each new pack of a purchase result; its success step goes through `restore` when
    // given.
    void Deliver(const std::vector<std::string>& skus, RestorePanelForIOS* restore);
    IAPManager::HandlerToken handler_;
};
