#pragma once
// AdBlockItem: one weapon cell of a gift pack: its grade badge ("Weapon/WeaponLevel/<C..SSS>",
// native size; another grade logs ">>>>>>>>没有这个等级枪"), its picture
// ("Weapon/WeaponDiagram/<id>", native size) and its name. A missing picture leaves the image
// unchanged. Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class AdBlockItem : public km::Component {
public:
    km::Handle<km::Image> level;
    km::Handle<km::Image> weaponIcon;
    km::Handle<km::Text> weaponName;

    void SetWeapon(int32_t weaponId);
};

namespace GiftPackCells {
// Fills the AdBlockItem cells under `root` (inactive ones too) with the pack's weapons, in order.
void Fill(km::GameObject* root, int32_t pack);
}  // namespace GiftPackCells
