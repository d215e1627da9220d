/*
 * Stateless functions that read the weapon tables and the player's record, decide, and write
 * results back through Player. BuyWithDollars ties the main ones together: PayDollars decides,
 * then either ShowShortageTip or OpenGainScreen answers. Badges and pictures both go through
 * ShowSpriteOf, and the bar functions are pure arithmetic on table values.
 */
#include "weapons/WeaponRules.h"

#include <cmath>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "services/bridge/GMSExt.h"
#include "shooting/hud/WeaponBarRes.h"
#include "ui/tips/PurchaseTip.h"
#include "weapons/backpack/PurchaseSuccess.h"

namespace WeaponRules {

namespace {

// Nearest integer, halves to the even neighbour (the default rounding mode).
int32_t RoundEven(float v) {
    // For example 2.5 gives 2 and 3.5 gives 4; std::round would give 3 for the first and shift a
    // bar by one step.
    return static_cast<int32_t>(std::nearbyint(v));
}

// The sprite is fetched before the image is touched, so a failed lookup leaves the old picture and
// size in place.
bool ShowSpriteOf(km::Image* image, const std::string& path, bool nativeSize = true) {
    if (!image) return false;
    std::shared_ptr<const km::Sprite> sprite = WeaponBar::SpriteOf(path);
    if (!sprite) return false;
    image->SetSprite(std::move(sprite));
    if (nativeSize) image->SetNativeSize();
    return true;
}

}  // namespace

const corvane::WeaponDefine* Row(int32_t id) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!tables) {
        km::Log::Errorf("WeaponRules: no tables for weapon {}", id);
        return nullptr;
    }
    return tables->GetWeaponByid(id);
}

bool IsBuyable(int32_t state, int32_t dollars, int32_t price) {
    return state == corvane::data::InStock && dollars >= price;
}

bool IsBuyableNow(int32_t id) {
    const corvane::WeaponDefine* row = Row(id);
    if (!row) return false;
    const corvane::Player& player = corvane::Player::instance();
    // Searches the record's entries for the id; a weapon with no entry is not buyable, whatever
    // the player's money.
    for (const auto& e : player.Info().weapons())
        if (e.key() == id) return IsBuyable(e.value(), player.dollars(), row->price);
    return false;
}

bool CompleteFragments(int32_t id) {
    corvane::Player& player = corvane::Player::instance();
    const corvane::WeaponDefine* row = Row(id);
    // The Inactive test makes repeated calls harmless: once the weapon is InStock or Own this
    // returns false, so an owned weapon is not set back to InStock.
    if (!row || !player.IsWeaponInactive(id)) return false;
    if (player.GetFragmentCounts(id) < row->maxFragmentCount) return false;
    player.SetWeaponInStock(id);
    return true;
}

bool PayDollars(const corvane::WeaponDefine& row) {
    corvane::Player& player = corvane::Player::instance();
    const int32_t held = player.dollars();
    // Checked before either write, so a refusal changes nothing. With 1000 held and a price of
    // 800, 200 is stored.
    if (held < row.price) return false;
    player.SetDollars(held - row.price);
    player.SetWeaponOwn(row.id);
    return true;
}

void ShowShortageTip(km::Handle<km::GameObject>& tip, CurrencyType currency) {
    // The caller's handle serves as the cache: an empty one, or one whose object is gone, leads to
    // a new tip. If the template fails, the handle stays empty and the next call tries again.
    if (!tip.Get()) {
        km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::TipPurchase));
        tip = obj ? obj->GetHandle() : km::Handle<km::GameObject>{};
    }
    if (km::GameObject* obj = tip.Get())
        if (PurchaseTip* t = obj->GetComponent<PurchaseTip>()) t->OnCoinInsufficient(currency);
}

void Equip(int32_t id) {
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_CHANGEWEAPON, false);
    corvane::Player::instance().SetWeaponInUse(id);
}

int32_t PrepareSpeedBar(float seconds) {
    // Shorter times give higher bars: 2.5 s gives 1, and 1.05 s gives about 12.5, floored to 12.
    // The time must be above zero, since it is the divisor.
    return static_cast<int32_t>(std::floor((2.5f / seconds - 1.0f) / 0.12f + 1.0f));
}

int32_t BulletSpeedBar(int32_t speed) {
    // 640 gives 208 / 64, so 3. Values a little under 432 still give 0, because the division drops
    // the fraction toward zero.
    return (speed - 432) / 64;
}

int32_t ScopeBar(int32_t percent) {
    // 26 gives (0.26 + 0.15) / 0.14, about 2.93, so 3.
    return RoundEven((static_cast<float>(percent) / 100.0f + 0.15f) / 0.14f);
}

int32_t ShotgunBar(int32_t value) {
    // 5 gives 6.3 / 1.35 - 1, about 3.67, so 4.
    return RoundEven((static_cast<float>(value) + 1.3f) / 1.35f - 1.0f);
}

std::string PrepareSpeedText(float seconds) {
    return km::ToText(seconds) + "s";
}

std::string BulletSpeedText(int32_t speed) {
    return std::to_string(speed) + "m/s";
}

std::string PercentText(int32_t percent) {
    return "+" + std::to_string(percent) + "%";
}

std::string GradeName(int32_t grade) {
    return WeaponBar::GradeLetter(grade);
}

bool ShowGradeBadge(km::Image* image, int32_t grade, bool nativeSize) {
    const std::string name = GradeName(grade);
    if (name.empty()) {
        km::Log::Errorf(">>>>>>>>没有这个等级枪");
        return false;
    }
    return ShowSpriteOf(image, "Weapon/WeaponLevel/" + name, nativeSize);
}

bool ShowWeaponPicture(km::Image* image, int32_t id) {
    return ShowSpriteOf(image, WeaponBar::DiagramPath(id));
}

PurchaseSuccess* OpenGainScreen(const corvane::WeaponDefine& row, WeaponUnlockType type,
                                std::function<void()> onClose) {
    km::GameObject* obj = UnPackTemplates::Instantiate(std::string(ResourcePaths::Gain_weaponNew));
    PurchaseSuccess* screen = obj ? obj->GetComponent<PurchaseSuccess>() : nullptr;
    if (!screen) {
        km::Log::Errorf("WeaponRules.OpenGainScreen: no gain screen for weapon {}", row.id);
        // An object without the PurchaseSuccess component is of no use to the caller and would
        // stay in the scene, so it is destroyed. On this path onClose is dropped without being
        // called.
        if (obj) km::GameObject::Destroy(obj);
        return nullptr;
    }
    screen->OnPurchaseClose = std::move(onClose);
    screen->OnShow(row, type, false);
    return screen;
}

PurchaseSuccess* BuyWithDollars(const corvane::WeaponDefine& row, km::Handle<km::GameObject>& tip,
                                WeaponUnlockType type, std::function<void()> onClose) {
    // When the money is short, onClose is not called, so a caller must not rely on it to learn of
    // a refusal.
    if (!PayDollars(row)) {
        ShowShortageTip(tip, static_cast<CurrencyType>(row.currentcyType));
        return nullptr;
    }
    // By now the weapon is paid for and Own. A null result therefore means either short dollars or
    // a paid weapon whose screen could not be made; the player's record tells them apart.
    PurchaseSuccess* screen = OpenGainScreen(row, type, std::move(onClose));
    GMSExt::LogWeaponPurchase(row.id);
    return screen;
}

}  // namespace WeaponRules
