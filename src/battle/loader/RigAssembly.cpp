// The rig parts' loads and the assembly of the rig in the shooting scene.
#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/loader/LoaderState.h"
#include "battle/root/LevelHelper.h"
#include "battle/root/Shoot.h"
#include "data/tables/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/Core.h"
#include "frame/res/EquipPrefabLoader.h"
#include "frame/util/OrvexUtils.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"

namespace battleloader {

// Loads the parts of a weapon rig and joins them in a newly instantiated shooting scene. PartsOf
// pairs slots of the shared loader state with wanted names, LoadPart fills a slot on arrival, and
// Holds compares the name, which tells the loading road when to go on. LoadShootScene then reads
// the same slots, links shooter and arm controller, and attaches the arm, the weapon model and the
// arrow nodes. The blank weapon must be held first, as it carries the ArmController, and the arm
// goes on before the weapon, whose mount node is searched inside the arm.
std::vector<PartSpec> PartsOf(const corvane::WeaponDefine& weapon, const corvane::ArmDefine& arm,
                              const corvane::WeaponResDefine* res) {
    LoaderState& s = St();
    std::vector<PartSpec> parts;
    parts.push_back({&s.blankWeapon, weapon.srcName, EquipType::BlankWeapon});
    parts.push_back({&s.arm, arm.prefabName, EquipType::Arm});
    if (res) parts.push_back({&s.weapon, res->prefabName, EquipType::Weapon});
    parts.push_back({&s.crosshair, weapon.crosshair, EquipType::Crosshair});
    return parts;
}

std::string PartPath(const PartSpec& part) {
    return EquipPrefabLoader::pathGenerator().at(part.type)->assetPath(part.name);
}

// The object's name records which template it came from, and LoadPart sets it on arrival. Renaming
// a held part elsewhere would make the next road load it again.
bool Holds(const PartSpec& part) {
    const km::GameObject* obj = part.slot->Get();
    return obj && obj->GetName() == part.name;
}

bool LoadPart(const PartSpec& part, const std::shared_ptr<LoadToken>& token) {
    if (part.name.empty()) {
        km::Log::Errorf("StaticObjectManager: the {} of this weapon has no template name",
                        EquipTypeName(part.type));
        return false;
    }
    // Used while Core::hardware is null, so the loader still gets a tier to work with.
    static const DetectHardware kDefaultTier;
    EquipPrefabLoader loader;
    loader.init(part.name, QelCore::Core::hardware ? *QelCore::Core::hardware : kDefaultTier, part.type);
    // Copied out, like the name, because `part` refers to an entry of the caller's list, which can
    // be gone on arrival; the slot itself lies in the loader state.
    km::Handle<km::GameObject>* slot = part.slot;
    loader.LoadAsync(nullptr, [slot, name = part.name, token](km::GameObject* instance) {
        // Only the token's end counts here. A part arriving while a newer request waits, but
        // before the road has noticed it, is still held and listed, and Abandon deals with it.
        if (!token->live) {
            km::GameObject::Destroy(instance);
            return;
        }
        *slot = instance->GetHandle();
        instance->SetName(name);
        km::SceneManager::KeepAcrossLoads(instance);
        token->loaded.push_back(instance->GetHandle());
    });
    return true;
}

}  // namespace battleloader

using battleloader::St;

namespace {

void ResetPose(km::Transform& t) {
    t.SetLocalPosition(glm::vec3(0.0f));
    // glm::quat takes w first, so this is the identity rotation.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

// The blank weapon under the aim controller at the weapon row's position and rotation, scale 5.
void PlaceBlankWeapon(km::GameObject& blank, Shooter& shooter, const corvane::WeaponDefine& weapon) {
    // Without an aim controller the blank weapon hangs under the shooter itself.
    AimController* aim = shooter.aimCtrl.Get();
    km::Transform& t = blank.GetTransform();
    t.SetParent(aim ? &aim->GetGameObject()->GetTransform() : &shooter.GetGameObject()->GetTransform(),
                false);
    t.SetLocalPosition(glm::vec3(weapon.weaponPosAt(0), weapon.weaponPosAt(1), weapon.weaponPosAt(2)));
    // An empty rotation list in the row means no rotation; otherwise its three values are Euler
    // angles.
    t.SetLocalRotation(
        weapon.weaponRotate.empty()
            ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
            : km::math::Euler(weapon.weaponRotateAt(0), weapon.weaponRotateAt(1), weapon.weaponRotateAt(2)));
    t.SetLocalScale(glm::vec3(StaticObjectManager::kBlankWeaponScale));
}

// The held rig parts inside `old` move to the top level, kept across loads.
void RescueParts(km::GameObject* old) {
    battleloader::LoaderState& s = St();
    // Inner parts go first: if the blank weapon moved out before them, parts hanging under it
    // would no longer count as children of `old` and would stay attached to it.
    for (km::Handle<km::GameObject>* h : {&s.crosshair, &s.weapon, &s.arm, &s.blankWeapon}) {
        km::GameObject* part = h->Get();
        if (!part || !part->GetTransform().IsChildOf(old->GetTransform())) continue;
        part->GetTransform().SetParent(nullptr, true);
        km::SceneManager::KeepAcrossLoads(part);
    }
}

}  // namespace

km::GameObject* StaticObjectManager::LoadShootScene(const km::Template& obj,
                                                    const corvane::LevelDefine& curLevel, int32_t weaponID) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::WeaponDefine* weapon = tables ? tables->GetWeaponByid(weaponID) : nullptr;
    km::GameObject* blank = St().blankWeapon.Get();
    ArmController* armCtrl = blank ? blank->GetComponent<ArmController>() : nullptr;
    // A missing blank weapon also ends up here, with a null armCtrl. Nothing has been instantiated
    // or moved yet, so the previous scene is untouched.
    if (!weapon || !armCtrl) {
        km::Log::Errorf("LoadShootScene: weapon {} has no {}", weaponID, weapon ? "ArmController" : "row");
        return nullptr;
    }
    km::GameObject* previous = St().shootScene.Get();
    // Children are destroyed with their parent, so reused parts have to leave the previous scene
    // before it is destroyed at the end.
    if (previous) RescueParts(previous);

    km::GameObject* scene = km::Instantiate(obj);
    if (!scene) return nullptr;
    scene->GetTransform().SetLocalPosition(glm::vec3(curLevel.posX, curLevel.posY, curLevel.posZ));
    scene->GetTransform().SetLocalRotation(km::math::Euler(curLevel.rotX, curLevel.rotY, curLevel.rotZ));
    Shoot* shoot = scene->GetComponent<Shoot>();
    km::GameObject* shooterObj = shoot ? shoot->mTranShooter.Get() : nullptr;
    Shooter* shooter = shooterObj ? shooterObj->GetComponent<Shooter>() : nullptr;
    if (!shooter) {
        km::Log::Errorf("LoadShootScene: {} has no {}", obj.GetName(), shoot ? "Shooter" : "Shoot");
        // Only the new instance goes; St().shootScene still refers to the previous scene.
        km::GameObject::Destroy(scene);
        return nullptr;
    }
    if (LocalMoveCamera* cam = shooter->camTrack.Get()) cam->SetOriginalPos();
    // Linked both ways before the attachments, since AttachArrow reaches the arm controller
    // through the shooter to set its muzzle node.
    shooter->armCtrl = armCtrl->GetHandleAs<ArmController>();
    armCtrl->mShooter = shooter->GetHandleAs<Shooter>();
    shooter->InitScopeCam(weaponID);
    armCtrl->LoadMuzzleEffect(weaponID);
    armCtrl->InitPreDataCrosshairInfo(curLevel.fov);
    km::Camera* scope = shooter->scopeCam.Get();
    // The arm controller can come from an earlier battle, so without a scope camera its handle is
    // cleared and does not keep the old one.
    armCtrl->scopeCam = scope ? scope->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
    armCtrl->SetScopeVisible(ArmController::hasScope());
    PlaceBlankWeapon(*blank, *shooter, *weapon);

    const corvane::ArmDefine* arm = tables->GetArmByID(weapon->armID);
    const corvane::WeaponResDefine* res =
        weapon->weaponResID > 0 ? tables->GetWeaponResByid(weapon->weaponResID) : nullptr;
    ArrowManager::clearInstance();
    AttachArm(armCtrl, St().arm.Get(), arm && arm->ghostShadow > 0);
    km::GameObject* armGo = St().arm.Get();
    if (arm && armGo) {
        // With a weapon-resource row and an attach node on the arm, the model is mounted on the
        // arm and the arrow node is searched in the model. Otherwise the arm itself is searched,
        // for the names in knifeAttachNode.
        if (res && !arm->weaponAttachNode.empty()) {
            AttachWeapon(armCtrl, St().weapon.Get(), &armGo->GetTransform(), arm->weaponAttachNode, res);
            if (km::GameObject* model = St().weapon.Get())
                AttachArrow(shooter, &model->GetTransform(), {res->arrowAttachNode});
        } else {
            AttachArrow(shooter, &armGo->GetTransform(), arm->knifeAttachNode);
        }
    }
    // The old HUD goes before the new one is opened, so its mediator is gone when the new one
    // registers.
    if (km::GameObject* oldHud = LevelHelper::shootRootPanelCompared().Get())
        km::GameObject::DestroyImmediate(oldHud);
    shoot->Init(GameType::TargetPractice);
    // Destroyed only after the new scene is complete, so the early returns above leave it in
    // place.
    if (previous) km::GameObject::Destroy(previous);
    St().shootScene = scene->GetHandle();
    return scene;
}

void StaticObjectManager::AttachArm(ArmController* armCtrl, km::GameObject* armGo, bool) {
    if (!armCtrl || !armGo) return;
    BaseArmView* view = armCtrl->armView.Get();
    if (!view) {
        km::Log::Errorf("AttachArm: {} has no arm view", armCtrl->GetGameObject()->GetName());
        return;
    }
    armGo->GetTransform().SetParent(&view->GetGameObject()->GetTransform(), false);
    // A reused arm still has a local pose from its earlier place, which would shift it under the
    // new parent.
    ResetPose(armGo->GetTransform());
    km::Animator* animator = armGo->GetComponentInChildren<km::Animator>(true);
    // Cleared when the arm has no animator, so the view does not go on using that of an earlier
    // arm.
    view->armAnimator = animator ? animator->GetHandleAs<km::Animator>() : km::Handle<km::Animator>();
}

void StaticObjectManager::AttachWeapon(ArmController* armCtrl, km::GameObject* weaponGo,
                                       km::Transform* parentRoot, const std::string& weaponNode,
                                       const corvane::WeaponResDefine* weaponRes) {
    if (!armCtrl || !weaponGo || !parentRoot) return;
    km::Transform* mount = OrvexUtils::FindChild(parentRoot, weaponNode);
    if (!mount) {
        km::Log::Errorf("AttachWeapon: {} has no node {}", parentRoot->GetGameObject()->GetName(),
                        weaponNode);
        return;
    }
    // Used only with exactly three numbers: {0, 0.1, 0.3} moves the mount, while an empty or
    // two-value list leaves the node where the arm has it. The offset goes on the mount because
    // the weapon's own pose is reset below.
    if (weaponRes && weaponRes->weaponMountPos.size() == 3) {
        const auto& p = weaponRes->weaponMountPos;
        mount->SetLocalPosition(glm::vec3(p[0], p[1], p[2]));
    }
    // Tested apart from the position, so a row can give one without the other.
    if (weaponRes && weaponRes->weaponMountRot.size() == 3) {
        const auto& r = weaponRes->weaponMountRot;
        mount->SetLocalRotation(km::math::Euler(r[0], r[1], r[2]));
    }
    weaponGo->GetTransform().SetParent(mount, false);
    ResetPose(weaponGo->GetTransform());
    if (BaseArmView* view = armCtrl->armView.Get()) {
        km::Animator* animator = weaponGo->GetComponentInChildren<km::Animator>(true);
        view->gunAnimator = animator ? animator->GetHandleAs<km::Animator>() : km::Handle<km::Animator>();
    }
}

void StaticObjectManager::AttachArrow(Shooter* shooter, km::Transform* parentRoot,
                                      const std::vector<std::string>& arrowNodes) {
    if (!shooter || !parentRoot) return;
    if (ArmController* armCtrl = shooter->armCtrl.Get()) {
        km::Transform* muzzle = OrvexUtils::FindChild(parentRoot, kMuzzleEffectNode);
        // Set before the return for an empty arrow list, so a weapon without arrow nodes still
        // gets its muzzle node, or a cleared handle if there is none.
        armCtrl->muzzleEffectPos =
            muzzle ? muzzle->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
    }
    // An empty list leaves the shooter's present arrow nodes and whatever hangs on them as they
    // are.
    if (arrowNodes.empty()) return;
    std::vector<km::Handle<km::GameObject>> nodes;
    for (const std::string& name : arrowNodes) {
        km::Transform* node = OrvexUtils::FindChild(parentRoot, name);
        // A missing node is stored as an empty handle to keep the positions aligned with the
        // names: for {"a", "b"} without "a", "b" still sits at index 1.
        nodes.push_back(node ? node->GetGameObject()->GetHandle() : km::Handle<km::GameObject>());
    }
    // The arrows on the old nodes are removed before the list is replaced, since afterwards it no
    // longer leads to them.
    for (const km::Handle<km::GameObject>& old : shooter->arrowParentList) {
        km::GameObject* node = old.Get();
        if (!node) continue;
        km::Transform& t = node->GetTransform();
        // Counted down, so removing a child does not shift those still to be visited.
        for (int i = t.GetChildCount() - 1; i >= 0; --i)
            km::GameObject::Destroy(t.GetChild(i)->GetGameObject());
    }
    shooter->arrowParentList = std::move(nodes);
}

void StaticObjectManager::UpdateCrosshairPos(km::Transform* crosshairTrans) {
    if (!crosshairTrans) return;
    const TransformCross& c = GamePredata::Instance().CrosshairTrans;
    // These are local values, so the result depends on the parent the crosshair has at the time of
    // the call.
    crosshairTrans->SetLocalPosition(c.position);
    crosshairTrans->SetLocalRotation(km::math::Euler(c.rotation));
    crosshairTrans->SetLocalScale(c.scale);
}

bool StaticObjectManager::CheckLoadState(const corvane::WeaponResDefine* weaponResData) {
    const auto& s = St();
    // A null weaponResData means no weapon model is needed, the same rule as in PartsOf. Only
    // existence is tested, not the name, so unlike with Holds a part left from another weapon
    // counts too.
    return s.arm.Get() && s.crosshair.Get() && s.blankWeapon.Get() && (!weaponResData || s.weapon.Get());
}
