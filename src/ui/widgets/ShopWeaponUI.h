#pragma once
// ShopWeaponUI: shows a weapon's picture, chosen by weapon id from the sprites the template
// lists. CreatModle with an id the list lacks leaves the widget as it was (shown or hidden).

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/content/EngineComponents.h"
#include "engine/content/RecordField.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"

namespace corvane {

struct WeaponSpriteInfo {
    std::string id;  // the weapon id as text
    std::shared_ptr<const km::Sprite> sprite;
};

class ShopWeaponUI : public km::Component {
public:
    km::Handle<km::Image> image;
    std::vector<WeaponSpriteInfo> weaponSprites;
    bool nativeSize = false;

    // The first entry whose id is `weaponId`, or null.
    const WeaponSpriteInfo* FindSprite(std::string_view weaponId) const;
    // Shows the object with the entry's sprite (at the sprite's size with nativeSize).
    void CreatModle(std::string_view weaponId);
};

}  // namespace corvane

template <>
struct km::RecordLayout<corvane::WeaponSpriteInfo> {
    static constexpr auto kMembers =
        std::make_tuple(km::Member("id", &corvane::WeaponSpriteInfo::id),
                        km::Member("sprite", &corvane::WeaponSpriteInfo::sprite));
};
template <>
struct km::FieldTraits<corvane::WeaponSpriteInfo> : km::RecordTraits<corvane::WeaponSpriteInfo> {};
