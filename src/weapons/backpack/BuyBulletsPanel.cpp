/*
 * Sells a refill of one weapon's bullets up to its limit. OnInit takes the weapon row, works out
 * the missing bullets and their price, and writes the texts; OnClickBuy later charges that same
 * price. Start wires the two buttons and does not depend on the row. Either button destroys the
 * panel, a purchase after calling OnComplete and a close after calling OnGiveup.
 */
#include "weapons/backpack/BuyBulletsPanel.h"

#include <cmath>
#include <string>

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/CorvaneUtils.h"
#include "ui/UIGetItem.h"
#include "ui/UIGetTips.h"

namespace {

using Qel::Sound::SoundEnum;

void Set(const km::Handle<km::Text>& text, const std::string& value) {
    if (km::Text* t = text.Get()) t->SetText(value);
}

void Play(SoundEnum se) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(se, false);
}

}  // namespace

// Both values are divisors, the limit in PricePerBullet and the restore speed in OnInit, so this
// test also guards against division by zero.
bool BuyBulletsPanel::HasStock(const corvane::WeaponDefine& row) {
    return row.bulletLimit > 0 && row.restoreSpeed > 0.0f;
}

int32_t BuyBulletsPanel::PricePerBullet(const corvane::WeaponDefine& row) {
    if (!HasStock(row)) return 0;
    // Rounds down per bullet, before the price is multiplied by the count. If defaultValue were
    // 1000, a limit of 30 would give 33 per bullet, and 18 bullets would cost 594.
    return static_cast<int32_t>(std::floor(defaultValue / static_cast<float>(row.bulletLimit)));
}

void BuyBulletsPanel::OnInit(const corvane::WeaponDefine& row) {
    curWeapon = row;
    const int32_t count = corvane::Player::instance().GetWeaponBulletCount(row.id);
    // With 12 bullets held and a limit of 30 this is 18, shown as "12/30" and "+18".
    addCount = row.bulletLimit - count;
    Set(ammoCapacity, km::Format("{0}/{1}", count, row.bulletLimit));
    Set(bulletCountText, km::Format("+{0}", addCount));
    price = PricePerBullet(row) * addCount;
    Set(priceText, HasStock(row) ? std::to_string(price) : std::string());
    // restoreSpeed acts as bullets per minute, and the wait is rounded up to whole seconds: a
    // speed of 7 gives 60 / 7 = 8.57, shown as 9.
    const std::string every =
        HasStock(row) ? std::to_string(static_cast<int64_t>(std::ceil(60.0f / row.restoreSpeed))) + " "
                      : std::string();
    Set(tipOfRestoreSpeed, " Get 1 free bullet every " + every + "seconds");
}

void BuyBulletsPanel::Start() {
    const km::Handle<BuyBulletsPanel> me = GetHandleAs<BuyBulletsPanel>();
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([me] {
            if (BuyBulletsPanel* p = me.Get()) p->OnClickClose();
        });
    if (km::Button* b = btnBuy.Get())
        b->OnClick().Add([me] {
            if (BuyBulletsPanel* p = me.Get()) p->OnClickBuy();
        });
    Play(SoundEnum::UI_TURN_OUT);
}

void BuyBulletsPanel::OnClickBuy() {
    corvane::Player& player = corvane::Player::instance();
    // Without a row from OnInit, without stock values or with too few dollars the click does
    // nothing and the panel stays open.
    if (!curWeapon || !HasStock(*curWeapon) || player.dollars() < price) return;
    Play(SoundEnum::gun_S686_close);
    player.SetDollars(player.dollars() - price);
    // Sets the count to the limit instead of adding addCount, so the purchase always ends with a
    // full stock.
    player.SetWeaponBulletCount(curWeapon->id, curWeapon->bulletLimit);
    player.OnBulletsRestore(curWeapon->id, corvane::Utils::timestamp());
    // Called after the dollars and bullets are written, so the callback can read the new values
    // from the player.
    if (OnComplete) OnComplete();
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::UIGetTips));
    if (UIGetTips* tips = obj ? obj->GetComponent<UIGetTips>() : nullptr) {
        tips->maxCount = 1;
        UIGetItem item;
        item.count = addCount;
        item.type = UIGetTips::GetItemType::AddBullet;
        const glm::vec2 zero(0.0f);
        tips->OnInIt(item, glm::vec2(endPos), zero, zero);
    }
    // Destroyed last, because the tip above still reads addCount and endPos from this panel.
    km::GameObject::Destroy(GetGameObject());
}

void BuyBulletsPanel::OnClickClose() {
    Play(SoundEnum::UI_BUTTON);
    // Only this path calls OnGiveup, so each button reports through its own callback.
    if (OnGiveup) OnGiveup();
    km::GameObject::Destroy(GetGameObject());
}

// Only the template's widgets are registered; the weapon row and the values derived from it come
// through OnInit.
KM_COMPONENT(BuyBulletsPanel, "BuyBulletsPanel", km::Field("btnClose", &BuyBulletsPanel::btnClose),
             km::Field("btnBuy", &BuyBulletsPanel::btnBuy),
             km::Field("ammoCapacity", &BuyBulletsPanel::ammoCapacity),
             km::Field("bulletCountText", &BuyBulletsPanel::bulletCountText),
             km::Field("priceText", &BuyBulletsPanel::priceText),
             km::Field("tipOfRestoreSpeed", &BuyBulletsPanel::tipOfRestoreSpeed));
