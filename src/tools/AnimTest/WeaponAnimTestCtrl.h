#pragma once
// WeaponAnimTestCtrl: builds the arm, weapon and arrow models of one weapon from the tables and
// drives their animators from six buttons (developer scene "WeaponAnimTest").
//
// When it is made it loads the tables when none are published (DataManager::InitData) and
// connects each button set in the scene:
//   idleBtn / readyBtn   trigger "Idle" / "Ready" on gunAnimator (when set and isGunAnim) and
//                        on armAnimator (when set and isArmAnim)
//   aimBtn / attackBtn   trigger "Aim" / "Fire" the same way, then broadcast "STOP_MOVE_ARM" /
//                        "BEGIN_MOVE_ARM" (always, animators or not)
//   loadBtn              AttachWeapon(weaponID) while attachParent has no child
//   changeArrowBtn       with arrowID > 0 and an arrow mounted: the arrow is destroyed at once
//                        and a copy of the Arrow row arrowID's model takes its place
// AttachWeapon(id): attachParent goes to local (0, -8.5, 1.6), no rotation, scale 5; the Weapon
// row, its Arm row, its WeaponRes row (weaponResID > 0) and its Arrow row (baseArrowID); a
// missing Weapon, Arm or Arrow row, or a weaponResID naming no row, logs one line and builds
// nothing. The arm model ("Prefabs/Arm/<prefabName>") goes under attachParent, armAnimator = its
// first animator. Without a WeaponRes row or with an empty weaponAttachNode: gunAnimator = none
// and a copy of the arrow model goes under each of the arm's knifeAttachNode children (mArrow
// stays unset). Otherwise the mount (the arm's weaponAttachNode child) takes the WeaponRes
// weaponMountPos and weaponMountRot (Euler degrees), the weapon model goes under it
// (gunAnimator = its first animator) and mArrow = a copy of the arrow model under the weapon's
// arrowAttachNode child. Each model copy is put at local zero, no rotation, scale 1 (CreateGo).

#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"

class WeaponAnimTestCtrl : public km::Component {
public:
    km::Handle<km::Button> loadBtn, idleBtn, readyBtn, aimBtn, attackBtn, changeArrowBtn;
    km::Handle<km::Animator> gunAnimator;
    km::Handle<km::Animator> armAnimator;
    bool isGunAnim = true;
    bool isArmAnim = true;
    int weaponID = 0;
    int arrowID = 0;
    km::Handle<km::GameObject> attachParent;
    km::Handle<km::GameObject> mArrow;
    km::Handle<km::GameObject> mArrowParent;

    void Awake() override;

    void AttachWeapon(int weaponID);
    static km::GameObject* CreateGo(const std::string& path, km::Transform* parent);

    void OnPressIdleBtn();
    void OnPressReadyBtn();
    void OnPressAimBtn();
    void OnPressAttackBtn();
    void OnPressLoadBtn();
    void OnPressChangeBtn();

private:
    void Trigger(const char* name);
};
