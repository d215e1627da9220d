#pragma once
// DungonBossAwardItemCtrl: one item of the boss award box on the dungeon map
// ("Prefabs/UI/DungonBossAwardItem"): talent points ("POINT" and the amount), gold ("GOLD" and
// the amount), weapon fragments (grade badge, picture, the weapon's name, the count) or mate
// equipment fragments (the atlas icon of "SpriteAtlas/MateIcon" at 0.55 scale, the name, the
// count). Main thread only.

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {
class Image;
class Text;
}  // namespace km

class DungonBossAwardItemCtrl : public km::Component {
public:
    km::Handle<km::GameObject> goldIcon;
    km::Handle<km::GameObject> pointIcon;
    km::Handle<km::Image> weaponIcon;
    km::Handle<km::Image> weaponLevel;
    km::Handle<km::Text> weaponName;
    km::Handle<km::Text> fragmentCount;
    km::Handle<km::GameObject> fragmentIcon;
    int32_t mWeaponID = 0;
    km::Handle<km::Text> otherCount;

    void InitPointData(int32_t pointCount);
    void InitGoldData(int32_t goldCount);
    void InitWeaponData(int32_t weaponID, int32_t fragment);
    void InitFragmentData(int32_t equipID, int32_t fragment);
    void SetWeaponLevel(int32_t weaponGrade);
    void SetWeaponIcon();

private:
    void InitAmount(bool gold, int32_t count);
};
