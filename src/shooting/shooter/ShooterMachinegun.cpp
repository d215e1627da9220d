// Machine-gun fire: the draw straight into aim, the automatic fire of a held finger and the
// target test under the crosshair. The two fire routines share the sweep in ShooterFire.cpp.
#include <string_view>

#include "engine/physics/Physics.h"
#include "engine/time/Time.h"
#include "frame/input/DragProcessor.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

namespace {

// Ray lengths of the target test.
constexpr float kRifleTestLength = 500.0f;
// Applies to every weapon type except Riflt; the direction is normalised before the cast, so this
// is a true distance.
constexpr float kTestLength = 1000.0f;
// The tag of a controller-less target's collider that still counts under the crosshair.
constexpr std::string_view kLowerTargetTag = "target";

}  // namespace

// Skips a separate draw phase: the state lands on Aiming with Aim_End at once. While dragging is
// switched off nothing happens, so CanRotation keeps its old value.
void Shooter::PlayDrawBowAnim_Machinegun(glm::vec3 startPos) {
    if (!Qel::Util::DragProcessor::IsActivated()) return;
    PlayBowAnimation(Bow_Anim::pull);
    Status(Shoot_Status::Aiming);
    aimStatus(Aiming_Status::Aim_End);
    if (OnTouchStart) OnTouchStart(startPos);
    if (AimController* aim = aimCtrl.Get()) {
        aim->BeginTouch();
        aim->OnPull();
    }
    if (ArmController* arm = armCtrl.Get()) arm->OnShootingPrepared(startPos, false);
    CanRotation = true;
}

void Shooter::SetStatusAimMachinegun() {
    Status(Shoot_Status::Aiming);
    aimStatus(Aiming_Status::Aim_End);
}

// Releasing plays the end animation in all modes, while pressing starts the pull only in target
// practice.
void Shooter::PressFireBtn(bool press) {
    btnCanFire = press;
    if (!press)
        PlayBowAnimation(Bow_Anim::end);
    else if (IsTargetPractice())
        PlayBowAnimation(Bow_Anim::pull);
}

// Casts one ray and returns a default result, with hited false, unless it lands on a target that
// counts. Two global states are changed for the cast, the round's interactive collision and the
// trigger setting; a return added in between must restore both.
Shooter::ShootResult_Raycast Shooter::CheckHitTarget(bool isInteractive, glm::vec3 fireStartPos,
                                                     glm::vec3 dir) {
    ShootResult_Raycast r;
    TargetManager* mgr = targetMgr();
    const int round = CurRound();
    if (isInteractive) mgr->roundInteractiveCollision(round, false);
    const bool triggers = km::Physics::QueriesHitTriggers();
    km::Physics::SetQueriesHitTriggers(false);
    const float length = CurWeaponType() == WeaponType::Riflt ? kRifleTestLength : kTestLength;
    const float dirLength = glm::length(dir);
    km::PhysicsHit hit;
    // A zero direction would turn into NaN in the division. MachinegunTouchFire passes exactly
    // that when there is no eye camera, and it then counts as a miss.
    if (dirLength > 0.0f && std::isfinite(dirLength) &&
        km::Physics::Raycast(fireStartPos, dir / dirLength, hit, length)) {
        km::Collider* col = hit.GetCollider();
        const TargetObject* target = col ? mgr->foundTarget(round, col) : nullptr;
        const km::GameObject* obj = col ? col->GetGameObject() : nullptr;
        // A target with a controller counts whatever its tag; one without needs the matching tag
        // on the collider's own object.
        const bool counts = target && (target->targetCtrl.Get() || (obj && obj->GetTag() == kLowerTargetTag));
        if (counts) {
            r.hited = true;
            r.result_nowind = hit.point;
            r.tag = obj ? obj->GetTag() : std::string();
            r.layer = obj ? obj->GetLayer() : 0;
        }
    }
    km::Physics::SetQueriesHitTriggers(triggers);
    if (isInteractive) mgr->roundInteractiveCollision(round, true);
    return r;
}

// Meant to run every frame, since it subtracts the frame time itself. With the fallback values,
// shots come 0.15 s apart, and the third resets the counter and sets a pause of 0.5 s.
void Shooter::MachinegunTouchFire() {
    cooldownTimer -= static_cast<float>(km::Time::DeltaTime());
    if (cooldownTimer >= 0.0f) return;
    const bool interactive = targetMgr()->isInteractive(CurRound());
    ArmController* arm = armCtrl.Get();
    const int perBurst = arm ? arm->bulletsInOneShoot : 3;
    if (bulletCounter == perBurst && perBurst != 1) return;
    // Set before the scope and target checks, so a failed attempt also waits the full delay before
    // the next ray is cast.
    cooldownTimer = arm ? arm->oneBulletShootDelay : 0.15f;
    const km::GameObject* scope = m_transScopePos.Get();
    if (!scope) return;
    const glm::vec3 firePoint = scope->GetTransform().GetPosition();
    const WeaponType type = CurWeaponType();
    // The callback holds a handle instead of this, so a shot that reports after the shooter is
    // gone is dropped.
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    auto postFire = [self](std::shared_ptr<ShootData> d) {
        if (Shooter* s = self.Get()) s->PostFire(std::move(d));
    };
    // This one weapon fires without a target under the crosshair; the others must pass
    // CheckHitTarget first.
    if (CurWeaponId() == UIManager::machineGunId) {
        Fire_Machinegun(interactive, firePoint, type, std::move(postFire));
    } else {
        const km::Camera* eye = eyeCamera.Get();
        ShootResult_Raycast sr =
            CheckHitTarget(interactive, firePoint, firePoint - (eye ? eye->Position() : firePoint));
        if (!sr.hited) {
            // Leaving here skips the counter, so an interrupted burst resumes where it stopped:
            // after two of three shots, one remains.
            if (AimController* aim = aimCtrl.Get()) aim->ResetRecoilVelocity();
            PlayBowAnimation(Bow_Anim::idle);
            return;
        }
        Fire_Machinegun(interactive, std::move(sr), firePoint, type, std::move(postFire));
    }
    bulletCounter += 1;
    if (bulletCounter >= perBurst) {
        bulletCounter = 0;
        cooldownTimer = arm ? arm->shootingDelay : 0.5f;
    }
}
