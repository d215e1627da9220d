/*
 * Finds a weapon's entry by walking the sprite list from the front and puts its sprite in the
 * widget's image. The lookup comes first, so an id without an entry changes nothing.
 */
#include "ui/widgets/ShopWeaponUI.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace corvane {

const WeaponSpriteInfo* ShopWeaponUI::FindSprite(std::string_view weaponId) const {
    for (const WeaponSpriteInfo& info : weaponSprites)
        if (info.id == weaponId) return &info;
    return nullptr;
}

void ShopWeaponUI::CreatModle(std::string_view weaponId) {
    const WeaponSpriteInfo* info = FindSprite(weaponId);
    if (!info) return;
    // Activated before the image is checked, so a known id shows the object even without an image.
    GetGameObject()->SetActive(true);
    km::Image* img = image.Get();
    if (!img) return;
    img->SetSprite(info->sprite);
    if (nativeSize) img->SetNativeSize();
}

}  // namespace corvane

KM_COMPONENT(corvane::ShopWeaponUI, "ShopWeaponUI", km::Field("image", &corvane::ShopWeaponUI::image),
             km::Field("weaponSprites", &corvane::ShopWeaponUI::weaponSprites),
             km::Field("nativeSize", &corvane::ShopWeaponUI::nativeSize));
