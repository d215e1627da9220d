/*
 * Fills one cell of the batch unlock list, and is more than display: filling the cell also changes
 * the player's stock and the weapon's stored mark.
 */
#include "weapons/unlock/UnlockItem.h"

#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "weapons/WeaponRules.h"
#include "weapons/unlock/UnlockPanel.h"

void UnlockItem::SetWeaponInfo(const corvane::WeaponDefine& row, UnlockPanel* panel) {
    km::SpriteRef drawing = panel ? panel->GetUnlockWeaponImg(row) : UnlockPanel::WeaponDrawing(row.id);
    // A missing drawing costs only the picture; the name, the badge, the mark and the stock change
    // below still happen.
    if (!drawing) {
        km::Log::Errorf("{}", kMissingDrawing);
    } else if (km::Image* image = gun.Get()) {
        image->SetSprite(std::move(drawing));
        image->SetNativeSize();
    }
    if (km::Text* t = weaponName.Get()) t->SetText(row.name);
    SetWeaponLevel(row.grade);
    // The key is the weapon's name, the same one UnlockPanel sets to 1 on purchase.
    km::Preferences::Instance().SetInt(row.name, -1);
    corvane::Player::instance().SetWeaponInStock(row.id);
}

void UnlockItem::SetWeaponLevel(int32_t grade) {
    WeaponRules::ShowGradeBadge(weaponLevel.Get(), grade);
}

KM_COMPONENT(UnlockItem, "UnlockItem", km::Field("gun", &UnlockItem::gun),
             km::Field("weaponName", &UnlockItem::weaponName),
             km::Field("weaponLevel", &UnlockItem::weaponLevel));
