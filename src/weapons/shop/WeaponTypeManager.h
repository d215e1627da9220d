#pragma once
// WeaponTypeManager: the two type tabs of the weapon shop (a component of "Unpack/ShopPanel"):
// rifles and shotguns. A tab's cells ("UnPack/Weapon_Item", WeaponItemUI) are built the first
// time it opens, in WeaponShowContrl's order, revealed one per frame, and kept (hidden while the
// other tab is open) until the shop is destroyed.
//
// WeaponShopInit(type): Riflt or Sniper open the rifle tab with the rifle stat set, Shotgun the
// shotgun tab with the shotgun set, and set the shop's weaponType; Machinegun, Bow and Crossbow
// write "can not found this type weapon<name>" to the error log and open nothing; any other
// value opens nothing. Opening runs the routine SetWeaponType, one step per frame:
//   - the open tab (preType) is not reopened; preType starts at Bow, which no tab uses;
//   - tab looks: select_Riflt and go_ShotGun for rifles, select_ShotGun and go_Riflt for shotguns;
//   - the cells of the previous tab hide;
//   - first opening: one cell per id of the order, named after the id, under `content`, hidden;
//     each cell's InitializeData (the cell in use selects itself and becomes the shop's equipped
//     cell of the type); when none of the type is in use, or the one in use has no cell (gift
//     packs, trials and the dungeon may put a weapon outside the order in use: one log line),
//     the first cell is selected and becomes the equipped cell of the type;
//   - later openings: the model on show is destroyed and the cell of the weapon in use (else,
//     with the same log line, the first of the order) is selected again;
//   - then the cells show one per frame, and preType becomes the tab.
// GetTypeWeapons(type): the ids of every common Weapon row of that type, ascending (nothing in
// the game calls it). Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class WeaponShopPanel;
class WeaponItemUI;

class WeaponTypeManager : public km::Component {
public:
    // ---- template ----
    km::Handle<WeaponShopPanel> shopPanel;
    km::Handle<km::Button> btn_Riflt;
    km::Handle<km::Button> btn_Shotgun;
    km::Handle<km::GameObject> go_Riflt;
    km::Handle<km::GameObject> select_Riflt;
    km::Handle<km::GameObject> go_ShotGun;
    km::Handle<km::GameObject> select_ShotGun;
    km::Handle<km::GameObject> content;
    km::Handle<km::GameObject> rifleProperties;
    km::Handle<km::GameObject> riflePropertiesTxt;
    km::Handle<km::GameObject> shotGunProperties;
    km::Handle<km::GameObject> shotGunPropertiesTxt;
    km::Handle<km::Image> changeBullet;
    km::Handle<km::Image> bulletSpeed;
    km::Handle<km::Image> sightDistance;
    km::Handle<km::Image> chamberCapacity;
    km::Handle<km::Image> AttackRange;
    std::shared_ptr<const km::Sprite> changeBullet_CN;
    std::shared_ptr<const km::Sprite> bulletSpeed_CN;
    std::shared_ptr<const km::Sprite> sightDistance_CN;
    std::shared_ptr<const km::Sprite> chamberCapacity_CN;
    std::shared_ptr<const km::Sprite> AttackRange_CN;

    // ---- state ----
    std::map<int32_t, std::vector<km::Handle<km::GameObject>>> typeList;
    std::map<int32_t, km::Handle<WeaponItemUI>> itemDic;
    int32_t preType = 20000;  // Bow: no tab

    void WeaponShopInit(int32_t type);
    km::Routine SetWeaponType(int32_t type);
    void InitWeaponModel(int32_t type);
    void SetDisable();
    void SetClickBg(int32_t type);
    void PropertiesShow(bool isRifle);
    static std::vector<int32_t> GetTypeWeapons(int32_t type);

    void Start() override;
    void OnDestroy() override;

private:
    // The cell of the weapon in use of `type`, else the first cell of the order (one log line
    // when a weapon in use has no cell); `inUse` tells which it was.
    WeaponItemUI* InUseCell(int32_t type, bool& inUse);
};
