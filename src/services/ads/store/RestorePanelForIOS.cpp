/*
 * Shows a restore item for a chosen pack and puts it away again. ShowCurGiftBag activates the item
 * and plays the show clip; OnPurchaseSuccess and the item's close button fold the point and hide
 * the item. Each RestoreItem wires its own buttons to IAPManager and keeps a restore listener
 * there from Start until OnDestroy.
 */
#include "services/ads/store/RestorePanelForIOS.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "services/ads/store/AdBlockItem.h"
#include "services/ads/store/IAPManager.h"
#include "ui/UIManager.h"

RestoreItem* RestorePanelForIOS::Item(int32_t pack) const {
    switch (pack) {
        case 1:
            return restoreItem_1.Get();
        case 2:
            return restoreItem_2.Get();
        case 3:
            return restoreItem_3.Get();
        default:
            return nullptr;
    }
}

void RestorePanelForIOS::ShowCurGiftBag(const std::string& sku) {
    if (RestoreItem* item = Item(IAPManager::PackOf(sku))) item->GetGameObject()->SetActive(true);
    // Plays even when the sku names no pack and no item was activated.
    if (km::ClipPlayer* ani = mAni.Get()) ani->Play(kShowClip);
}

void RestorePanelForIOS::FoldPoint() {
    // Only the X scale drops to 0; the object itself stays active.
    if (km::GameObject* p = point.Get()) p->GetTransform().SetLocalScale({0.0f, 1.0f, 1.0f});
}

void RestorePanelForIOS::OnPurchaseSuccess(int32_t rewardId, const std::function<void()>& callBack) {
    FoldPoint();
    RestoreItem* item = Item(rewardId);
    // The point is folded by now even for an unknown pack, but callBack runs only when the pack
    // has an item.
    if (!item) return;
    item->GetGameObject()->SetActive(false);
    if (callBack) callBack();
}

void RestoreItem::Start() {
    // Copied into the listener, which therefore needs no handle to the item; a rewardID changed
    // after Start does not reach it.
    const int32_t pack = rewardID;
    if (km::Button* b = btn_Purchase.Get())
        b->OnClick().Add([pack] {
            const std::string_view sku = IAPManager::SkuOf(pack);
            if (sku.empty())
                km::Log::Infof("Exit erro ID====AdblockCtrl：OnPurchase{}", pack);
            else
                IAPManager::Purchase(sku);
        });
    if (km::Button* b = btn_Restore.Get()) b->OnClick().Add([] { IAPManager::Restore(); });
    const km::Handle<RestoreItem> me = GetHandleAs<RestoreItem>();
    if (km::Button* b = btn_close.Get())
        b->OnClick().Add([me] {
            RestoreItem* item = me.Get();
            if (!item) return;
            if (RestorePanelForIOS* panel = item->restorePanel.Get()) panel->FoldPoint();
            item->GetGameObject()->SetActive(false);
        });
    // IAPManager holds this listener apart from the item's own lifetime, so it finds the item
    // through a handle, and the id is kept for OnDestroy to remove it.
    restoreListener_ = IAPManager::AddNoTransRestore([me] {
        RestoreItem* item = me.Get();
        if (km::ClipPlayer* t = item ? item->tips.Get() : nullptr) t->Play("PurchaseSuccessAni");
    });
    // A rewardID without an entry gives an empty weapon list, and find adds no key to the shared
    // table.
    const auto it = UIManager::giftPack.find(rewardID);
    weaponList = it != UIManager::giftPack.end() ? it->second : std::vector<int32_t>{};
    GiftPackCells::Fill(GetGameObject(), rewardID);
}

void RestoreItem::OnDestroy() {
    // The id is still 0 if Start never ran, and then there is nothing to remove.
    if (restoreListener_) IAPManager::RemoveNoTransRestore(restoreListener_);
    restoreListener_ = 0;
}

KM_COMPONENT(RestoreItem, "RestoreItem", km::Field("rewardID", &RestoreItem::rewardID),
             km::Field("btn_Purchase", &RestoreItem::btn_Purchase),
             km::Field("btn_Restore", &RestoreItem::btn_Restore), km::Field("tips", &RestoreItem::tips),
             km::Field("btn_close", &RestoreItem::btn_close),
             km::Field("restorePanel", &RestoreItem::restorePanel));
KM_COMPONENT(RestorePanelForIOS, "RestorePanelForIOS",
             km::Field("restoreItem_1", &RestorePanelForIOS::restoreItem_1),
             km::Field("restoreItem_2", &RestorePanelForIOS::restoreItem_2),
             km::Field("restoreItem_3", &RestorePanelForIOS::restoreItem_3),
             km::Field("mAni", &RestorePanelForIOS::mAni), km::Field("point", &RestorePanelForIOS::point));
