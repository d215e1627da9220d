/*
 * Connects the practice menu's two buttons to panels instantiated from templates, and writes the
 * coin text. Start binds the clicks and fills the text once; later balance changes appear only
 * when SetCoins is called again. Both click methods instantiate, check for the expected component,
 * then pass this panel to Show.
 */
#include "menu/PracticeMainPanel.h"

#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/startup/Global.h"
#include "services/ads/CSAdManager.h"
#include "services/ads/DailyGoldAdController.h"
#include "services/ads/store/IapUIController.h"
#include "ui/UIManager.h"

void PracticeMainPanel::Start() {
    // The listeners hold a handle instead of this, so a click that comes after the panel is gone
    // finds null and does nothing.
    const km::Handle<PracticeMainPanel> me = GetHandleAs<PracticeMainPanel>();
    if (km::Button* b = btnDailyGold.Get())
        b->OnClick().Add([me] {
            if (PracticeMainPanel* p = me.Get()) p->OnClickDailyGold();
        });
    if (km::Button* b = btnShop.Get()) {
        b->OnClick().Add([me] {
            if (PracticeMainPanel* p = me.Get()) p->OnClickShop();
        });
        // Asked once, in Start: a later change of IsIapOver does not by itself hide or show the
        // button.
        if (CSAdManager::Instance().IsIapOver()) b->GetGameObject()->SetActive(false);
    }
    SetCoins();
}

IapUIController* PracticeMainPanel::OnClickShop() {
    const char* path =
        UIManager::isHorizontalVersion ? IapUIController::kPortraitPath : IapUIController::kPath;
    km::GameObject* obj = UnPackTemplates::Instantiate(path);
    IapUIController* store = obj ? obj->GetComponent<IapUIController>() : nullptr;
    if (!store) {
        // An object without its controller could not be shown through it, so it is destroyed
        // instead of being left in the scene. When nothing was instantiated, only the log line and
        // the null result remain.
        if (obj) km::GameObject::Destroy(obj);
        km::Log::Errorf("PracticeMainPanel: {} has no IapUIController", path);
        return nullptr;
    }
    store->Show(this);
    return store;
}

DailyGoldAdController* PracticeMainPanel::OnClickDailyGold() {
    const char* path =
        UIManager::isHorizontalVersion ? DailyGoldAdController::kPortraitPath : DailyGoldAdController::kPath;
    km::GameObject* obj = UnPackTemplates::Instantiate(path);
    DailyGoldAdController* panel = obj ? obj->GetComponent<DailyGoldAdController>() : nullptr;
    if (!panel) {
        if (obj) km::GameObject::Destroy(obj);
        km::Log::Errorf("PracticeMainPanel: {} has no DailyGoldAdController", path);
        return nullptr;
    }
    // Optional: without a dailyGoldParent the panel stays where instantiation put it and is still
    // shown.
    if (km::GameObject* parent = dailyGoldParent.Get())
        obj->GetTransform().SetParent(&parent->GetTransform(), false);
    // Done after SetParent, because anchored position and size delta are relative to the parent;
    // zeros set earlier would refer to the old one.
    if (km::RectTransform* rect = km::GetRectTransform(obj)) {
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeDelta({0.0f, 0.0f});
    }
    panel->Show(this);
    return panel;
}

void PracticeMainPanel::SetCoins() {
    // The balance is read from the player on each call and not cached, so calling this after a
    // change is enough to bring the text up to date.
    if (km::Text* t = coinText.Get())
        t->SetText(Global::CurrencyScaleConversion(corvane::Player::instance().dollars()));
}

void PracticeMainPanel::ShowWeaponList(bool show) {
    if (km::GameObject* list = weaponList.Get()) list->SetActive(show);
}

void PracticeMainPanel::HideDailyGold() {
    // Nothing in this class activates the button again, so it stays hidden until other code does.
    if (km::Button* b = btnDailyGold.Get()) b->GetGameObject()->SetActive(false);
}

KM_COMPONENT(PracticeMainPanel, "PracticeMainPanel", km::Field("coinText", &PracticeMainPanel::coinText),
             km::Field("weaponList", &PracticeMainPanel::weaponList),
             km::Field("btnDailyGold", &PracticeMainPanel::btnDailyGold),
             km::Field("dailyGoldParent", &PracticeMainPanel::dailyGoldParent),
             km::Field("btnShop", &PracticeMainPanel::btnShop),
             km::Op("SetCoins", &PracticeMainPanel::SetCoins),
             km::Op("HideDailyGold", &PracticeMainPanel::HideDailyGold));
