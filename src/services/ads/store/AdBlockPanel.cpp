/*
 * Runs the gift-pack store: AdblockCtrl is one pack's entry, and AdBlockPanel holds the entries
 * and receives the purchase answers. A click goes from Buy to PackCellSteps::Purchase, and the
 * answer returns separately through the handler held by the panel. Deliver then grants the
 * weapons, records the pack in the preferences and, for a first grant, has the entry pay its coins
 * and play its clip. That stored gift key is the shared state: Deliver writes it, and an entry
 * reads it in Start to hide a pack already owned.
 */
#include "services/ads/store/AdBlockPanel.h"

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "frame/startup/MenuEntry.h"
#include "menu/UIBookMarkPanel.h"
#include "services/ads/store/AdBlockItem.h"
#include "services/ads/store/PackCellSteps.h"
#include "services/net/GMS.h"
#include "ui/UIManager.h"

// ---- AdblockCtrl ----

void AdblockCtrl::Start() {
    const auto it = UIManager::giftPack.find(rewardID);
    // A pack id missing from the table gives an empty weapon list.
    weaponList = it != UIManager::giftPack.end() ? it->second : std::vector<int32_t>{};
    if (!init) {
        init = true;
        GiftPackCells::Fill(GetGameObject(), rewardID);
    }
    const km::Handle<AdblockCtrl> me = GetHandleAs<AdblockCtrl>();
    if (km::Button* b = btnPurchase.Get())
        b->OnClick().Add([me] {
            if (AdblockCtrl* c = me.Get()) c->Buy();
        });
    // The two handles are copied into the listeners, so switching between the full and the partial
    // view needs nothing from the component itself.
    const km::Handle<km::GameObject> all = go_All, part = go_Part;
    auto show = [all, part](bool full) {
        if (km::GameObject* o = all.Get()) o->SetActive(full);
        if (km::GameObject* o = part.Get()) o->SetActive(!full);
    };
    if (km::Button* b = btn_Open.Get()) b->OnClick().Add([show] { show(true); });
    if (km::Button* b = btn_Close.Get()) b->OnClick().Add([show] { show(false); });
    // Deliver sets this key when it grants the pack, so an owned pack's entry is hidden when the
    // panel is next opened.
    if (km::Preferences::Instance().HasKey(UIManager::GiftKey(rewardID))) GetGameObject()->SetActive(false);
}

void AdblockCtrl::Buy() {
    const std::string sku = PackCellSteps::SkuOfCell(rewardID);
    // Without a product text for this pack, no purchase is started.
    if (!sku.empty()) OnClickPurchase(sku);
}

void AdblockCtrl::OnClickPurchase(const std::string& sku) {
    AdBlockPanel* panel = adBlockPanel.Get();
    PackCellSteps::Purchase(sku, panel ? panel->nonOpenAni.Get() : nullptr);
}

// Opens the restore panel for the product instead of starting a purchase directly. Without a store
// panel or a restore panel it does nothing.
void AdblockCtrl::OnIOSClickPurchase(const std::string& sku) {
    AdBlockPanel* panel = adBlockPanel.Get();
    if (RestorePanelForIOS* restore = panel ? panel->restorePanel.Get() : nullptr)
        restore->ShowCurGiftBag(sku);
}

void AdblockCtrl::OnPurchaseSuccess(bool pay) {
    // Without an animation the length stays 0, so the closing step is scheduled with no delay.
    float length = 0.0f;
    if (km::ClipPlayer* ani = tipAni.Get()) {
        ani->Play(kSuccessClip);
        length = ani->GetStateLength(kSuccessClip);
    }
    // The coins are booked now, not when the clip ends, so the payment does not depend on the
    // delayed call. With `pay` false, just the clip and the closing step run.
    if (pay) {
        corvane::Player& player = corvane::Player::instance();
        player.SetDollars(player.dollars() + rewardCoins);
        if (AdBlockPanel* panel = adBlockPanel.Get()) panel->RefreshCoins();
    }
    const km::Handle<AdblockCtrl> me = GetHandleAs<AdblockCtrl>();
    km::Tweens::DelayedCall(GetGameObject(), length, [me] {
        AdblockCtrl* c = me.Get();
        if (!c) return;
        // Pack 3 leaves the whole store through Back; the other packs just hide their own entry.
        if (c->rewardID == 3) {
            if (AdBlockPanel* panel = c->adBlockPanel.Get()) panel->Back();
        } else {
            c->GetGameObject()->SetActive(false);
        }
    });
}

// ---- AdBlockPanel ----

void AdBlockPanel::Start() {
    const km::Handle<AdBlockPanel> me = GetHandleAs<AdBlockPanel>();
    // The answers arrive through this handler for as long as `handler_` holds it. It looks the
    // panel up by handle, because an answer can come long after the click.
    handler_ = IAPManager::Hold([me](const std::vector<std::string>& skus) {
        if (AdBlockPanel* p = me.Get()) p->OnSkusQueryRespond(skus);
    });
    if (km::Button* b = btn_Back.Get())
        b->OnClick().Add([me] {
            if (AdBlockPanel* p = me.Get()) p->Back();
        });
    RefreshCoins();
}

void AdBlockPanel::OnDestroy() {
    handler_.Release();
}

void AdBlockPanel::RefreshCoins() {
    if (km::Text* t = coinText.Get())
        t->SetText(Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
}

// Maps a pack id to its entry. For another id, or an unset entry, the result is null; Deliver
// still grants and records such a pack, but no entry pays coins or plays a clip.
AdblockCtrl* AdBlockPanel::Entry(int32_t pack) const {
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

void AdBlockPanel::OnSkusQueryRespond(const std::vector<std::string>& skus) {
    Deliver(skus, nullptr);
}

// Differs from the plain answer just in passing the restore panel on to the success step.
void AdBlockPanel::OnIOSSkusQueryRespond(const std::vector<std::string>& skus) {
    Deliver(skus, restorePanel.Get());
}

void AdBlockPanel::Deliver(const std::vector<std::string>& skus, RestorePanelForIOS* restore) {
    km::Preferences& prefs = km::Preferences::Instance();
    PackCellSteps::GrantPacks(skus, [&](int32_t pack) {
        const std::string key = UIManager::GiftKey(pack);
        // Must be read before the key is set below, or a first grant would look like a repeat. For
        // a new pack 2, the first delivery finds no key and runs the success step; a second one
        // finds the key and stops after the weapons.
        const bool fresh = !prefs.HasKey(key);
        // When the weapons could not be granted, the key stays unset, so a later delivery of the
        // same pack is treated as new.
        if (!UIManager::OwnGiftPackWeapons(pack)) return;
        prefs.SetInt(key, 1);
        // A pack granted before (re-delivered or restored) pays nothing and changes nothing.
        if (!fresh) return;
        // A handle, since the success step may run after the entry has been destroyed.
        const km::Handle<AdblockCtrl> entry =
            Entry(pack) ? Entry(pack)->GetHandleAs<AdblockCtrl>() : km::Handle<AdblockCtrl>{};
        PackCellSteps::RunSuccess(restore, pack, [entry] {
            if (AdblockCtrl* e = entry.Get()) e->OnPurchaseSuccess(true);
        });
    });
}

void AdBlockPanel::Back() {
    // Released here as well as in OnDestroy: this stops purchase answers before the menu is built,
    // while OnDestroy covers other ways of removing the panel.
    handler_.Release();
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIBookMarkPanel));
    if (UIBookMarkPanel* bar = obj ? obj->GetComponent<UIBookMarkPanel>() : nullptr) {
        // The new bar is initialised before its practice tab is opened by code, as a click would
        // do.
        bar->OnInit();
        bar->OnClickBtnTargetPractice();
    }
    // Outside the test above, so the store closes even when no bar could be created.
    km::GameObject::Destroy(GetGameObject());
}

void AdBlockPanel::ReloadMap() {
    Game::OpenMenuRoot();
}

KM_COMPONENT(AdblockCtrl, "AdblockCtrl", km::Field("btnPurchase", &AdblockCtrl::btnPurchase),
             km::Field("price", &AdblockCtrl::price), km::Field("btn_Open", &AdblockCtrl::btn_Open),
             km::Field("btn_Close", &AdblockCtrl::btn_Close), km::Field("getIt", &AdblockCtrl::getIt),
             km::Field("go_Part", &AdblockCtrl::go_Part), km::Field("go_All", &AdblockCtrl::go_All),
             km::Field("rewardCoins", &AdblockCtrl::rewardCoins),
             km::Field("adBlockPanel", &AdblockCtrl::adBlockPanel),
             km::Field("rewardID", &AdblockCtrl::rewardID), km::Field("tipAni", &AdblockCtrl::tipAni),
             km::Op("Buy", &AdblockCtrl::Buy), km::Op("OnClickPurchase", &AdblockCtrl::OnClickPurchase),
             km::Op("OnIOSClickPurchase", &AdblockCtrl::OnIOSClickPurchase));
KM_COMPONENT(AdBlockPanel, "AdBlockPanel", km::Field("btn_Back", &AdBlockPanel::btn_Back),
             km::Field("coinText", &AdBlockPanel::coinText),
             km::Field("packCtrl_1", &AdBlockPanel::packCtrl_1),
             km::Field("packCtrl_2", &AdBlockPanel::packCtrl_2),
             km::Field("packCtrl_3", &AdBlockPanel::packCtrl_3),
             km::Field("restorePanel", &AdBlockPanel::restorePanel),
             km::Field("nonOpenAni", &AdBlockPanel::nonOpenAni), km::Op("Back", &AdBlockPanel::Back),
             km::Op("ReloadMap", &AdBlockPanel::ReloadMap));
