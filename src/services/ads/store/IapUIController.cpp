/*
 * Runs the practice hub's pack store, where buttons start purchases and the screen grants what a
 * result brings. A press goes from Buy through OnClickPurchase to PackCellSteps; the result
 * arrives separately, through the handler the screen takes in Start. Deliver sets the player's
 * flag for each new pack, then lets that pack's button run OnPurchaseSuccess, which pays the coins
 * and schedules the store's closing. Callbacks carry handles and check them, because the button or
 * store may be gone by the time they run.
 */
#include "services/ads/store/IapUIController.h"

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "menu/practice/PracticeMainPanel.h"
#include "services/ads/store/PackCellSteps.h"
#include "services/net/GMS.h"
#include "ui/UIManager.h"

// ---- IapUIItemController ----

void IapUIItemController::Start() {
    const km::Handle<IapUIItemController> me = GetHandleAs<IapUIItemController>();
    if (km::Button* b = btnPurchase.Get())
        b->OnClick().Add([me] {
            if (IapUIItemController* c = me.Get()) c->Buy();
        });
    // Checked only here. A pack bought while the store is open keeps its button on screen, and
    // OnPurchaseSuccess changes its look instead.
    if (corvane::Player::instance().IapItem(rewardID)) GetGameObject()->SetActive(false);
}

void IapUIItemController::Buy() {
    const std::string sku = PackCellSteps::SkuOfCell(rewardID);
    // A rewardID outside 1 to 3 gives an empty id, which SkuOfCell has already logged, so the
    // press ends here.
    if (!sku.empty()) OnClickPurchase(sku);
}

void IapUIItemController::OnClickPurchase(const std::string& sku) {
    IapUIController* store = mIapCtrl.Get();
    // A missing store costs only the clip: where packs are sold, the purchase call is still made.
    PackCellSteps::Purchase(sku, store ? store->nonOpenAni.Get() : nullptr);
}

void IapUIItemController::OnIOSClickPurchase(const std::string& sku) {
    IapUIController* store = mIapCtrl.Get();
    if (RestorePanelForIOS* restore = store ? store->restorePanel.Get() : nullptr)
        restore->ShowCurGiftBag(sku);
}

// Pays on each call with pay set and does not look at the purchase flag; the pay-once rule is kept
// by Deliver. With 500 dollars and rewardCoins 200 the player ends at 700, even if no hub is there
// to refresh its display.
void IapUIItemController::OnPurchaseSuccess(bool pay) {
    if (km::Button* b = btnPurchase.Get()) b->interactable = false;
    if (km::GameObject* o = getIt.Get()) o->SetActive(true);
    if (km::GameObject* o = purchaseText.Get()) o->SetActive(false);
    // Stays 0 without a tipAni, so the closing below is then scheduled with no delay.
    float length = 0.0f;
    if (km::ClipPlayer* ani = tipAni.Get()) {
        ani->Play(kSuccessClip);
        length = ani->GetStateLength(kSuccessClip);
    }
    IapUIController* store = mIapCtrl.Get();
    if (pay && rewardCoins > 0) {
        corvane::Player& player = corvane::Player::instance();
        player.SetDollars(player.dollars() + rewardCoins);
        if (PracticeMainPanel* hub = store ? store->mMainPanel.Get() : nullptr) hub->SetCoins();
    }
    // Two new packs in one result schedule two closings, one per button. The handle check lets the
    // later one do nothing once the store is gone.
    const km::Handle<IapUIController> storeH = mIapCtrl;
    km::Tweens::DelayedCall(GetGameObject(), length, [storeH] {
        if (IapUIController* s = storeH.Get()) s->Close();
    });
}

// ---- IapUIController ----

void IapUIController::Show(PracticeMainPanel* hub) {
    // A null hub clears the link; coins are still paid, but no coin display is refreshed.
    mMainPanel = hub ? hub->GetHandleAs<PracticeMainPanel>() : km::Handle<PracticeMainPanel>{};
}

void IapUIController::Start() {
    const km::Handle<IapUIController> me = GetHandleAs<IapUIController>();
    // The slot is taken only when the store starts; a result that comes before that goes to the
    // previous handler.
    handler_ = IAPManager::Hold([me](const std::vector<std::string>& skus) {
        if (IapUIController* s = me.Get()) s->OnSkusQueryRespond(skus);
    });
    if (km::Button* b = btn_Back.Get())
        b->OnClick().Add([me] {
            if (IapUIController* s = me.Get()) s->Close();
        });
}

void IapUIController::OnDestroy() {
    handler_.Release();
}

void IapUIController::Close() {
    // Released before Destroy, so from here on results go to another handler and not to a closing
    // screen. OnDestroy releases again, which does nothing after this but covers a store destroyed
    // without Close.
    handler_.Release();
    km::GameObject::Destroy(GetGameObject());
}

// Null for an unknown number and also for an unset field, so callers must check the result.
IapUIItemController* IapUIController::Entry(int32_t pack) const {
    switch (pack) {
        case 1:
            return packCtrl_1.Get();
        case 2:
            return packCtrl_2.Get();
        case 3:
            return packCtrl_3.Get();
        default:
            return nullptr;
    }
}

void IapUIController::OnSkusQueryRespond(const std::vector<std::string>& skus) {
    Deliver(skus, nullptr);
}

void IapUIController::OnIOSSkusQueryRespond(const std::vector<std::string>& skus) {
    Deliver(skus, restorePanel.Get());
}

// Example: pack 3 is already owned and the result lists packs 1, 1 and 3. The first entry sets
// flag 1 and runs the success step, the second finds that flag set, and pack 3 is skipped, so one
// reward is paid. Forced ads still go off.
void IapUIController::Deliver(const std::vector<std::string>& skus, RestorePanelForIOS* restore) {
    corvane::Player& player = corvane::Player::instance();
    PackCellSteps::GrantPacks(skus, [&](int32_t pack) {
        // A pack bought before (re-delivered or restored) pays nothing and changes nothing.
        if (player.IapItem(pack)) return;
        // Set before the success step, so a duplicate later in the list is stopped and the pack
        // counts as owned even if no button is assigned to it.
        player.SetIapItem(pack, true);
        const km::Handle<IapUIItemController> button =
            Entry(pack) ? Entry(pack)->GetHandleAs<IapUIItemController>() : km::Handle<IapUIItemController>{};
        PackCellSteps::RunSuccess(restore, pack, [button] {
            if (IapUIItemController* b = button.Get()) b->OnPurchaseSuccess(true);
        });
    });
}

// The registered names are plain strings: renaming a C++ member does not change the name it is
// registered under.
KM_COMPONENT(IapUIItemController, "IapUIItemController",
             km::Field("btnPurchase", &IapUIItemController::btnPurchase),
             km::Field("rewardCoins", &IapUIItemController::rewardCoins),
             km::Field("mIapCtrl", &IapUIItemController::mIapCtrl),
             km::Field("rewardID", &IapUIItemController::rewardID),
             km::Field("tipAni", &IapUIItemController::tipAni),
             km::Field("getIt", &IapUIItemController::getIt),
             km::Field("purchaseText", &IapUIItemController::purchaseText),
             km::Op("Buy", &IapUIItemController::Buy),
             km::Op("OnClickPurchase", &IapUIItemController::OnClickPurchase),
             km::Op("OnIOSClickPurchase", &IapUIItemController::OnIOSClickPurchase));
KM_COMPONENT(IapUIController, "IapUIController", km::Field("btn_Back", &IapUIController::btn_Back),
             km::Field("packCtrl_1", &IapUIController::packCtrl_1),
             km::Field("packCtrl_2", &IapUIController::packCtrl_2),
             km::Field("packCtrl_3", &IapUIController::packCtrl_3),
             km::Field("restorePanel", &IapUIController::restorePanel),
             km::Field("nonOpenAni", &IapUIController::nonOpenAni),
             km::Field("mMainPanel", &IapUIController::mMainPanel), km::Op("Close", &IapUIController::Close));
