// The in-battle weapon swap: only the rig parts that differ are replaced, then the rig is
// assembled again in the running shooting scene.
#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/loader/LoaderState.h"
#include "battle/root/Shoot.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/shooter/Shooter.h"

namespace {

using battleloader::PartSpec;
using battleloader::St;

// Owns the swap guard from the start of a swap until it answers, also when its routine is
// destroyed early; a swap started from the callback keeps the guard.
struct SwapGuard {
    std::shared_ptr<battleloader::LoadToken> token = std::make_shared<battleloader::LoadToken>();
    SwapGuard() {
        St().swapping = true;
        St().swap = token;
    }
    void Release() {
        token->live = false;
        if (St().swap != token) return;
        St().swap.reset();
        St().swapping = false;
    }
    ~SwapGuard() { Release(); }
};

void Answer(SwapGuard& guard, const std::function<void(bool)>& callback, bool ok) {
    guard.Release();
    if (callback) callback(ok);
}

// Held parts a replaced part carries that the new weapon keeps move out of it first (to the top
// level, kept across loads), so they are not destroyed with it.
void KeepWanted(km::GameObject& replaced, const std::vector<PartSpec>& parts) {
    for (const PartSpec& part : parts) {
        km::GameObject* held = part.slot->Get();
        if (!held || held == &replaced || !battleloader::Holds(part)) continue;
        if (!held->GetTransform().IsChildOf(replaced.GetTransform())) continue;
        held->GetTransform().SetParent(nullptr, true);
        km::SceneManager::KeepAcrossLoads(held);
    }
}

Shooter* RunningShooter() {
    Shoot* shoot = km::SceneManager::FindFirst<Shoot>();
    km::GameObject* obj = shoot ? shoot->mTranShooter.Get() : nullptr;
    return obj ? obj->GetComponent<Shooter>() : nullptr;
}

// Assembles the rig again around the running shooter; false with one error line without one.
bool AttachNewWeapon(int32_t weaponId, bool isRewardWeapon, corvane::WeaponDefine& weaponData,
                     const corvane::ArmDefine& armData, const corvane::WeaponResDefine* weaponResData) {
    Shooter* shooter = RunningShooter();
    km::GameObject* blank = St().blankWeapon.Get();
    ArmController* armCtrl = blank ? blank->GetComponent<ArmController>() : nullptr;
    if (!shooter || !armCtrl) {
        km::Log::Errorf("SwapWeaponNew: no {} for weapon {}", shooter ? "ArmController" : "running shooter",
                        weaponId);
        return false;
    }
    if (LocalMoveCamera* cam = shooter->camTrack.Get()) cam->SetOriginalPos();
    shooter->armCtrl = armCtrl->GetHandleAs<ArmController>();
    armCtrl->mShooter = shooter->GetHandleAs<Shooter>();
    shooter->InitScopeCam(weaponId);
    armCtrl->LoadMuzzleEffect(weaponId);
    km::Camera* scope = shooter->scopeCam.Get();
    armCtrl->scopeCam = scope ? scope->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
    armCtrl->SetScopeVisible(ArmController::hasScope());

    km::Transform& t = blank->GetTransform();
    AimController* aim = shooter->aimCtrl.Get();
    t.SetParent(aim ? &aim->GetGameObject()->GetTransform() : &shooter->GetGameObject()->GetTransform(),
                false);
    t.SetLocalPosition(
        glm::vec3(weaponData.weaponPosAt(0), weaponData.weaponPosAt(1), weaponData.weaponPosAt(2)));
    t.SetLocalRotation(weaponData.weaponRotate.empty()
                           ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                           : km::math::Euler(weaponData.weaponRotateAt(0), weaponData.weaponRotateAt(1),
                                             weaponData.weaponRotateAt(2)));
    t.SetLocalScale(glm::vec3(StaticObjectManager::kBlankWeaponScale));

    StaticObjectManager::AttachArm(armCtrl, St().arm.Get(), armData.ghostShadow > 0);
    if (km::GameObject* armGo = St().arm.Get()) {
        if (!weaponResData || armData.weaponAttachNode.empty()) {
            StaticObjectManager::AttachArrow(shooter, &armGo->GetTransform(), armData.knifeAttachNode);
        } else {
            StaticObjectManager::AttachWeapon(armCtrl, St().weapon.Get(), &armGo->GetTransform(),
                                              armData.weaponAttachNode, weaponResData);
            if (km::GameObject* model = St().weapon.Get())
                StaticObjectManager::AttachArrow(shooter, &model->GetTransform(),
                                                 {weaponResData->arrowAttachNode});
        }
    }
    ArrowManager::clearInstance();
    const std::shared_ptr<PlayerInfo> player = shooter->mCurPlayer();
    shooter->LoadArrow(player ? player->initedArrowCnt - player->curArrow : 0, weaponData.baseArrowID);
    if (player) player->weapon(&weaponData);
    if (auto* magazine = km::SceneManager::FindFirst<MagazineClipController>())
        magazine->OnChangeWeapon(weaponData, player, isRewardWeapon);
    armCtrl->AutoAim();
    return true;
}

}  // namespace

km::Routine StaticObjectManager::SwapWeaponNew(int32_t weaponId, bool isRewardWeapon,
                                               std::function<void(bool)> callback) {
    if (St().swapping) {
        if (callback) callback(false);
        co_return;
    }
    SwapGuard guard;

    corvane::TableData* tables = DataManager::Instance().csvData.get();
    corvane::WeaponDefine* weapon = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    const corvane::ArmDefine* arm = weapon ? tables->GetArmByID(weapon->armID) : nullptr;
    const corvane::WeaponResDefine* res =
        weapon && weapon->weaponResID > 0 ? tables->GetWeaponResByid(weapon->weaponResID) : nullptr;
    if (!arm || (weapon->weaponResID > 0 && !res)) {
        km::Log::Errorf("SwapWeaponNew: weapon {} lacks its table rows", weaponId);
        Answer(guard, callback, false);
        co_return;
    }
    const std::vector<PartSpec> parts = battleloader::PartsOf(*weapon, *arm, res);
    for (const PartSpec& part : parts) {
        if (battleloader::Holds(part)) continue;
        if (km::GameObject* held = part.slot->Get()) {
            KeepWanted(*held, parts);
            km::GameObject::Destroy(held);
        }
        part.slot->Reset();
        if (!battleloader::LoadPart(part, guard.token)) {
            Answer(guard, callback, false);
            co_return;
        }
    }
    const double start = km::Time::RealTime();
    while (!CheckLoadState(res)) {
        if (km::Time::RealTime() - start > kLoadTimeout) {
            for (const PartSpec& part : parts)
                if (!part.slot->Get()) {
                    km::Log::Errorf("SwapWeaponNew: {} did not arrive within {} s, the swap ends",
                                    battleloader::PartPath(part), kLoadTimeout);
                    break;
                }
            Answer(guard, callback, false);
            co_return;
        }
        co_await km::NextFrame{};
    }
    const bool ok = AttachNewWeapon(weaponId, isRewardWeapon, *weapon, *arm, res);
    Answer(guard, callback, ok);
}
