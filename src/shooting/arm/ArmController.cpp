/*
 * Drives the weapon held by the shooter: arm animation, sounds, muzzle effects, scope, attached
 * parts and the combat figures that bonuses change. Readying and firing take one of two routes:
 * through the arm view when it is flagged testNewModel, otherwise through named clips on the
 * ClipPlayer. OnShootingPrepared clears _isIdle and OnBattleReset sets it again, which lets Update
 * fall back to a resting clip between draws. Awake publishes the weapon's tuning to the shared
 * GamePredata, so the controller that woke last decides those values. Callbacks that need the
 * controller later hold a handle and look it up again when they run.
 */
#include "shooting/arm/ArmController.h"

#include <cmath>
#include <utility>

#include "battle/view/ShootView.h"
#include "data/TableDefines.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/events/Messenger.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "services/ads/ContrastTest.h"
#include "shooting/aim/AimController.h"
#include "shooting/aim/InfraredRayContrl.h"
#include "shooting/arm/views/KnifeArmView.h"
#include "shooting/effects/GunFittings.h"
#include "shooting/effects/GunShellController.h"
#include "shooting/hud/UIProgressTip.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"

// One flag shared by every controller, true until an Awake overwrites it with that weapon's own
// setting. The preparation clip's name depends on it, so it follows the controller that woke last.
bool& ArmController::hasScope() {
    static km::Resettable<bool> flag("ArmController::hasScope", km::ResetLayer::Game,
                                     km::Resettable<bool>::Make([] { return true; }));
    return *flag;
}

const char* ArmController::SHOOTING_PREPARATION_ANIM_NAME() {
    return hasScope() ? "ShootingPreparation" : "ShootingPreparationNoScope";
}

// Gives an empty string when the tables are not loaded or the weapon has no row, so callers must
// check before loading.
std::string ArmController::GetWeaponSrc(int weaponId) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(weaponId) : nullptr;
    return row ? "Prefabs/" + row->srcName : std::string();
}

// A missing view counts as the old model, so callers then take the clip route. A true result also
// proves the view exists, which is why OnShootingPrepared and OnShootGo use armView without
// another check.
bool ArmController::NewModel() const {
    const BaseArmView* view = armView.Get();
    return view && view->testNewModel;
}

bool ArmController::IsIdle() const {
    const BaseArmView* view = armView.Get();
    return view && view->isIdle();
}

bool ArmController::isAiming() const {
    const BaseArmView* view = armView.Get();
    return view && view->isAiming();
}

bool ArmController::isFiring() const {
    const BaseArmView* view = armView.Get();
    return view && view->isFiring();
}

void ArmController::Awake() {
    mPartsOfGunDict.clear();
    currCritRate = 0.0f;
    accuracyRate = 0.0f;
    const km::Scene* scene = km::SceneManager::GetActiveScene();
    // A knife gets the fixed bullet speed in every scene but the knife speed one; having no active
    // scene counts as another scene. This has to come before bulletSpeed is copied to the tuning
    // below.
    if ((!scene || scene->GetName() != kKnifeSpeedScene) && dynamic_cast<KnifeArmView*>(armView.Get()))
        bulletSpeed = kFixedBulletSpeed;
    hasScope() = _hasScope;
    GamePredata& tuning = GamePredata::Instance();
    tuning.EyeCamReadyFOV = eyeCamFOV;
    tuning.EyeCamReadyPosZ = eyeCamPosZ;
    tuning.ScopeFOVMax = scopeFOVMax;
    tuning.ScopeFOVMin = scopeFOVMin;
    tuning.HumanRotRatio = rotateSpeedRatio;
    // The fast shooting switch overrides the weapon's own speed in the shared tuning, while
    // bulletSpeed itself keeps its value.
    tuning.BulletFlyRatio = ContrastTest::fastShooting ? kFixedBulletSpeed : bulletSpeed;
    tuning.ShootingPreparationSpeed = shootingPreparationSpeed;
    tuning.ShootingFocusDelay = shootingFocusDelay;
    tuning.ShootingFocusDuration = shootingFocusDuration;
}

void ArmController::Start() {
    // The view wakes after the controller (it sits on a child), so its flag is read here.
    if (NewModel() && Anim()) Anim()->SetEnabled(false);
}

void ArmController::Update() {
    km::ClipPlayer* anim = Anim();
    // Fallback for when a clip has run out with no draw on. The _isIdle test keeps a finished
    // preparation clip from being replaced while the player is still drawing, and the enabled test
    // skips players switched off by Start or OnMoveOver.
    if (anim && anim->IsEnabled() && !anim->IsPlaying() && _isIdle) anim->Play("ShootingGiveup");
}

void ArmController::OnShootingPrepared(const glm::vec3&, bool playReloadAnim) {
    // Hides the tracer left from the previous shot before the new draw begins.
    if (km::GameObject* tracer = muzzleBulletEffect.Get()) tracer->SetActive(false);
    _isIdle = false;
    if (NewModel()) {
        // On this route the view decides when the reload sound plays, and playReloadAnim has no
        // effect.
        armView->Ready(
            [self = GetHandleAs<ArmController>()] {
                if (ArmController* a = self.Get()) a->PlayReloadSound();
            },
            nullptr);
        return;
    }
    if (km::ClipPlayer* anim = Anim()) {
        const char* clip = SHOOTING_PREPARATION_ANIM_NAME();
        OrvexAnimUtility::SetSpeed(anim, clip, shootingPreparationSpeed);
        OrvexAnimUtility::SafePlay(anim, clip);
        Shooter* shooter = mShooter.Get();
        ShootView* view = shooter ? shooter->mView.Get() : nullptr;
        const std::shared_ptr<PlayerInfo> player = shooter ? shooter->mCurPlayer() : nullptr;
        UIProgressTip* tip = view ? view->uiProgressTip.Get() : nullptr;
        // The tip gets the clip's real running time, its length divided by the playing speed: a
        // 1.2 second clip at speed 1.5 takes 0.8 seconds.
        if (tip && player && player->weaponType() == WeaponType::Riflt)
            tip->OnPrepareShoot(anim->GetStateLength(clip) / shootingPreparationSpeed);
    }
    if (playReloadAnim) {
        PlayReloadAnim();
        PlayReloadSound();
    }
}

// Chains two steps: the view is readied first, and its second callback starts the aim. That
// callback looks up both the controller and its current view again, since either may be gone or
// replaced by then.
void ArmController::AutoAim() {
    BaseArmView* view = armView.Get();
    if (!view) return;
    const km::Handle<ArmController> self = GetHandleAs<ArmController>();
    view->Ready(
        [self] {
            if (ArmController* a = self.Get()) a->PlayReloadSound();
        },
        [self](km::Animator*, const std::string&) {
            ArmController* a = self.Get();
            if (BaseArmView* v = a ? a->armView.Get() : nullptr) v->Aim();
        });
}

void ArmController::OnReday(BaseArmView::Callback onceCallback, BaseArmView::ReadyCallback onFillAfterReady) {
    if (BaseArmView* view = armView.Get()) view->Ready(std::move(onceCallback), std::move(onFillAfterReady));
}

void ArmController::OnAim() {
    if (BaseArmView* view = armView.Get()) view->Aim();
}

void ArmController::OnRelax() {
    if (BaseArmView* view = armView.Get()) view->Relax();
}

void ArmController::OnIdle(BaseArmView::Callback onIdleOnce) {
    if (BaseArmView* view = armView.Get()) view->Idle(std::move(onIdleOnce));
}

void ArmController::OnReload() {
    BaseArmView* view = armView.Get();
    if (!view) return;
    view->Reload([self = GetHandleAs<ArmController>()] {
        if (ArmController* a = self.Get()) a->PlayReloadSound();
    });
}

void ArmController::OnWeaponFill(int costBullets, std::function<void(int)> onFillEnterOnce,
                                 BaseArmView::Callback onFillExitOnce) {
    BaseArmView* view = armView.Get();
    if (!view) return;
    BaseArmView::Callback enter;
    // Binds the bullet count so that the view can call back without arguments. An empty function
    // is left unwrapped, because a wrapper would look callable and then throw when it ran.
    if (onFillEnterOnce) enter = [costBullets, cb = std::move(onFillEnterOnce)] { cb(costBullets); };
    view->Fill(costBullets, std::move(enter), std::move(onFillExitOnce));
}

void ArmController::OnShootGo(const std::shared_ptr<ShootData>& data, AimController* aimCtrl) {
    if (!data) return;
    const km::GameObject* pos = muzzleEffectPos.Get();
    if (km::GameObject* flash = muzzleEffect.Get())
        gunfittings::PlaceEffect(*flash, pos, &data->fireDirectDestPos);
    // The flash is given the shot's destination for every weapon, the tracer just for shotguns;
    // other weapons pass null.
    if (km::GameObject* tracer = muzzleBulletEffect.Get())
        gunfittings::PlaceEffect(
            *tracer, pos, data->weaponType == WeaponType::Shotgun ? &data->fireDirectDestPos : nullptr);
    if (SoundController::IsSoundOn())
        if (km::AudioSource* shot = emissionSound.Get()) shot->Play();
    if (NewModel()) {
        armView->Fire();
        // Shell ejection, recoil and the fire animation message belong to machine guns on the view
        // route; the clip route below has none of them. Recoil is skipped when no aim controller
        // is passed.
        if (data->weaponType == WeaponType::Machinegun) {
            GunShellController::SpawnFromWeapon(gunShellOuter.Get(), gunShellObj, true);
            if (aimCtrl) aimCtrl->ShootWithRecoil();
            km::Messenger::Broadcast("CHECK_FIRE_ANIM");
        }
        return;
    }
    km::ClipPlayer* anim = Anim();
    if (!anim) return;
    OrvexAnimUtility::SetSpeed(anim, "ShootingFire", kLegacyShotSpeed);
    OrvexAnimUtility::SafePlay(anim, "ShootingFire");
    if (data->weaponType != WeaponType::Shotgun) return;
    // Drops a reload still waiting from an earlier shot, so quick shots leave a single reload
    // pending.
    corvane::Game::CancelCall(playReloadCor);
    // The shotgun reloads after its fire clip, with the state's length as the delay. The handle
    // makes the call do nothing if the controller has been destroyed meanwhile.
    playReloadCor = corvane::Game::DelayedCall(
        [self = GetHandleAs<ArmController>()] {
            if (ArmController* a = self.Get()) {
                a->PlayReloadAnim();
                a->PlayReloadSound();
            }
        },
        anim->GetStateLength("ShootingFire"), this);
}

void ArmController::OnBattleReset(AimController*, Shoot_Status prevStatus, bool isCancelShoot) {
    km::Log::Info("OnShootingGiveUp Successfully");
    if (km::ClipPlayer* anim = Anim()) {
        // Needs the status from before the reset. ShootingRelease plays on a cancel, and also when
        // fast shooting is on and the shooter had reached Aiming or Loosing; everything else ends
        // with ShootingGiveup.
        const bool aimed = prevStatus == Shoot_Status::Aiming || prevStatus == Shoot_Status::Loosing;
        if (isCancelShoot || (aimed && ContrastTest::fastShooting)) {
            OrvexAnimUtility::SetSpeed(anim, "ShootingRelease", kLegacyShotSpeed);
            OrvexAnimUtility::SafePlay(anim, "ShootingRelease");
        } else {
            OrvexAnimUtility::SafePlay(anim, "ShootingGiveup");
        }
    }
    // From here on Update may restart the resting clip once the current one ends.
    _isIdle = true;
    if (BaseArmView* view = armView.Get()) view->PlayIdleAnim();
    if (SoundController* sounds = SoundController::instance()) {
        // Silences the sounds of the draw first, so that they do not run on over the closing one.
        sounds->Stop("clip_sidefront");
        sounds->Stop("casing_45mm");
        sounds->Play("clip_sideback");
    }
}

float ArmController::GetAnimReadyLen() const {
    const BaseArmView* view = armView.Get();
    const float len = view ? view->GetAnimLen("Ready") : 0.0f;
    // A length of about zero means the view has no usable Ready clip, or that there is no view;
    // the preparation clip's running time then stands in.
    return std::abs(len) < 1e-6f ? prepareAnimDuration() : len;
}

float ArmController::prepareAnimDuration() const {
    const km::ClipPlayer* anim = Anim();
    if (!anim) return 0.0f;
    // Seconds as played, not as authored: a 2 second clip at speed 2 gives 1. Without a ClipPlayer
    // the result above is 0.
    return anim->GetStateLength(SHOOTING_PREPARATION_ANIM_NAME()) / shootingPreparationSpeed;
}

void ArmController::PlayReloadAnim() {
    if (BaseArmView* view = armView.Get()) view->PlayReloadAnim(shootingPreparationSpeed);
}

void ArmController::PlayReloadSound(float, float) {
    km::AudioSource* sound = reloadSound.Get();
    // The needReload test sits here so that callers can ask for the sound on every draw; weapons
    // that do not reload stay silent.
    if (needReload && sound && SoundController::IsSoundOn()) sound->PlayDelayed(reloadSoundDelay);
}

void ArmController::LoadMuzzleEffect(int weaponId) {
    gunfittings::LoadMuzzleEffects(weaponId, muzzleEffectPrefab, muzzleEffect, muzzleBulletEffectPrefab,
                                   muzzleBulletEffect);
}

void ArmController::InitPreDataCrosshairInfo(float eyeCameraFov) {
    TransformCross& c = GamePredata::Instance().CrosshairTrans;
    // An exact comparison: a field of view of 80 picks the first set, and any other value, even
    // 79.9, picks the 50 set. Both share one rotation.
    const bool wide = eyeCameraFov == 80.0f;
    c.position = wide ? crosshairPosition80 : crosshairPosition50;
    c.scale = wide ? crosshairScale80 : crosshairScale50;
    c.rotation = crosshairRotation;
}

void ArmController::SetScopeVisible(bool visible) {
    if (km::GameObject* cam = scopeCam.Get()) cam->SetActive(visible);
    km::MeshRenderer* screen = scopeScreen.Get();
    // A weapon without a scope screen stops here, so its mask and crosshair keep their state
    // although the camera was already switched.
    if (!screen) return;
    screen->SetEnabled(visible);
    if (km::SpriteRenderer* mask = scopeMask.Get()) mask->SetEnabled(visible);
    if (km::GameObject* cross = scopeCrosshair.Get()) cross->SetActive(visible);
}

// Overwrites damage and shoot rate with the table's figures, so bonuses have to be applied after
// it; an earlier AddAttackVal would be lost. Without a row, the present values stay.
void ArmController::InitWeaponInfo(int weaponID, const PlayerInfo*) {
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(weaponID) : nullptr;
    if (!row) return;
    if (BaseArmView* view = armView.Get()) view->SetFillWeaponSpeed(row->reload);
    shootIncreaseRate = row->speed;
    currHitDamage = row->attack;
}

void ArmController::OnPlayerMove(float ratio) {
    km::ClipPlayer* anim = Anim();
    if (!anim) return;
    // The player may have been switched off by Start or by the previous OnMoveOver, so it is
    // enabled before the clip is played.
    anim->SetEnabled(true);
    OrvexAnimUtility::SetSpeed(anim, "Run", ratio);
    OrvexAnimUtility::SafePlay(anim, "Run");
}

void ArmController::OnMoveOver() {
    km::ClipPlayer* anim = Anim();
    if (!anim) return;
    if (anim->IsPlaying("Run")) anim->Stop("Run");
    // Leaves the player disabled, which also stops Update's fallback until something enables it
    // again.
    anim->SetEnabled(false);
}

void ArmController::AttachToGun(const std::string& partName, const std::string& attachNode) {
    km::GameObject* part =
        gunfittings::AttachPart(partsOfGunAttach.Get(), mPartsOfGunDict, partName, attachNode);
    InfraredRayContrl* ir = part ? part->GetComponent<InfraredRayContrl>() : nullptr;
    if (!ir) return;
    Shooter* shooter = mShooter.Get();
    const std::shared_ptr<PlayerInfo> player = shooter ? shooter->mCurPlayer() : nullptr;
    const corvane::WeaponDefine* weapon = player ? player->weapon() : nullptr;
    // Parts without a laser sight have returned by now. With no shooter, player or weapon the id
    // falls back to 0.
    ir->SetIRLaunchPoint(weapon ? weapon->id : 0, partName);
}

void ArmController::DisplayGunMagzine(const std::string& partName, const std::string& attachNode) {
    gunfittings::DisplayPart(partsOfGunAttach.Get(), partName, attachNode);
}

void ArmController::SetHumanWithGun(BaseArmView* view) {
    if (!view) return;
    km::Transform& t = view->GetGameObject()->GetTransform();
    // Position, rotation and scale are all reset after the parent changes, so the view sits
    // exactly on the controller whatever transform it had before.
    t.SetParent(&GetGameObject()->GetTransform(), false);
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::identity<glm::quat>());
    t.SetLocalScale(glm::vec3(1.0f));
    // From now on the forwarding methods and state queries act on this view.
    armView = view->GetHandleAs<BaseArmView>();
}

void ArmController::PlayFillBulletsSound(int loopCount, float delay, float interval) {
    SoundController* sounds = SoundController::instance();
    if (!sounds) return;
    if (hasFillOpenSound) {
        sounds->Play("gun_S686_open");
        // The close sound is timed one interval after the last insert. With 2 bullets, delay 0.3
        // and interval 0.5, the inserts come at 0.3 and 0.8 and the close at 1.3.
        sounds->Play("gun_S686_close", static_cast<float>(loopCount) * interval + delay);
    }
    for (int i = 0; i < loopCount; ++i)
        corvane::Game::DelayedCall(
            [] {
                // Looks the sound controller up again when the delay ends, as the one found above
                // may no longer exist.
                if (SoundController* s = SoundController::instance()) s->Play("wep_insert_bul");
            },
            static_cast<float>(i) * interval + delay, this);
}

// Toggles shotgun focus by exchanging clips between state names, so the rest of the class keeps
// playing the same names. A second call undoes the first, provided hasScope has not changed in
// between, since the preparation clip's name depends on it. The flag flips even when there is no
// ClipPlayer.
void ArmController::SwapFocusPrepareGiveupAnim() {
    const bool wasFocus = isShotgunFocus;
    isShotgunFocus = !isShotgunFocus;
    // Leaving focus drops a reload that a focus shot may still have pending.
    if (wasFocus) corvane::Game::CancelCall(playReloadCor);
    km::ClipPlayer* anim = Anim();
    if (!anim) return;
    const std::string prepare = SHOOTING_PREPARATION_ANIM_NAME();
    const std::string backup = prepare + "_backup";
    const km::AnimationState* focus = anim->GetState("ShootingFocus");
    const km::ClipRef focusClip = focus ? focus->Clip() : nullptr;
    // The backup states start out with the focus clip, so the first swap puts it under the
    // preparation and release names and saves the originals in the backups. They are seeded just
    // once: doing it again on the second call would overwrite the saved originals.
    if (!anim->HasState(backup)) anim->AddClip(focusClip, backup);
    if (!anim->HasState("ShootingRelease_backup")) anim->AddClip(focusClip, "ShootingRelease_backup");
    const auto swap = [anim](const std::string& a, const std::string& b) {
        km::AnimationState* sa = anim->GetState(a);
        km::AnimationState* sb = anim->GetState(b);
        if (!sa || !sb) return;
        // Holds the first clip before its state is overwritten; without this copy both names would
        // end up with the second clip. If either state is missing, the pair stays as it is.
        const km::ClipRef ca = sa->Clip();
        anim->AddClip(sb->Clip(), a);
        anim->AddClip(ca, b);
    };
    swap(prepare, backup);
    swap("ShootingRelease", "ShootingRelease_backup");
    // Comes last because the seeding above needs the clip that ShootingFocus held on entry.
    swap("ShootingGiveup", "ShootingFocus");
}

void ArmController::AddAttackVal(int number) {
    // Damage stops at zero: 30 with -50 added gives 0, not -20.
    currHitDamage = std::max(0, currHitDamage + number);
}

void ArmController::ReplaceAttackVal(int number) {
    currHitDamage = std::max(0, number);
}

// Takes the percentage of the current damage, so repeated bonuses compound: 100 raised by 10 twice
// gives 110, then 121. Fractions round up: 25 with 10 percent adds 3, and with -10 percent loses
// 2.
void ArmController::AddAttackPercent(float percent) {
    AddAttackVal(static_cast<int>(std::ceil(static_cast<float>(currHitDamage) * percent * 0.01f)));
}

void ArmController::ReplaceAttackPercent(float percent) {
    // Also relative to the current damage: 25 at 50 percent is 12.5, which becomes 13.
    ReplaceAttackVal(static_cast<int>(std::ceil(static_cast<float>(currHitDamage) * percent * 0.01f)));
}

// A positive percentage lowers the stored value: 2 with 25 percent becomes 1.5. The floor keeps
// repeated bonuses from bringing it down to nothing.
void ArmController::AddReloadSpeed(float percent) {
    changeMagazineSpeed =
        std::max(kMinReloadSpeed, changeMagazineSpeed - changeMagazineSpeed * percent * 0.01f);
}

void ArmController::ReplaceReloadSpeed(float number) {
    changeMagazineSpeed = std::max(kMinReloadSpeed, number);
}

void ArmController::AddCurrentCrit(float number) {
    // Zero and negative amounts are ignored, so this cannot lower the rate; the clamp still runs
    // and caps a rate already above kMaxCrit.
    if (number > 0) currCritRate += number;
    currCritRate = std::clamp(currCritRate, 0.0f, kMaxCrit);
}

void ArmController::ReplaceCurrentCrit(float number) {
    // Zero or less keeps the old rate, so a crit bonus cannot be cleared through this method.
    if (number > 0) currCritRate = number;
    currCritRate = std::clamp(currCritRate, 0.0f, kMaxCrit);
}

void ArmController::AddCurrentAccuracy(float number) {
    if (number > 0) accuracyRate += number;
    // Unlike the crit rate, accuracy has a lower bound here but no upper one.
    accuracyRate = std::max(0.0f, accuracyRate);
}

void ArmController::ReplaceCurrentAccuracy(float number) {
    if (number > 0) accuracyRate = number;
    accuracyRate = std::max(0.0f, accuracyRate);
}

// Binds field names to members for the component registry. Running values such as currHitDamage
// are left out, as InitWeaponInfo fills them, and so are muzzleEffect and muzzleBulletEffect,
// which LoadMuzzleEffect handles from the two registered prefabs.
KM_COMPONENT(ArmController, "ArmController", km::Field("_anim", &ArmController::_anim),
             km::Field("armView", &ArmController::armView), km::Field("_hasScope", &ArmController::_hasScope),
             km::Field("crosshairPosition80", &ArmController::crosshairPosition80),
             km::Field("crosshairScale80", &ArmController::crosshairScale80),
             km::Field("crosshairPosition50", &ArmController::crosshairPosition50),
             km::Field("crosshairRotation", &ArmController::crosshairRotation),
             km::Field("crosshairScale50", &ArmController::crosshairScale50),
             km::Field("eyeCamFOV", &ArmController::eyeCamFOV),
             km::Field("eyeCamPosZ", &ArmController::eyeCamPosZ),
             km::Field("scopeFOVMin", &ArmController::scopeFOVMin),
             km::Field("scopeFOVMax", &ArmController::scopeFOVMax),
             km::Field("rotateSpeedRatio", &ArmController::rotateSpeedRatio),
             km::Field("shootIncreaseRate", &ArmController::shootIncreaseRate),
             km::Field("bulletSpeed", &ArmController::bulletSpeed),
             km::Field("shootingDelay", &ArmController::shootingDelay),
             km::Field("bulletsInOneShoot", &ArmController::bulletsInOneShoot),
             km::Field("oneBulletShootDelay", &ArmController::oneBulletShootDelay),
             km::Field("changeMagazineSpeed", &ArmController::changeMagazineSpeed),
             km::Field("fireSpeed", &ArmController::fireSpeed),
             km::Field("recoilOffset", &ArmController::recoilOffset),
             km::Field("recoilOffsetTime", &ArmController::recoilOffsetTime),
             km::Field("shootingPreparationSpeed", &ArmController::shootingPreparationSpeed),
             km::Field("ZoomInCallDelay", &ArmController::ZoomInCallDelay),
             km::Field("shootingFocusDelay", &ArmController::shootingFocusDelay),
             km::Field("shootingFocusDuration", &ArmController::shootingFocusDuration),
             km::Field("partsOfGunAttach", &ArmController::partsOfGunAttach),
             km::Field("needReload", &ArmController::needReload),
             km::Field("reloadSoundDelay", &ArmController::reloadSoundDelay),
             km::Field("reloadSound", &ArmController::reloadSound),
             km::Field("hasFillOpenSound", &ArmController::hasFillOpenSound),
             km::Field("gunShellOuter", &ArmController::gunShellOuter),
             km::Field("gunShellObj", &ArmController::gunShellObj),
             km::Field("emissionSound", &ArmController::emissionSound),
             km::Field("muzzleEffectPos", &ArmController::muzzleEffectPos),
             km::Field("muzzleEffectPrefab", &ArmController::muzzleEffectPrefab),
             km::Field("muzzleBulletEffectPrefab", &ArmController::muzzleBulletEffectPrefab),
             km::Field("scopeScreen", &ArmController::scopeScreen),
             km::Field("scopeCrosshair", &ArmController::scopeCrosshair),
             km::Field("scopeMask", &ArmController::scopeMask));
