#pragma once
// WeaponRules: what every weapon screen (backpack, shop, unlock and gain screens, reward panels)
// applies the same way. Main thread only; every record write goes through Player.
//
// - States: Inactive -> InStock (fragments complete, or a level clear) -> Own (paid), or straight
//   to Own when a reward gives the whole weapon.
// - Buyable now: InStock and dollars >= price (equal money suffices).
// - Purchase order: check the money (short: the shortage tip, nothing written), write the new
//   amount, then Own; the screen then opens the gain screen (OpenGainScreen) and reports
//   GMSExt::LogWeaponPurchase. A purchase does not equip.
// - Shortage tip: "UnPack/TipPurchase" made on first need, kept by the screen, and told the row's
//   currency (its text follows the row's currency even where the screen paid dollars).
// - Equip: SE_CHANGEWEAPON, then the weapon in use for its row's type.
// - Stat bars: single-precision arithmetic, nothing clamped (a bar keeps its own range):
//     preparation (rifle)      floor((2.5 / s - 1) / 0.12 + 1)
//     bullet speed (rifle)     (v - 432) / 64, integer division truncated toward zero
//     scope (rifle)            round((f / 100 + 0.15) / 0.14)
//     range, capacity (shotgun) round((x + 1.3) / 1.35 - 1)
//   where round takes halves to the even neighbour.
// - Grade badge "Weapon/WeaponLevel/<C..SSS>" and weapon picture "Weapon/WeaponDiagram/<id>":
//   templates whose image carries the sprite, shown at native size. A grade outside 0..5 writes
//   ">>>>>>>>没有这个等级枪" to the error log and shows no badge.

#include <cstdint>
#include <functional>
#include <string>

#include "data/TableData.h"
#include "engine/scene/Handle.h"
#include "frame/core/CurrencyType.h"
#include "weapons/WeaponUnlockType.h"

namespace km {
class GameObject;
class Image;
}  // namespace km
class PurchaseSuccess;

namespace WeaponRules {

// ---- Rows and states ----
// The Weapon row of `id`, or null (the table logs the miss).
const corvane::WeaponDefine* Row(int32_t id);
// InStock and dollars >= price.
bool IsBuyable(int32_t state, int32_t dollars, int32_t price);
// The same for the player's record and the weapon's row (false without either).
bool IsBuyableNow(int32_t id);
// An Inactive weapon whose collected fragments reach maxFragmentCount becomes InStock (the
// surplus stays); true when it did.
bool CompleteFragments(int32_t id);

// ---- Money ----
// Pays the row's price in dollars and makes the weapon Own, in that order; false (nothing
// written) when the dollars are short.
bool PayDollars(const corvane::WeaponDefine& row);
// Shows the shortage tip for `currency`, making "UnPack/TipPurchase" into `tip` on first need.
void ShowShortageTip(km::Handle<km::GameObject>& tip, CurrencyType currency);

// ---- Equip ----
// Plays SE_CHANGEWEAPON and puts the weapon in use for its row's type.
void Equip(int32_t id);

// ---- Stat bars and texts ----
int32_t PrepareSpeedBar(float seconds);
int32_t BulletSpeedBar(int32_t speed);
int32_t ScopeBar(int32_t percent);
// Attack range (displayScopeFOV) and cartridge capacity (displayBulletSpeed) of a shotgun.
int32_t ShotgunBar(int32_t value);
std::string PrepareSpeedText(float seconds);  // "1.05s"
std::string BulletSpeedText(int32_t speed);   // "640m/s"
std::string PercentText(int32_t percent);     // "+26%"

// ---- Pictures ----
// "C" .. "SSS" for grades 0..5; empty for any other.
std::string GradeName(int32_t grade);
// Sets the grade badge's sprite on `image`, at native size unless `nativeSize` is false; another
// grade: the error line, the image unchanged, false.
bool ShowGradeBadge(km::Image* image, int32_t grade, bool nativeSize = true);
// Sets the picture of weapon `id` on `image` at native size; false when there is none.
bool ShowWeaponPicture(km::Image* image, int32_t id);

// ---- Gain screen ----
// Instantiates "UnPack/Gain_weaponNew" and calls its OnShow(row, type, false) after setting its
// close callback; the screen's opener sets its own references (isWinPanel, backpack, shop, page)
// on the result. Null when the template is missing.
PurchaseSuccess* OpenGainScreen(const corvane::WeaponDefine& row, WeaponUnlockType type,
                                std::function<void()> onClose);

// The dollar purchase in its order: short dollars show the shortage tip (made into `tip` on first
// need) and write nothing (null); otherwise the new amount, then Own, then the gain screen
// (OpenGainScreen), then GMSExt::LogWeaponPurchase. The screen shows its new money, sets its
// references on the gain screen and refreshes its buyable marks itself.
PurchaseSuccess* BuyWithDollars(const corvane::WeaponDefine& row, km::Handle<km::GameObject>& tip,
                                WeaponUnlockType type, std::function<void()> onClose);

}  // namespace WeaponRules
