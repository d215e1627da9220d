#pragma once
// RestorePanelForIOS: the restore panel of both gift-pack stores, with one RestoreItem per pack.
//
//   ShowCurGiftBag(sku)            shows the pack's entry (none for another product id) and plays
//                                  "RestorePanelAni"
//   OnPurchaseSuccess(id, callBack) point's scale (0, 1, 1); pack 1 to 3: its entry hides and
//                                  callBack runs; other ids nothing
//
// RestoreItem, when it starts: buy asks IAPManager::Purchase for its pack ("Exit erro
// ID====AdblockCtrl：OnPurchase<id>" for an id of no pack), restore IAPManager::Restore, close
// sets point's scale to (0, 1, 1) and hides the entry; it plays its tips clip
// "PurchaseSuccessAni" on IAPManager's no-transaction restore while it lives, and fills its
// weapon cells with the pack's weapons. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class RestorePanelForIOS;

class RestoreItem : public km::Component {
public:
    int32_t rewardID = 1;
    km::Handle<km::Button> btn_Purchase;
    std::vector<int32_t> weaponList;
    km::Handle<km::Button> btn_Restore;
    km::Handle<km::ClipPlayer> tips;
    km::Handle<km::Button> btn_close;
    km::Handle<RestorePanelForIOS> restorePanel;

    void Start() override;
    void OnDestroy() override;

private:
    uint64_t restoreListener_ = 0;
};

class RestorePanelForIOS : public km::Component {
public:
    static constexpr const char* kShowClip = "RestorePanelAni";

    km::Handle<RestoreItem> restoreItem_1;
    km::Handle<RestoreItem> restoreItem_2;
    km::Handle<RestoreItem> restoreItem_3;
    km::Handle<km::ClipPlayer> mAni;
    km::Handle<km::GameObject> point;

    void ShowCurGiftBag(const std::string& sku);
    void OnPurchaseSuccess(int32_t rewardId, const std::function<void()>& callBack);
    // Point's scale (0, 1, 1).
    void FoldPoint();
    RestoreItem* Item(int32_t pack) const;
};
