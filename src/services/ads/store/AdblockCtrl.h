#pragma once
// AdblockCtrl: one pack entry of the ad-free pack panel (AdBlockPanel). When it starts:
// weaponList = the pack's weapons (UIManager::giftPack[rewardID]); once, its AdBlockItem cells
// get them in order; Buy on btnPurchase; btn_Open shows the full list (go_All on, go_Part off)
// and btn_Close the short one; with "REWARD_GIFT<rewardID>" stored the entry hides itself.
//
//   OnClickPurchase(sku)     GMS::IsChinese (never here): the panel's nonOpenAni
//                            "PurchaseSuccessAni" unless playing; else IAPManager::Purchase
//   OnIOSClickPurchase(sku)  the restore panel's entry of that pack
//   OnPurchaseSuccess(pay)   tipAni "PurchaseSuccessAni"; with pay, rewardCoins more dollars and
//                            the panel's coin text; after the clip's length pack 3 leaves the
//                            panel (Back), packs 1 and 2 hide their entry
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/ads/store/PackCellSteps.h"

class AdBlockPanel;

class AdblockCtrl : public km::Component {
public:
    static constexpr const char* kSuccessClip = PackCellSteps::kSuccessClip;

    km::Handle<km::Button> btnPurchase;
    km::Handle<km::Text> price;
    km::Handle<km::Button> btn_Open;
    km::Handle<km::Button> btn_Close;
    km::Handle<km::GameObject> getIt;
    km::Handle<km::GameObject> go_Part;
    km::Handle<km::GameObject> go_All;
    int32_t rewardCoins = 0;
    km::Handle<AdBlockPanel> adBlockPanel;
    bool init = false;
    std::vector<int32_t> weaponList;
    int32_t rewardID = 1;
    km::Handle<km::ClipPlayer> tipAni;

    void Start() override;
    void Buy();
    void OnClickPurchase(const std::string& sku);
    void OnIOSClickPurchase(const std::string& sku);
    void OnPurchaseSuccess(bool pay);
};
