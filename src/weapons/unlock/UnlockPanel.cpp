/*
 * Presents unlocked weapons in one of two views, single or batch, and has a third view for a
 * currency reward. For a single weapon OnShow stores the row, and the purchase, close and shop
 * handlers all work from that stored copy, so it has to run before them. BatchActive leaves each
 * weapon to an UnlockItem cell, and PopupAni brings in the chosen view. The closing buttons and a
 * purchase destroy the screen, and OnDestroy then tells the settlement panel underneath.
 */
#include "weapons/unlock/UnlockPanel.h"

#include <memory>
#include <string>

#include "battle/screens/WinOrLosePanel.h"
#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/res/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "frame/core/CurrencyType.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "shooting/hud/WeaponBarRes.h"
#include "weapons/WeaponRules.h"
#include "weapons/shop/WeaponShopPanel.h"
#include "weapons/unlock/UnlockItem.h"

namespace {

void PlayTurnOut() {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_TURN_OUT, false);
}

// Ties a button to a member function through a handle, so a click after the screen is gone is
// dropped. A button that is not wired is skipped.
template <class T>
void Bind(const km::Handle<km::Button>& button, const km::Handle<T>& me, void (T::*fn)()) {
    if (km::Button* b = button.Get())
        b->OnClick().Add([me, fn] {
            if (T* p = me.Get()) (p->*fn)();
        });
}

void DestroyScreen(km::Component* screen) {
    km::GameObject::Destroy(screen->GetGameObject());
}

}  // namespace

void UnlockPanel::Start() {
    const km::Handle<UnlockPanel> me = GetHandleAs<UnlockPanel>();
    Bind(btnPurchase, me, &UnlockPanel::OnPurchaseAndEquip);
    Bind(btnClose, me, &UnlockPanel::OnClose);
    // These two buttons just destroy the screen. They do not go through OnClose, which writes the
    // preference of `curWeapon`, a row that only OnShow fills.
    for (const km::Handle<km::Button>& b : {btnBatch, btn_close})
        if (km::Button* button = b.Get())
            button->OnClick().Add([me] {
                if (UnlockPanel* p = me.Get()) DestroyScreen(p);
            });
}

// Static, so that UnlockItem can fetch a drawing without a panel.
km::SpriteRef UnlockPanel::WeaponDrawing(int32_t id) {
    return WeaponBar::SpriteOf(WeaponBar::DiagramPath(id));
}

km::SpriteRef UnlockPanel::GetUnlockWeaponImg(const corvane::WeaponDefine& row) const {
    return WeaponDrawing(row.id);
}

void UnlockPanel::SetWeaponLevel(int32_t grade) {
    WeaponRules::ShowGradeBadge(weaponLv.Get(), grade);
}

// Puts the weapon in stock as soon as it is shown, whether or not the player goes on to buy it.
// The row is copied, so the caller's may go away while the screen is open.
void UnlockPanel::OnShow(const corvane::WeaponDefine& row, const std::string& name) {
    corvane::Player& player = corvane::Player::instance();
    player.SetWeaponInStock(row.id);
    curWeapon = row;
    currUnlockWeaponID = row.id;
    if (km::Text* t = price.Get()) t->SetText(std::to_string(row.price));
    SetWeaponLevel(row.grade);
    // Only one of the two buttons is switched on, and the other is left as it is. Having exactly
    // the price is enough: at a price of 500, 500 dollars show the purchase button and 499 the
    // close button.
    const km::Handle<km::Button>& shown = player.dollars() >= row.price ? btnPurchase : btnClose;
    if (km::Button* b = shown.Get()) b->GetGameObject()->SetActive(true);
    if (km::Image* image = gun.Get()) {
        // Without a drawing the image keeps the picture it already has.
        if (km::SpriteRef drawing = GetUnlockWeaponImg(row)) {
            image->SetSprite(std::move(drawing));
            image->SetNativeSize();
        }
    }
    if (km::Text* t = gunName.Get()) t->SetText(name);
}

// Showing the list also grants it: each cell's SetWeaponInfo puts its weapon in stock. If the cell
// template fails to load, the method returns before any weapon is touched.
void UnlockPanel::BatchActive(const std::vector<int32_t>& ids) {
    const auto item = km::Resources::Load<km::Template>(kItemPath);
    if (!item) {
        km::Log::Errorf("UnlockPanel: no cell template {}", kItemPath);
        return;
    }
    km::GameObject* parent = content.Get();
    for (const int32_t id : ids) {
        const corvane::WeaponDefine* row = WeaponRules::Row(id);
        // An id without a table row is skipped, so the list may be shorter than `ids`.
        if (!row) continue;
        km::GameObject* cell =
            parent ? km::Instantiate(*item, &parent->GetTransform()) : km::Instantiate(*item);
        if (UnlockItem* c = cell->GetComponent<UnlockItem>()) c->SetWeaponInfo(*row, this);
    }
}

// Scales the chosen view to full size from whatever scale it has, and leaves the follow-up to the
// end of the tween: the batch list appears, or the light behind the single weapon starts turning.
// The screen may be closed in the meantime, so the callback resolves the handle again.
void UnlockPanel::PopupAni(bool isBatch) {
    mTrans = isBatch ? go_Batch : go_Single;
    PlayTurnOut();
    km::GameObject* view = mTrans.Get();
    if (!view) return;
    const km::Handle<UnlockPanel> me = GetHandleAs<UnlockPanel>();
    km::Tweens::Scale(view, glm::vec3(1.0f), kPopupSeconds).OnComplete([me, isBatch] {
        UnlockPanel* p = me.Get();
        if (!p) return;
        if (isBatch) {
            if (km::GameObject* s = p->scroll.Get()) s->SetActive(true);
        } else if (km::Image* light = p->lightBG.Get()) {
            km::Tweens::RotateAroundLocal(light->GetGameObject(), {0.0f, 0.0f, 1.0f}, kLightTurn,
                                          kLightSeconds)
                .SetLoops(-1);
        }
    });
}

// The view and the sound come even when no settlement component is wired; the amounts need it. Its
// win flag is set before the amounts are handed over, and the enter animation starts last.
void UnlockPanel::RewardCurrency(int32_t dollars, int32_t diamonds) {
    if (km::GameObject* view = go_Currency.Get()) view->SetActive(true);
    PlayTurnOut();
    CountdownSettlement* s = countDownSettle.Get();
    if (!s) return;
    s->isWinPanel = true;
    s->OnSettleRewardCurrency(dollars, diamonds);
    if (km::GameObject* b = box.Get()) b->SetActive(false);
    s->PalyEnterAni();
}

// Leaving without buying stores -1 under the weapon's name, the same mark UnlockItem sets for a
// new weapon.
void UnlockPanel::OnClose() {
    km::Preferences::Instance().SetInt(curWeapon.name, -1);
    DestroyScreen(this);
}

void UnlockPanel::OnPurchaseAndEquip() {
    corvane::Player& player = corvane::Player::instance();
    // The dollars may have changed since the screen showed its button.
    if (player.dollars() < curWeapon.price) {
        // The screen stays open after the tip, with nothing deducted or stored.
        WeaponRules::ShowShortageTip(NoEnoughCoin, static_cast<CurrencyType>(curWeapon.currentcyType));
        return;
    }
    // Payment comes first, and the settlement panel's SetCurrency is called only after the new
    // balance is set. For example, 800 dollars and a price of 500 leave 300. The check above keeps
    // the balance from going below zero.
    player.SetDollars(player.dollars() - curWeapon.price);
    km::Preferences::Instance().SetInt(curWeapon.name, 1);
    if (WinOrLosePanel* under = winOrLose.Get()) under->SetCurrency();
    // The weapon is made owned before it is put in use.
    player.SetWeaponOwn(currUnlockWeaponID);
    player.SetWeaponInUse(currUnlockWeaponID);
    DestroyScreen(this);
}

// Loads the shop in the background and keeps the routine in `shopLoad_` so OnDestroy can stop it.
// This screen stays up until the shop exists, and a failed load leaves it in place.
void UnlockPanel::GoToShop() {
    const km::Handle<UnlockPanel> me = GetHandleAs<UnlockPanel>();
    shopLoad_ = UnPackTemplates::LoadAsync(kShopPath, [me](km::GameObject* shop) {
        UnlockPanel* p = me.Get();
        if (!p || !shop) return;
        // The weapon id is handed over before the destroy below, which takes this panel and its
        // fields with it.
        if (WeaponShopPanel* panel = shop->GetComponent<WeaponShopPanel>())
            panel->unlockWeaponID = p->currUnlockWeaponID;
        // The object two levels up is destroyed, not just this panel, so everything under it goes
        // too. With fewer than two ancestors nothing is destroyed.
        km::Transform* parent = p->GetTransform().GetParent();
        km::Transform* grandparent = parent ? parent->GetParent() : nullptr;
        if (grandparent) km::GameObject::Destroy(grandparent->GetGameObject());
    });
}

// Stopping the load keeps a shop from opening after the player has closed this screen. The tips
// call sits here so that it follows every way of closing, purchase included.
void UnlockPanel::OnDestroy() {
    km::Routines::Stop(shopLoad_);
    if (WinOrLosePanel* under = winOrLose.Get()) under->ShowPurchaseTips();
}

KM_COMPONENT(UnlockPanel, "UnlockPanel", km::Field("gun", &UnlockPanel::gun),
             km::Field("gunName", &UnlockPanel::gunName), km::Field("lightBG", &UnlockPanel::lightBG),
             km::Field("btnPurchase", &UnlockPanel::btnPurchase),
             km::Field("btnClose", &UnlockPanel::btnClose), km::Field("price", &UnlockPanel::price),
             km::Field("weaponLv", &UnlockPanel::weaponLv), km::Field("tick_Equip", &UnlockPanel::tick_Equip),
             km::Field("purchase", &UnlockPanel::purchase), km::Field("content", &UnlockPanel::content),
             km::Field("go_Single", &UnlockPanel::go_Single), km::Field("go_Batch", &UnlockPanel::go_Batch),
             km::Field("go_Currency", &UnlockPanel::go_Currency),
             km::Field("btnBatch", &UnlockPanel::btnBatch), km::Field("btn_close", &UnlockPanel::btn_close),
             km::Field("scroll", &UnlockPanel::scroll), km::Field("box", &UnlockPanel::box),
             km::Field("countDownSettle", &UnlockPanel::countDownSettle),
             km::Field("winOrLose", &UnlockPanel::winOrLose), km::Op("GoToShop", &UnlockPanel::GoToShop));
