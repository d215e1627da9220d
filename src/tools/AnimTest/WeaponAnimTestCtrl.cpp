/*
 * Assembles a weapon's models from table rows and plays their animations on button presses. Awake
 * makes sure the tables exist and connects the buttons. The load button runs AttachWeapon, which
 * fills armAnimator, gunAnimator and mArrow; the trigger buttons then use the two animators, and
 * the change button replaces the model behind mArrow. Before a load these handles are empty and
 * the buttons that need them do nothing to any model.
 */
#include "tools/AnimTest/WeaponAnimTestCtrl.h"

#include <glm/gtc/quaternion.hpp>

#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "frame/res/EquipPrefabLoader.h"
#include "frame/util/OrvexUtils.h"

namespace {

std::string PathOf(EquipType type, const std::string& name) {
    return EquipPrefabLoader::pathGenerator().at(type)->assetPath(name);
}

// Missing numbers count as 0 and extra ones are ignored: {1, 2} gives (1, 2, 0).
glm::vec3 Vec3(const std::vector<float>& v) {
    return {v.size() > 0 ? v[0] : 0.0f, v.size() > 1 ? v[1] : 0.0f, v.size() > 2 ? v[2] : 0.0f};
}

km::Handle<km::Animator> FirstAnimator(km::GameObject* go) {
    km::Animator* a = go->GetComponentInChildren<km::Animator>(true);
    return a ? a->GetHandleAs<km::Animator>() : km::Handle<km::Animator>();
}

km::Handle<km::GameObject> HandleOf(km::GameObject* go) {
    return go ? go->GetHandle() : km::Handle<km::GameObject>();
}

}  // namespace

void WeaponAnimTestCtrl::Awake() {
    if (!DataManager::Instance().csvData) DataManager::Instance().InitData();
    // The click handlers capture a handle instead of `this`, so a click that comes after the
    // component is destroyed finds null and does nothing.
    const km::Handle<WeaponAnimTestCtrl> self = GetHandleAs<WeaponAnimTestCtrl>();
    auto connect = [&self](const km::Handle<km::Button>& b, void (WeaponAnimTestCtrl::*handler)()) {
        if (km::Button* button = b.Get())
            button->OnClick().Add([self, handler] {
                if (WeaponAnimTestCtrl* c = self.Get()) (c->*handler)();
            });
    };
    connect(idleBtn, &WeaponAnimTestCtrl::OnPressIdleBtn);
    connect(readyBtn, &WeaponAnimTestCtrl::OnPressReadyBtn);
    connect(aimBtn, &WeaponAnimTestCtrl::OnPressAimBtn);
    connect(attackBtn, &WeaponAnimTestCtrl::OnPressAttackBtn);
    connect(loadBtn, &WeaponAnimTestCtrl::OnPressLoadBtn);
    connect(changeArrowBtn, &WeaponAnimTestCtrl::OnPressChangeBtn);
}

// Returns null when the model can't be instantiated. The local transform is reset so that the
// model sits exactly on its parent node.
km::GameObject* WeaponAnimTestCtrl::CreateGo(const std::string& path, km::Transform* parent) {
    km::GameObject* go = km::Instantiate(path, parent);
    if (!go) return nullptr;
    km::Transform& t = go->GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
    return go;
}

void WeaponAnimTestCtrl::AttachWeapon(int id) {
    km::GameObject* parentObj = attachParent.Get();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (!parentObj || !tables) return;
    km::Transform& parent = parentObj->GetTransform();
    parent.SetLocalPosition({0.0f, -8.5f, 1.6f});
    parent.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    parent.SetLocalScale(glm::vec3(5.0f));
    corvane::WeaponDefine* weapon = tables->GetWeaponByid(id);
    corvane::ArmDefine* arm = weapon ? tables->GetArmByID(weapon->armID) : nullptr;
    // A weaponResID of 0 or less is a valid case, a weapon without a model of its own, so a null
    // `res` alone is no error.
    corvane::WeaponResDefine* res =
        weapon && weapon->weaponResID > 0 ? tables->GetWeaponResByid(weapon->weaponResID) : nullptr;
    // A non-null `arm` implies a non-null `weapon`, which makes reading baseArrowID valid here.
    corvane::ArrowDefine* arrow = arm ? tables->GetArrowByID(weapon->baseArrowID) : nullptr;
    // The lookups are chained, so a null `arrow` also covers a missing Weapon or Arm row. The
    // check comes before any model is made, so a bad row leaves nothing half built.
    if (!arrow || (weapon->weaponResID > 0 && !res)) {
        km::Log::Errorf("WeaponAnimTestCtrl: weapon {} cannot be built", id);
        return;
    }
    km::GameObject* armGo = CreateGo(PathOf(EquipType::Arm, arm->prefabName), &parent);
    if (!armGo) return;
    armAnimator = FirstAnimator(armGo);
    const std::string arrowPath = PathOf(EquipType::Arrow, arrow->prefabName);
    if (!res || arm->weaponAttachNode.empty()) {
        // Drops the animator of an earlier weapon, so that Trigger reaches only the arm.
        gunAnimator = {};
        for (const std::string& node : arm->knifeAttachNode)
            if (km::Transform* at = OrvexUtils::FindChild(&armGo->GetTransform(), node))
                CreateGo(arrowPath, at);
        return;
    }
    km::Transform* mount = OrvexUtils::FindChild(&armGo->GetTransform(), arm->weaponAttachNode);
    if (!mount) {
        km::Log::Errorf("WeaponAnimTestCtrl: arm {} has no node {}", arm->ID, arm->weaponAttachNode);
        return;
    }
    mount->SetLocalPosition(Vec3(res->weaponMountPos));
    // The table holds degrees, while glm's quaternion constructor takes Euler angles in radians.
    mount->SetLocalRotation(glm::quat(glm::radians(Vec3(res->weaponMountRot))));
    km::GameObject* gun = CreateGo(PathOf(EquipType::Weapon, res->prefabName), mount);
    if (!gun) return;
    gunAnimator = FirstAnimator(gun);
    // mArrow is set only on this path, and the change button needs it.
    if (km::Transform* at = OrvexUtils::FindChild(&gun->GetTransform(), res->arrowAttachNode))
        mArrow = HandleOf(CreateGo(arrowPath, at));
}

// The two flags can be switched while the scene runs, to play the weapon's or the arm's animation
// alone.
void WeaponAnimTestCtrl::Trigger(const char* name) {
    if (km::Animator* g = gunAnimator.Get(); g && isGunAnim) g->SetTrigger(name);
    if (km::Animator* a = armAnimator.Get(); a && isArmAnim) a->SetTrigger(name);
}

void WeaponAnimTestCtrl::OnPressIdleBtn() {
    Trigger("Idle");
}
void WeaponAnimTestCtrl::OnPressReadyBtn() {
    Trigger("Ready");
}

void WeaponAnimTestCtrl::OnPressAimBtn() {
    Trigger("Aim");
    km::Messenger::Broadcast("STOP_MOVE_ARM");
}

void WeaponAnimTestCtrl::OnPressAttackBtn() {
    Trigger("Fire");
    km::Messenger::Broadcast("BEGIN_MOVE_ARM");
}

void WeaponAnimTestCtrl::OnPressLoadBtn() {
    km::GameObject* parent = attachParent.Get();
    // Builds only into an empty parent, so repeated presses don't stack models; a new weaponID
    // takes effect only once the old children are gone.
    if (parent && parent->GetTransform().GetChildCount() == 0) AttachWeapon(weaponID);
}

void WeaponAnimTestCtrl::OnPressChangeBtn() {
    km::GameObject* old = mArrow.Get();
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    if (arrowID <= 0 || !old || !tables) return;
    corvane::ArrowDefine* row = tables->GetArrowByID(arrowID);
    // The row is checked before anything is destroyed, so an unknown arrowID keeps the current
    // arrow.
    if (!row) return;
    // The parent has to be read before the old arrow is destroyed, because the new one is mounted
    // on the same node.
    km::Transform* parent = old->GetTransform().GetParent();
    mArrowParent = HandleOf(parent ? parent->GetGameObject() : nullptr);
    km::GameObject::DestroyImmediate(old);
    // If the new model can't be made, mArrow becomes empty and later presses return early.
    mArrow = HandleOf(CreateGo(PathOf(EquipType::Arrow, row->prefabName), parent));
}

// The animator and arrow handles are left out because AttachWeapon and the change button fill them
// at run time.
KM_COMPONENT(WeaponAnimTestCtrl, "WeaponAnimTestCtrl", km::Field("loadBtn", &WeaponAnimTestCtrl::loadBtn),
             km::Field("idleBtn", &WeaponAnimTestCtrl::idleBtn),
             km::Field("readyBtn", &WeaponAnimTestCtrl::readyBtn),
             km::Field("aimBtn", &WeaponAnimTestCtrl::aimBtn),
             km::Field("attackBtn", &WeaponAnimTestCtrl::attackBtn),
             km::Field("changeArrowBtn", &WeaponAnimTestCtrl::changeArrowBtn),
             km::Field("isGunAnim", &WeaponAnimTestCtrl::isGunAnim),
             km::Field("isArmAnim", &WeaponAnimTestCtrl::isArmAnim),
             km::Field("weaponID", &WeaponAnimTestCtrl::weaponID),
             km::Field("arrowID", &WeaponAnimTestCtrl::arrowID),
             km::Field("attachParent", &WeaponAnimTestCtrl::attachParent));
