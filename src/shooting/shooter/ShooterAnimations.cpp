// The scope and shot animations: the zoom, the blur, the firing animation, the camera reset, the
// scope camera and the crosshair clips; and the choice of view that launches the projectile.
#include <algorithm>
#include <cmath>

#include "battle/view/BaseShootView.h"
#include "battle/view/PracticeShootView.h"
#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundEnum.h"
#include "services/ads/ContrastTest.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/crosshair/CrosshairsMonitor.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

using Qel::Sound::SoundEnum;

namespace {

// Seconds over which the tilt blur fades in.
constexpr double kBlurFade = 0.5;
// The scope talent's id in the talent table.
constexpr int kScopeTalent = 2;
// The tilted scope's start: degrees about its screen's forward and right axes; it is straight
// after 1 / kStraightenRate seconds.
constexpr float kTiltRoll = -1.0f;
constexpr float kTiltPitch = -5.0f;
constexpr float kStraightenRate = 2.0f;
constexpr float kIdleSpeed = 0.5f;

// The tween library's ease-out circular curve at t (not clamped).
float CircOut(float from, float to, float t) {
    // t = 0 gives from, t = 0.5 about 87% of the way, t = 1 exactly to. Past 1 the curve falls
    // back (t = 1.2 gives 98%), and past 2 the root's argument is negative, so the result is not a
    // number.
    return from + (to - from) * std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
}

// Waits out the focus delay, starts the blur, eases the target camera's field of view and the eye
// camera's field of view and depth over time seconds, then calls BowPulled. The shooter and
// cameras can be destroyed during a wait, so their handles are resolved again after it.
km::Routine ZoomRoutine(km::Handle<Shooter> self, km::Handle<km::Camera> target, float time) {
    co_await km::WaitSeconds{GamePredata::Instance().ShootingFocusDelay};
    Shooter* s = self.Get();
    if (!s) co_return;
    s->AddBlurEffect();
    km::Camera* cam = target.Get();
    if (!cam) co_return;
    km::Camera* eye = s->eyeCamera.Get();
    const std::shared_ptr<PlayerInfo> player = s->mCurPlayer();
    const corvane::WeaponDefine* row = player ? player->weapon() : nullptr;
    const bool shotgun = player && player->weaponType() == WeaponType::Shotgun;
    const float eyeStart = eye ? eye->fieldOfView : 0.0f;
    // For a shotgun or a missing weapon row, start and target are equal and the eye's field of
    // view stays put; its depth still moves.
    const float eyeTarget = shotgun || !row ? eyeStart : row->eyeCamReadyFOV;
    const GamePredata& tuning = GamePredata::Instance();
    const float gunTarget = tuning.EyeCamReadyFOV;
    const float zTarget = tuning.EyeCamReadyPosZ;
    float elapsed = 0.0f;
    while (elapsed < time) {
        elapsed += static_cast<float>(km::Time::DeltaTime());
        const float t = elapsed / time;
        const float gun = CircOut(s->original_gun_fov, gunTarget, t);
        const float eyeFov = CircOut(eyeStart, eyeTarget, t);
        const float z = CircOut(s->original_Pos.z, zTarget, t);
        // A frame longer than twice time ends up here: with time 0.1 and a frame of 0.25 s, t is
        // 2.5 and the root is taken of -1.25. Nothing has been written yet, and the end values
        // below take over.
        if (std::isnan(gun) || std::isnan(z)) break;
        cam->fieldOfView = gun;
        if (eye) {
            glm::vec3 p = eye->GetTransform().GetLocalPosition();
            p.z = z;
            eye->GetTransform().SetLocalPosition(p);
            eye->fieldOfView = eyeFov;
        }
        co_await km::NextFrame{};
        s = self.Get();
        cam = target.Get();
        eye = s ? s->eyeCamera.Get() : nullptr;
        // Ending here skips BowPulled and Aim_End. Losing just the eye camera does not end the
        // zoom.
        if (!s || !cam) co_return;
    }
    // The last step can overshoot t = 1, where the curve falls back, so the end values are written
    // exactly.
    cam->fieldOfView = gunTarget;
    if (eye) {
        eye->fieldOfView = eyeTarget;
        glm::vec3 p = eye->GetTransform().GetLocalPosition();
        p.z = zTarget;
        eye->GetTransform().SetLocalPosition(p);
    }
    s->BowPulled();
    s->aimStatus(Aiming_Status::Aim_End);
}

// Plays the release: the arm is told, a bullet is spent in a practice view of an ActualCombat
// game, and after the loose frames the clip plays and lookAtTarget launches the arrow. Holding the
// record by shared_ptr keeps it alive across the waits.
km::Routine ShootAnimRoutine(km::Handle<Shooter> self, std::shared_ptr<ShootData> data) {
    Shooter* s = self.Get();
    if (!s || !data) co_return;
    if (ArrowObject* arrow = s->mArrowObj.Get()) arrow->keepTrans();
    if (ArmController* arm = s->armCtrl.Get()) arm->OnShootGo(data, s->aimCtrl.Get());
    const std::shared_ptr<PlayerInfo> player = s->mCurPlayer();
    if (auto* practice = dynamic_cast<PracticeShootView*>(s->baseView.Get()))
        if (player && player->gameType == GameType::ActualCombat) {
            player->CostBullet();
            practice->ShowCurBullets();
        }
    const bool shotgun = data->weaponType == WeaponType::Shotgun;
    const int frames = shotgun ? MagicNum::DARTS_LOOSE_FRAME : MagicNum::BOW_LOOSE_FRAME;
    int index = 0;
    co_await km::WaitEndOfFrame{};
    ++index;
    // One wait is already counted, so the total is frames waits but at least one: with frames = 3
    // the loop adds two, with 0 or 1 none.
    while (index < frames) {
        co_await km::WaitEndOfFrame{};
        ++index;
    }
    co_await km::NextFrame{};
    s = self.Get();
    if (!s) co_return;
    // getHited is read after the waits because a record handed over part-way through FireRoutine's
    // sweep can still gain hits in the next two frames.
    s->PlayBowAnimation(shotgun && data->getHited() ? Bow_Anim::hit : Bow_Anim::shoot);
    if (ArrowObject* arrow = s->mArrowObj.Get()) arrow->restoreTrans();
    s->lookAtTarget(data);
}

}  // namespace

// The table is static and handed out by mutable reference, so all shooters share it and see the
// speeds prepareBowAnimSpeed writes. It starts without a row for Bow_Anim::stand; the map's []
// adds a default row for a key it lacks.
std::map<Bow_Anim, Shooter::BOW_ANI_META>& Shooter::BOW_ANI() {
    static km::Resettable<std::map<Bow_Anim, BOW_ANI_META>> table(
        "Shooter::BOW_ANI", km::ResetLayer::Game, [] {
            return std::map<Bow_Anim, BOW_ANI_META>{
                {Bow_Anim::idle, {"idle", 1.0f}},   {Bow_Anim::pull, {"pull", 1.0f}},
                {Bow_Anim::shoot, {"shoot", 1.0f}}, {Bow_Anim::shake, {"shake", 1.0f}},
                {Bow_Anim::intro, {"intro", 1.0f}}, {Bow_Anim::hit, {"hit", 1.0f}},
            };
        });
    return *table;
}

// A null camera becomes an empty handle, and the routine then ends after the delay and the blur.
// The returned routine is not kept here; OnReset stops the one in cameraZoomInCor, so the caller
// has to store it there.
km::RoutineHandle Shooter::CameraZoomIn(km::Camera* mCamera, float time) {
    return km::Routines::Start(
        GetGameObject(),
        ZoomRoutine(GetHandleAs<Shooter>(),
                    mCamera ? mCamera->GetHandleAs<km::Camera>() : km::Handle<km::Camera>{}, time),
        "CameraZoomIn");
}

void Shooter::AddBlurEffect() {
    if (!blurEffect.Get()) return;
    // Comes before the scope and shotgun check, so that a fade from an earlier call stops writing
    // the strength even when no new one begins.
    km::Tweens::Pause(blurEffectTween);
    const ArmController* arm = armCtrl.Get();
    if ((arm && ArmController::hasScope()) || CurWeaponType() == WeaponType::Shotgun) return;
    km::ImageEffect* tilt = blurEffectNoScope.Get();
    if (!tilt) return;
    tilt->SetEnabled(true);
    // The tween captures a handle, so a step that runs after the effect is destroyed does nothing.
    const km::Handle<km::ImageEffect> h = blurEffectNoScope;
    blurEffectTween = km::Tweens::Value(0.0f, orginalBlurEffectAmount, kBlurFade, [h](float v) {
        if (km::ImageEffect* e = h.Get()) e->strength = v;
    });
}

void Shooter::BowPulled() {
    if (_status != Shoot_Status::Aiming) return;
    shouldPlayBreathSound = true;
    if (AimController* aim = aimCtrl.Get()) aim->OnAim();
    playSoundFx(SoundEnum::SE_BINGOLINE, false);
}

km::RoutineHandle Shooter::BowShootAnim(std::shared_ptr<ShootData> data) {
    return km::Routines::Start(GetGameObject(), ShootAnimRoutine(GetHandleAs<Shooter>(), std::move(data)),
                               "BowShootAnim");
}

void Shooter::OnReset() {
    // The zoom is stopped first: left running, it would write its own field of view and depth over
    // the values restored below.
    km::Routines::Stop(cameraZoomInCor);
    cameraZoomInCor = {};
    if (km::Camera* gun = gunCamera.Get()) {
        gun->SetEnabled(true);
        gun->fieldOfView = original_gun_fov;
        gun->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (km::Camera* eye = eyeCamera.Get()) {
        eye->SetEnabled(true);
        eye->fieldOfView = original_Fov;
        eye->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
        eye->GetTransform().SetLocalPosition(original_Pos);
    }
    if (ArrowObject* arrow = mArrowObj.Get()) {
        arrow->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
        arrow->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    }
    if (km::ImageEffect* blur = blurEffect.Get()) {
        // Killed before the effects go off, so that no later step changes the strength.
        // AddBlurEffect starts no tween without blurEffect, hence the shared check.
        km::Tweens::Kill(blurEffectTween);
        blurEffectTween = {};
        blur->SetEnabled(false);
        if (km::ImageEffect* tilt = blurEffectNoScope.Get()) tilt->SetEnabled(false);
    }
}

void Shooter::ResetAvatarPose() {
    OnReset();
    if (LocalMoveCamera* cam = camTrack.Get()) cam->OnReset();
    if (AimController* aim = aimCtrl.Get()) aim->OnReset();
}

// Tilts the scope camera for kTiltedScopeWeapon and squares it for other weapons. The tilt holds
// while CanRotation is false; Update straightens it once that flag is true.
void Shooter::InitScopeCam(int weaponId) {
    km::Camera* scope = scopeCam.Get();
    if (weaponId != kTiltedScopeWeapon) {
        if (scope) scope->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
        return;
    }
    CanRotation = false;
    rotaDelta = 0.0f;
    const ArmController* arm = armCtrl.Get();
    const km::MeshRenderer* screenRenderer = arm ? arm->scopeScreen.Get() : nullptr;
    const km::GameObject* screen = screenRenderer ? screenRenderer->GetGameObject() : nullptr;
    const glm::vec3 forward = screen ? screen->GetTransform().Forward() : glm::vec3(0, 0, 1);
    const glm::vec3 right = screen ? screen->GetTransform().Right() : glm::vec3(1, 0, 0);
    // The right-hand factor acts first, so pitch comes before roll. The result is kept because
    // Update blends from it.
    startRotation = km::math::AngleAxis(kTiltRoll, forward) * km::math::AngleAxis(kTiltPitch, right);
    if (scope) scope->GetTransform().SetLocalRotation(startRotation);
}

void Shooter::Update() {
    if (!armCtrl.Get() || !CanRotation || CurWeaponId() != kTiltedScopeWeapon) return;
    km::Camera* scope = scopeCam.Get();
    if (_status == Shoot_Status::Aiming) {
        CanRotation = false;
        rotaDelta = 0.0f;
        if (scope) scope->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
        return;
    }
    // Counts seconds of straightening: at 0.25 the blend weight is 0.5, at 0.5 it is 1 and the
    // scope is straight. The sum keeps growing after that, so Slerp has to hold its end for
    // weights above 1.
    rotaDelta += static_cast<float>(km::Time::DeltaTime());
    if (scope)
        scope->GetTransform().SetLocalRotation(
            km::math::Slerp(startRotation, glm::identity<glm::quat>(), kStraightenRate * rotaDelta));
}

void Shooter::UpdateScopeCam() {
    km::Camera* scope = scopeCam.Get();
    if (!scope) return;
    const GamePredata& tuning = GamePredata::Instance();
    km::Transform& t = scope->GetTransform();
    t.SetLocalPosition(glm::vec3(tuning.CrosshairTrans.position.x, tuning.CrosshairTrans.position.y,
                                 t.GetLocalPosition().z));
    // The clamp below needs ScopeFOVMax to be the narrower angle, so a missing talent row gives
    // the strongest zoom.
    float fov = tuning.ScopeFOVMax;
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::TalentDefine* talent = tables ? tables->GetTalentByID(kScopeTalent) : nullptr;
    // A talent row without levels (maxLevel 0) would divide by zero: the talent is then skipped.
    if (talent && talent->maxLevel != 0) {
        const float level = static_cast<float>(corvane::Player::instance().GetTalentSkills(kScopeTalent));
        // Level 0 gives ScopeFOVMin and the top level ScopeFOVMax. If these were 20 and 10 with 5
        // levels, level 2 would give 20 - 10 / 5 * 2 = 16.
        fov = tuning.ScopeFOVMin -
              (tuning.ScopeFOVMin - tuning.ScopeFOVMax) / static_cast<float>(talent->maxLevel) * level;
        fov = std::min(std::max(fov, tuning.ScopeFOVMax), tuning.ScopeFOVMin);
    }
    scope->fieldOfView = fov;
}

void Shooter::PlayBowAnimation(Bow_Anim ani_name) {
    if (CurWeaponType() == WeaponType::Machinegun) {
        if (CrosshairsMonitor* monitor = crossHairMonitor.Get()) monitor->PlayAnimWithMachinegun(ani_name);
        return;
    }
    if (CrosshairObject* cross = crosshairCtrl.Get()) cross->PlayAnim(ani_name);
}

// The machine gun rests in stand, other weapons in idle. The routing mirrors PlayBowAnimation and
// has to change along with it.
void Shooter::InitCrosshairState() {
    if (CurWeaponType() == WeaponType::Machinegun) {
        if (CrosshairsMonitor* monitor = crossHairMonitor.Get())
            monitor->PlayAnimWithMachinegun(Bow_Anim::stand);
        return;
    }
    if (CrosshairObject* cross = crosshairCtrl.Get()) cross->PlayAnim(Bow_Anim::idle);
}

void Shooter::OnChangeShotGun() {
    if (CrosshairObject* cross = crosshairCtrl.Get()) cross->OnChangeShotGun();
}

// Samples PullSpeed at the moment of the call, so it has to run again after anything that changes
// that speed.
void Shooter::prepareBowAnimSpeed() {
    BOW_ANI()[Bow_Anim::idle].sp = kIdleSpeed;
    BOW_ANI()[Bow_Anim::pull].sp = PullSpeed();
}

float Shooter::GetClipLength(const km::Animator* animator, std::string_view clip) {
    if (!animator || !animator->HasController() || clip.empty()) return 0.0f;
    return animator->GetClipLength(clip);
}

void Shooter::setSpecLayer(km::GameObject* go, std::string_view layer_name) {
    if (!go) return;
    const int layer = km::Layers::NameToLayer(layer_name);
    go->SetLayer(layer);
    km::Transform& t = go->GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        setSpecLayer(t.GetChild(i)->GetGameObject(), layer_name);
}

// ---- the view and the launch ----

bool Shooter::CheckDropTarget(const ShootData& shootData) const {
    // CheckValidCollision creates the list at the shot's first physics hit, so a shot without one
    // counts as having found no target.
    if (!shootData.listResults || !_targetMgr) return true;
    for (const ShootResult& r : *shootData.listResults) {
        const TargetObject* target = _targetMgr->FindObject(shootData.round, r.id);
        const corvane::TargetController* ctrl = target ? target->targetCtrl.Get() : nullptr;
        if (target && target->isRealTarget && ctrl &&
            ctrl->promptType == corvane::TargetController::TargetPromptType::CanAttack)
            return false;
    }
    return true;
}

// Chooses between the eye view and following the projectile, then launches it. The order of the
// steps matters: reasons to follow come first, and the weapon and obstacle rules can then take
// them away.
void Shooter::lookAtTarget(std::shared_ptr<ShootData> data) {
    if (!data) return;
    const std::shared_ptr<PlayerInfo> player = mCurPlayer_;
    TargetManager* mgr = targetMgr();
    ArrowObject* arrow = mArrowObj.Get();
    const int round = CurRound();
    // Follows the last arrow (with initedArrowCnt 3, when curArrow is 2), or any arrow while
    // fastShooting is off.
    bool follow = (player && player->curArrow + 1 == player->initedArrowCnt) || !ContrastTest::fastShooting;
    const ShootResult* last = player ? player->getFinalShoot() : nullptr;
    TargetObject* target = nullptr;
    if (last) {
        target = mgr->FindObject(round, last->id);
        if (arrow) {
            arrow->final_to = target;
            arrow->targetPos = last->hitRealPos;
        }
        corvane::TableData* tables = DataManager::Instance().csvData.get();
        const corvane::ChallengeDataDefine* challenge =
            tables ? tables->GetChallengeDataByID(player->choosenFieldID) : nullptr;
        // The hit is added to curScore, which must not contain it yet: with 27 scored, a hit of 10
        // and a last condition of 35, 37 reaches it and the view follows.
        if (challenge && !challenge->Condition.empty() &&
            player->curScore + last->hitScore >= challenge->Condition.back())
            follow = true;
    }
    const WeaponType type = data->weaponType;
    if (type == WeaponType::Shotgun || type == WeaponType::Machinegun) follow = false;
    const corvane::TargetController* ctrl = target ? target->targetCtrl.Get() : nullptr;
    // An obstacle can veto the view through CameraFollow but cannot bring it about.
    if (ctrl && ctrl->TcType != corvane::TargetController::ObstacleType::None)
        follow = follow && ctrl->CameraFollow;
    // Riflt disregards follow and goes by CheckDropTarget alone; the branches below write that
    // choice back into follow.
    const bool switchView = type == WeaponType::Riflt ? CheckDropTarget(*data) : follow;
    LocalMoveCamera* cam = camTrack.Get();
    if (switchView) {
        if (km::Camera* eye = eyeCamera.Get()) eye->SetEnabled(false);
        if (km::Camera* gun = gunCamera.Get()) gun->SetEnabled(false);
        if (km::Camera* trackCam = cam ? cam->curCamera.Get() : nullptr) {
            trackCam->SetEnabled(true);
            trackCam->fieldOfView = original_Fov;
        }
        mgr->PauseRoundAnim(round);
        follow = true;
    } else if (type == WeaponType::Riflt) {
        follow = false;
    }
    km::Trace::Emit("shot", "launch", switchView ? "follow" : "eye");
    if (!arrow) {
        km::Log::Error("Shooter.lookAtTarget: no projectile on the weapon, nothing is launched");
        return;
    }
    // An arrow whose holder is inactive could not fly.
    if (km::Transform* holder = arrow->GetTransform().GetParent())
        if (!holder->GetGameObject()->IsActiveSelf()) holder->GetGameObject()->SetActive(true);
    arrow->Shoot(data, mgr, player ? player->ArrowSpeed() : 0.0f, cam);
    // follow is false for a shotgun by now, so the last argument is false for a shotgun and true
    // for every other weapon, whether or not the view switched.
    if (cam)
        cam->OnTrackEx(data, arrow->arrowHeader.Get(), mgr, arrow->final_to,
                       follow || type != WeaponType::Shotgun);
}
