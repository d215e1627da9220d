#include "weapons/exhibition/WeaponAttributeItem.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Image.h"

void WeaponAttributeItem::RefreshTipState() {
    if (km::GameObject* tip = goCostTip.Get()) tip->SetActive(false);
    if (km::Button* b = btnUpgrade.Get()) {
        if (km::Image* img = b->GetGameObject()->GetComponent<km::Image>())
            img->color = {0.5f, 0.5f, 0.5f, 1.0f};
    }
}

void WeaponAttributeItem::OnSetAdState(bool showAd) {
    if (km::Button* b = btnUpgrade.Get()) b->GetGameObject()->SetActive(!showAd);
    if (km::Button* b = btnAd.Get()) b->GetGameObject()->SetActive(showAd);
}

KM_COMPONENT(WeaponAttributeItem, "WeaponAttributeItem",
             km::Field("btnUpgrade", &WeaponAttributeItem::btnUpgrade),
             km::Field("btnAd", &WeaponAttributeItem::btnAd),
             km::Field("goCostTip", &WeaponAttributeItem::goCostTip));
