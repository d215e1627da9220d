/*
 * Shows one gun as a selectable entry of the weapon panel, with its name, picture and the bullets
 * it brings. InitData fills the entry and stores the gun's id. A press changes nothing here by
 * itself: it is passed to the owning panel, and the marks follow when SelectWeapon is called.
 */
#include "modes/dungeon/battle/DungonWeaponItem.h"

#include <string>

#include "data/TableData.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/sound/SoundManager.h"
#include "modes/dungeon/DungonAwardPictures.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/dungeon/battle/DungonWeaponPanel.h"

namespace {

void Show(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

}  // namespace

void DungonWeaponItem::Start() {
    // Captured as a handle, so a press after the item was destroyed still plays the sound but
    // reaches no panel.
    const km::Handle<DungonWeaponItem> me = GetHandleAs<DungonWeaponItem>();
    if (km::Button* b = btn.Get())
        b->OnClick().Add([me] {
            Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_BUTTON, false);
            DungonWeaponItem* item = me.Get();
            if (!item) return;
            if (DungonWeaponPanel* panel = item->dungonWeaponPanel.Get()) panel->OnSelectWeapon(item);
        });
}

// Fills the texts and picture from the table row and clears the selection marks. The normal
// background is left as it is.
void DungonWeaponItem::InitData(const corvane::WeaponDefine& weapon) {
    weaponID = weapon.id;
    if (km::Text* t = gunName.Get()) t->SetText(weapon.name);
    // The label is the full load of one gun, not the bullets left: with 10 bullets per gun it
    // reads "+10".
    if (km::Text* t = bulletCountTxt.Get())
        t->SetText("+" + std::to_string(DungonManager::DungonBulletPerGun));
    DungonAwardPictures::SetWeaponPicture(gunIcon, weapon.id);
    Show(selectBg, false);
    Show(ok, false);
}

// The two backgrounds are always set to opposite states, so one call fully replaces the look left
// by the previous one, and repeating it does no harm.
void DungonWeaponItem::SelectWeapon(bool select) {
    Show(normalBg, !select);
    Show(selectBg, select);
    Show(ok, select);
}

KM_COMPONENT(DungonWeaponItem, "DungonWeaponItem", km::Field("normalBg", &DungonWeaponItem::normalBg),
             km::Field("selectBg", &DungonWeaponItem::selectBg), km::Field("ok", &DungonWeaponItem::ok),
             km::Field("gunIcon", &DungonWeaponItem::gunIcon),
             km::Field("gunName", &DungonWeaponItem::gunName),
             km::Field("bulletCountTxt", &DungonWeaponItem::bulletCountTxt),
             km::Field("btn", &DungonWeaponItem::btn),
             km::Field("dungonWeaponPanel", &DungonWeaponItem::dungonWeaponPanel),
             km::Field("weaponID", &DungonWeaponItem::weaponID));
