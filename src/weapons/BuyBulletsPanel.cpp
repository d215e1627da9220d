/*
 * Fills the labels of the bullet panel from a weapon's table row and the player's present count,
 * all in one call to OnInit; a label that is not there is skipped.
 */
#include "weapons/BuyBulletsPanel.h"

#include <cmath>

#include "data/TableDefines.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Format.h"
#include "engine/ui/Text.h"

namespace {

void Set(const km::Handle<km::Text>& text, const std::string& value) {
    if (km::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

void BuyBulletsPanel::OnInit(const corvane::WeaponDefine& weapon) {
    const int32_t count = corvane::Player::instance().GetWeaponBulletCount(weapon.id);
    Set(bulletsText, km::Format("{0}/{1}", count, weapon.bulletLimit));
    Set(addText, km::Format("+{0}", weapon.bulletLimit - count));
    // Whole-number division drops the rest: a limit of 30 gives 1000 / 30 = 33. The test also
    // keeps a limit of 0 from dividing.
    Set(priceText, weapon.bulletLimit > 0 ? std::to_string(1000 / weapon.bulletLimit) : std::string());
    // Rounded up to whole seconds: a speed of 8 gives 60 / 8 = 7.5, shown as 8.
    const std::string every =
        weapon.restoreSpeed > 0.0f
            ? std::to_string(static_cast<int64_t>(std::ceil(60.0 / weapon.restoreSpeed))) + " "
            : std::string();
    Set(hintText, " Get 1 free bullet every " + every + "seconds");
}

KM_COMPONENT(BuyBulletsPanel, "BuyBulletsPanel", km::Field("bulletsText", &BuyBulletsPanel::bulletsText),
             km::Field("addText", &BuyBulletsPanel::addText),
             km::Field("priceText", &BuyBulletsPanel::priceText),
             km::Field("hintText", &BuyBulletsPanel::hintText));
