// The in-battle weapon swaps: SwapWeaponNew replaces only the rig parts that differ, then
// assembles the rig again in the running shooting scene; the older SwapWeapon exchanges one whole
// rig template with a slide.
#include <memory>
#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/loader/LoaderState.h"
#include "battle/root/Shoot.h"
#include "data/tables/DataManager.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/res/ResLoaderMgr.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"

namespace {

using battleloader::PartSpec;
using battleloader::St;

// Owns the swap guard from the start of a swap until it answers, also when its routine is
// destroyed early; a swap started from the callback keeps the guard.
struct SwapGuard {
    // Shared with the load callbacks of this swap. A callback that finds live false drops its
    // result, so an object arriving after the swap ended is not stored.
    std::shared_ptr<battleloader::LoadToken> token = std::make_shared<battleloader::LoadToken>();
    SwapGuard() {
        St().swapping = true;
        St().swap = token;
    }
    // Runs twice in a normal swap, from Answer and again from the destructor, so it must tolerate
    // repetition. The shared flag is cleared only while St().swap still holds this guard's token.
    // If the callback started swap B, B's token is there by the time guard A is destroyed, and B
    // stays marked as running.
    void Release() {
        token->live = false;
        if (St().swap != token) return;
        St().swap.reset();
        St().swapping = false;
    }
    ~SwapGuard() { Release(); }
};

// The guard is released before the callback runs, otherwise a swap requested inside the callback
// would find swapping set and be refused.
void Answer(SwapGuard& guard, const std::function<void(bool)>& callback, bool ok) {
    guard.Release();
    if (callback) callback(ok);
}

// Held parts a replaced part carries that the new weapon keeps move out of it first (to the top
// level, kept across loads), so they are not destroyed with it.
void KeepWanted(km::GameObject& replaced, const std::vector<PartSpec>& parts) {
    for (const PartSpec& part : parts) {
        km::GameObject* held = part.slot->Get();
        // A held part the new weapon does not want is left inside the replaced one and goes with
        // it. The replaced part itself is excluded too.
        if (!held || held == &replaced || !battleloader::Holds(part)) continue;
        if (!held->GetTransform().IsChildOf(replaced.GetTransform())) continue;
        // Detaching has to happen before the caller destroys the replaced part, because destroying
        // an object takes its children along.
        held->GetTransform().SetParent(nullptr, true);
        km::SceneManager::KeepAcrossLoads(held);
    }
}

// Goes through the scene's Shoot object and its mTranShooter handle. Each link may be missing, and
// the result is then null, which callers must test.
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
    // Both objects are checked before anything is changed, so a false return leaves the running
    // shooter linked as it was. With both missing, the error line names the shooter.
    if (!shooter || !armCtrl) {
        km::Log::Errorf("SwapWeaponNew: no {} for weapon {}", shooter ? "ArmController" : "running shooter",
                        weaponId);
        return false;
    }
    if (LocalMoveCamera* cam = shooter->camTrack.Get()) cam->SetOriginalPos();
    // Shooter and arm controller point at each other through handles. Both directions have to be
    // set, or one side would keep working with the previous rig.
    shooter->armCtrl = armCtrl->GetHandleAs<ArmController>();
    armCtrl->mShooter = shooter->GetHandleAs<Shooter>();
    shooter->InitScopeCam(weaponId);
    armCtrl->LoadMuzzleEffect(weaponId);
    // Read only after InitScopeCam, so the arm controller receives the camera the shooter has for
    // this weapon, or an empty handle when there is none.
    km::Camera* scope = shooter->scopeCam.Get();
    armCtrl->scopeCam = scope ? scope->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
    armCtrl->SetScopeVisible(ArmController::hasScope());

    km::Transform& t = blank->GetTransform();
    AimController* aim = shooter->aimCtrl.Get();
    // Hangs the rig under the aim controller, or under the shooter itself without one. Position,
    // rotation and scale are written afterwards as local values, so they are relative to this
    // parent.
    t.SetParent(aim ? &aim->GetGameObject()->GetTransform() : &shooter->GetGameObject()->GetTransform(),
                false);
    t.SetLocalPosition(
        glm::vec3(weaponData.weaponPosAt(0), weaponData.weaponPosAt(1), weaponData.weaponPosAt(2)));
    // An empty weaponRotate means no rotation: the quaternion with w = 1 is the identity. The
    // three angles are read only when the list has entries.
    t.SetLocalRotation(weaponData.weaponRotate.empty()
                           ? glm::quat(1.0f, 0.0f, 0.0f, 0.0f)
                           : km::math::Euler(weaponData.weaponRotateAt(0), weaponData.weaponRotateAt(1),
                                             weaponData.weaponRotateAt(2)));
    t.SetLocalScale(glm::vec3(StaticObjectManager::kBlankWeaponScale));

    // The arm goes on first because the weapon model or the arrow is then attached to a node of
    // the arm's own transform.
    StaticObjectManager::AttachArm(armCtrl, St().arm.Get(), armData.ghostShadow > 0);
    if (km::GameObject* armGo = St().arm.Get()) {
        // Without a weapon resource row or an attach node on the arm there is no separate model to
        // mount, so the arrow hangs on the arm's knife nodes. Otherwise the model goes on the arm
        // and the arrow on the model.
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
    // Loads what is left, not the full count: with initedArrowCnt 10 and curArrow 3 it asks for 7.
    // Without a player it asks for 0.
    shooter->LoadArrow(player ? player->initedArrowCnt - player->curArrow : 0, weaponData.baseArrowID);
    // The player gets the new weapon row before the magazine display is told, since that call is
    // handed the same player.
    if (player) player->weapon(&weaponData);
    if (auto* magazine = km::SceneManager::FindFirst<MagazineClipController>())
        magazine->OnChangeWeapon(weaponData, player, isRewardWeapon);
    armCtrl->AutoAim();
    return true;
}

}  // namespace

km::Routine StaticObjectManager::SwapWeaponNew(int32_t weaponId, bool isRewardWeapon,
                                               std::function<void(bool)> callback) {
    // A refused swap answers false at once and creates no guard, so the running swap's token and
    // flag stay untouched.
    if (St().swapping) {
        if (callback) callback(false);
        co_return;
    }
    // Lives in the coroutine frame. Should the routine be destroyed while waiting for a frame, the
    // guard's destructor still frees the swap state.
    SwapGuard guard;

    corvane::TableData* tables = DataManager::Instance().csvData.get();
    corvane::WeaponDefine* weapon = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    const corvane::ArmDefine* arm = weapon ? tables->GetArmByID(weapon->armID) : nullptr;
    const corvane::WeaponResDefine* res =
        weapon && weapon->weaponResID > 0 ? tables->GetWeaponResByid(weapon->weaponResID) : nullptr;
    // The resource row is optional only when weaponResID is 0 or less. A positive id without its
    // row ends the swap before any rig part is touched.
    if (!arm || (weapon->weaponResID > 0 && !res)) {
        km::Log::Errorf("SwapWeaponNew: weapon {} lacks its table rows", weaponId);
        Answer(guard, callback, false);
        co_return;
    }
    const std::vector<PartSpec> parts = battleloader::PartsOf(*weapon, *arm, res);
    for (const PartSpec& part : parts) {
        // A part shared by the old and new weapon is kept as it is, neither destroyed nor loaded
        // again.
        if (battleloader::Holds(part)) continue;
        if (km::GameObject* held = part.slot->Get()) {
            // Rescues parts nested in this one that the new weapon keeps. It must come before
            // Destroy.
            KeepWanted(*held, parts);
            km::GameObject::Destroy(held);
        }
        // An empty slot stands for a part that has not arrived, which is how the timeout branch
        // below finds the one to name.
        part.slot->Reset();
        // Parts already exchanged in earlier passes are not put back when a load cannot start. The
        // next swap looks at what each slot holds and loads what differs.
        if (!battleloader::LoadPart(part, guard.token)) {
            Answer(guard, callback, false);
            co_return;
        }
    }
    const double start = km::Time::RealTime();
    // Checks once per frame until the parts are in, giving up after kLoadTimeout. Only the first
    // part with an empty slot is named in the error.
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

namespace {

// The older swap's rig place under the aim controller.
constexpr glm::vec3 kOldRigPosition{0.0f, -8.5f, 1.6f};
// Compared for exact equality with the eye camera's field of view. Every other value selects the
// 50 set of crosshair values.
constexpr float kWideFov = 80.0f;

// The older swap's steps once the new rig's template is there and the previous rig is gone.
bool MountOldRig(int32_t weaponId, bool isRewardWeapon, const km::Template& tmpl, Shooter& shooter) {
    using SOM = StaticObjectManager;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    corvane::WeaponDefine* weapon = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    // Without a weapon row nothing is instantiated, so the single check below covers a missing
    // row, a failed instantiation and a rig without ArmController.
    km::GameObject* rig = weapon ? km::Instantiate(tmpl) : nullptr;
    ArmController* armCtrl = rig ? rig->GetComponent<ArmController>() : nullptr;
    if (!armCtrl) {
        km::Log::Errorf("SwapWeapon: the rig of weapon {} has no ArmController", weaponId);
        // The new instance is already in the scene and nobody else refers to it yet, so it is
        // removed here.
        if (rig) km::GameObject::Destroy(rig);
        return false;
    }
    AimController* aim = shooter.aimCtrl.Get();
    km::Transform& t = rig->GetTransform();
    t.SetParent(aim ? &aim->GetGameObject()->GetTransform() : &shooter.GetGameObject()->GetTransform(),
                false);
    t.SetLocalPosition(kOldRigPosition);
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(SOM::kBlankWeaponScale));
    // The world position resulting from the local placement is the end point of the slide. The rig
    // jumps to kSlideHeight with x and z unchanged, then moves back to place.y.
    const glm::vec3 place = t.GetPosition();
    t.SetPosition(glm::vec3(place.x, SOM::kSlideHeight, place.z));
    km::Tweens::MoveY(rig, place.y, SOM::kSlideSeconds);

    shooter.armCtrl = armCtrl->GetHandleAs<ArmController>();
    armCtrl->mShooter = shooter.GetHandleAs<Shooter>();
    shooter.InitScopeCam(weaponId);
    const km::Camera* eye = shooter.eyeCamera.Get();
    // The rotation is common to both field-of-view sets, and only position and scale differ. A
    // missing eye camera counts as not wide and takes the 50 set.
    GamePredata::Instance().CrosshairTrans =
        eye && eye->fieldOfView == kWideFov
            ? TransformCross(armCtrl->crosshairPosition80, armCtrl->crosshairRotation,
                             armCtrl->crosshairScale80)
            : TransformCross(armCtrl->crosshairPosition50, armCtrl->crosshairRotation,
                             armCtrl->crosshairScale50);
    armCtrl->LoadMuzzleEffect(weaponId);
    if (weapon->weaponType == static_cast<int>(WeaponType::Shotgun)) {
        armCtrl->AutoAim();
        shooter.OnChangeShotGun();
    }
    km::Camera* scope = shooter.scopeCam.Get();
    armCtrl->scopeCam = scope ? scope->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
    armCtrl->SetScopeVisible(ArmController::hasScope());
    shooter.UpdateScopeCam();
    // The crosshair is set up only if the aim controller has a CrosshairObject below it. Without
    // one this step is skipped and the swap still succeeds.
    if (aim)
        if (auto* cross = aim->GetGameObject()->GetComponentInChildren<CrosshairObject>()) {
            shooter.InitCrosshairState();
            SOM::UpdateCrosshairPos(&cross->GetTransform());
        }
    const std::shared_ptr<PlayerInfo> player = shooter.mCurPlayer();
    if (player) player->weapon(weapon);
    if (auto* magazine = km::SceneManager::FindFirst<MagazineClipController>())
        magazine->OnChangeWeapon(*weapon, player, isRewardWeapon);
    return true;
}

}  // namespace

km::Routine StaticObjectManager::SwapWeapon(int32_t weaponId, bool isRewardWeapon,
                                            std::function<void(bool)> callback) {
    if (St().swapping) {
        if (callback) callback(false);
        co_return;
    }
    SwapGuard guard;
    const std::string path = ArmController::GetWeaponSrc(weaponId);
    if (path.empty()) {
        km::Log::Errorf("SwapWeapon: weapon {} has no rig template", weaponId);
        Answer(guard, callback, false);
        co_return;
    }
    // Template and arrival flag are held by shared pointers, also captured by the load callback,
    // so a late callback still writes to existing memory after this routine has gone.
    auto tmpl = std::make_shared<km::TemplateRef>();
    auto arrived = std::make_shared<bool>(false);
    using Qel::Loader::ResCacheMode;
    Qel::Loader::ResLoaderMgr::Instance().LoadAsync(
        path, "", ResCacheMode::No_Cache | ResCacheMode::Template, {},
        [token = guard.token, tmpl, arrived](const Qel::Loader::ResLoaderMgr::Object& obj, const std::string&,
                                             const std::string&) {
            // After a timeout the guard has cleared live, so a template arriving late is ignored.
            if (!token->live) return;
            *tmpl = std::dynamic_pointer_cast<const km::Template>(obj);
            *arrived = *tmpl != nullptr;
        });
    Shooter* running = RunningShooter();
    // Kept as a handle because the wait below spans frames in which the shooter may be destroyed.
    // It is resolved again before mounting.
    const km::Handle<Shooter> shooter = running ? running->GetHandleAs<Shooter>() : km::Handle<Shooter>();
    km::Handle<km::GameObject> previous;
    // The search runs before the new rig is instantiated, so it cannot pick the new rig by
    // mistake.
    if (ArmController* old = km::SceneManager::FindFirst<ArmController>()) {
        km::GameObject* obj = old->GetGameObject();
        previous = obj->GetHandle();
        // The old rig slides away and is destroyed at the end of the tween. The handle lets the
        // completion step cope with a rig that was already removed.
        km::Tweens::MoveY(obj, kSlideHeight, kSlideSeconds).OnComplete([previous] {
            if (km::GameObject* o = previous.Get()) km::GameObject::Destroy(o);
        });
    }
    const double start = km::Time::RealTime();
    // Waits for two things side by side, the template and the disappearance of the old rig.
    // Without an old rig the handle is empty and only the load counts.
    while (!*arrived || previous.Get()) {
        if (km::Time::RealTime() - start > kLoadTimeout) {
            // While the template is still outstanding the message names its path, even if the old
            // rig is there too.
            km::Log::Errorf("SwapWeapon: {} did not {} within {} s, the swap ends",
                            *arrived ? "the previous rig" : path, *arrived ? "go" : "arrive", kLoadTimeout);
            Answer(guard, callback, false);
            co_return;
        }
        co_await km::NextFrame{};
    }
    Shooter* s = shooter.Get();
    if (!s) {
        km::Log::Errorf("SwapWeapon: no running shooter for weapon {}", weaponId);
        Answer(guard, callback, false);
        co_return;
    }
    // MountOldRig is evaluated as an argument, so it finishes while the guard is still held. The
    // release and the callback follow.
    Answer(guard, callback, MountOldRig(weaponId, isRewardWeapon, **tmpl, *s));
}
