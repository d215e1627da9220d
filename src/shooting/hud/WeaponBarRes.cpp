/*
 * Supplies weapon picture paths and grade letters, and obtains a sprite by instantiating a
 * template just long enough to read its image.
 */
#include "shooting/hud/WeaponBarRes.h"

#include <array>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "frame/res/ResLoaderMgr.h"

namespace WeaponBar {

std::string DiagramPath(int weaponId) {
    return "Weapon/WeaponDiagram/" + std::to_string(weaponId);
}

std::string GradeLetter(int grade) {
    static constexpr std::array<const char*, 6> kLetters = {"C", "B", "A", "S", "SS", "SSS"};
    // Both bounds are tested before the cast to size_t, so a negative grade yields the empty
    // string instead of a huge index.
    return grade >= 0 && grade < static_cast<int>(kLetters.size()) ? kLetters[static_cast<size_t>(grade)]
                                                                   : "";
}

std::shared_ptr<const km::Sprite> SpriteOf(const std::string& path) {
    using Qel::Loader::ResCacheMode;
    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(path, "", ResCacheMode::Template);
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    if (!tmpl) return nullptr;
    km::GameObject* obj = km::Instantiate(*tmpl);
    if (!obj) return nullptr;
    const km::Image* image = obj->GetComponentInChildren<km::Image>();
    // The shared pointer is taken before the object is destroyed, so the sprite outlives the
    // temporary copy, which must not stay in the scene.
    std::shared_ptr<const km::Sprite> sprite = image ? image->GetSprite() : nullptr;
    km::GameObject::DestroyImmediate(obj);
    return sprite;
}

}  // namespace WeaponBar
