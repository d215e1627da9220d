/*
 * Fills and shows the screen for a newly earned weapon; the caller hides its own carousel, and the
 * button click only switches this screen off so it can be shown again.
 */
#include "services/ads/weaponoffer/AdRewardPanelGainWeapon.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "weapons/WeaponRules.h"

void AdRewardPanelGainWeapon::Awake() {
    const km::Handle<km::GameObject> self = GetGameObject()->GetHandle();
    if (km::Button* b = btn.Get())
        b->OnClick().Add([self] {
            if (km::GameObject* o = self.Get()) o->SetActive(false);
        });
}

void AdRewardPanelGainWeapon::ShowWeapon(const corvane::WeaponDefine& weapon) {
    if (km::Text* t = weaponName.Get()) t->SetText(weapon.name);
    WeaponRules::ShowWeaponPicture(weaponUI.Get(), weapon.id);
    // Activated last, so the screen appears with the new weapon already filled in.
    GetGameObject()->SetActive(true);
}

KM_COMPONENT(AdRewardPanelGainWeapon, "AdRewardPanelGainWeapon",
             km::Field("weaponName", &AdRewardPanelGainWeapon::weaponName),
             km::Field("weaponUI", &AdRewardPanelGainWeapon::weaponUI),
             km::Field("btn", &AdRewardPanelGainWeapon::btn));
