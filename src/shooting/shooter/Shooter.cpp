// The shooter's states and its input gate: the touch hooks, the draw, the zoom call, the release
// and the cancel. The fire routine is in ShooterFire.cpp, the match steps the draw and the
// release call in ShooterReady.cpp.
#include "shooting/shooter/Shooter.h"

#include "battle/view/BaseShootView.h"
#include "battle/view/ShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/input/InputManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/OrvexUtils.h"
#include "shooting/aim/AimController.h"
#include "shooting/aim/AimPolygon.h"
#include "shooting/aim/FingerDetect.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/crosshair/CrosshairsMonitor.h"
#include "shooting/effects/CameraShakeEffect.h"
#include "shooting/hud/UIProgressTip.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/tuning/GamePredata.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/manager/TargetManager.h"

using Qel::Sound::SoundEnum;
using Qel::Sound::SoundManager;
using Qel::Util::DragProcessor;

namespace {

// What the interface test ignores: the miss object's tag.
constexpr const char* kMissTag = "miss";
// The tag of the interface area a release over which cancels an aim.
constexpr const char* kFinishTag = "Finish";
// The actual-combat weapon-change button.
constexpr const char* kChangeButton = "btnChange";
// Finger movement (screen units) that counts as large for the breath sound.
constexpr float kBreathMove = 8.0f;

// Brings a shotgun into Aiming, which ZoomInCamera does for the other weapons. It holds a handle
// and resolves it only after the wait, because the shooter may be destroyed in the meantime.
km::Routine DelaySetAimingRoutine(km::Handle<Shooter> self, float delay) {
    co_await km::WaitSeconds{delay};
    Shooter* s = self.Get();
    if (!s) co_return;
    // Status(Aiming) sets the sub-state to Aim_Start, so Aim_End has to follow it. In the other
    // order the aim would stay at Aim_Start and OnAiming would ignore the finger.
    s->Status(Shoot_Status::Aiming);
    s->aimStatus(Aiming_Status::Aim_End);
    const bool quietShotgun = s->mCurPlayer() && s->mCurPlayer()->weaponType() == WeaponType::Shotgun &&
                              !DragProcessor::IsActivated();
    if (!quietShotgun) SoundManager::Instance().PlaySoundfx(SoundEnum::SE_GAUGE, false);
}

}  // namespace

// ---- states ----

void Shooter::Status(Shoot_Status value) {
    const bool changed = value != _status;
    _status = value;
    // The sub-state is settled before OnStatusChanged runs, so a listener reads a matching pair.
    // Callbacks run on every call, and only the trace lines are limited to real changes. Setting
    // Aiming again during an aim therefore drops the sub-state back to Aim_Start.
    aimStatus(value == Shoot_Status::Aiming ? Aiming_Status::Aim_Start : Aiming_Status::None);
    if (changed) km::Trace::Emit("shot", "status", kShootStatusNames[static_cast<size_t>(value)]);
    if (OnStatusChanged) OnStatusChanged(value);
}

void Shooter::aimStatus(Aiming_Status value) {
    const bool changed = value != _aimStatus;
    _aimStatus = value;
    if (changed) km::Trace::Emit("shot", "aim", kAimingStatusNames[static_cast<size_t>(value)]);
    if (OnAimStatusChanged) OnAimStatusChanged(value);
}

void Shooter::weaponsDepotState(WeaponsDepotState value) {
    if (!mCurPlayer_ || !IsTargetPractice()) return;
    // Stored even without a view, in which case no button is changed. Outside target practice the
    // call has already returned and the old state stays.
    _weaponsDepotState = value;
    ShootView* view = mView.Get();
    if (km::Button* button = view ? view->weaponDepot.Get() : nullptr)
        button->interactable = value == WeaponsDepotState::Enable;
}

float Shooter::PullSpeed() const {
    // Without a player the factor is 1.6, so a default draw speed of 2 gives 3.2.
    return mDefaultDrawSpeed * (mCurPlayer_ ? mCurPlayer_->DrawBowSpeed() : 1.6f);
}

TargetManager* Shooter::targetMgr() {
    // Taken on first use. The shared pointer then keeps that manager alive for as long as it is
    // held here.
    if (!_targetMgr) _targetMgr = TargetManager::Instance();
    return _targetMgr.get();
}

bool Shooter::IsPlayMode() const {
    return mCurPlayer_ && mCurPlayer_->mode == GameMode::Play;
}

bool Shooter::IsTargetPractice() const {
    return mCurPlayer_ && mCurPlayer_->gameType == GameType::TargetPractice;
}

// Without a player this and the two queries below fall back to Riflt, weapon 0 and round 0, so
// callers need no null test of their own.
WeaponType Shooter::CurWeaponType() const {
    return mCurPlayer_ ? mCurPlayer_->weaponType() : WeaponType::Riflt;
}

int Shooter::CurWeaponId() const {
    const corvane::WeaponDefine* row = mCurPlayer_ ? mCurPlayer_->weapon() : nullptr;
    return row ? row->id : 0;
}

int Shooter::CurRound() const {
    return mCurPlayer_ ? mCurPlayer_->curRound : 0;
}

// ---- creation ----

void Shooter::Awake() {
    // Input stays off until a battle starts.
    DragProcessor::SetActivated(true);
    DragProcessor::SetWatchMode(true);
    if (const km::ImageEffect* scopeBlur = blurEffect.Get()) {
        const ArmController* arm = armCtrl.Get();
        // The blur without a scope is used when there is no arm or the arm has no scope. The whole
        // choice is skipped when blurEffect is missing, and the stored amount then keeps its
        // value.
        const km::ImageEffect* blur = arm && ArmController::hasScope() ? scopeBlur : blurEffectNoScope.Get();
        if (blur) orginalBlurEffectAmount = blur->strength;
    }
    Status(Shoot_Status::Disable);
    aimStatus(Aiming_Status::None);
    loadStatus = Shoot_Res_Status::None;
    trackDic.clear();
    if (km::ParticleSystem* fx = FxShootReady.Get()) fx->Stop();
    // The callbacks below capture this handle instead of the raw pointer, so one that fires after
    // the shooter is gone does nothing.
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    if (AimController* aim = aimCtrl.Get()) {
        aim->OnDetect = [self](float ratio, glm::vec3 touch) {
            if (Shooter* s = self.Get()) s->OnAiming(ratio, touch);
        };
    }
    preAlloc.fill({});
    if (Qel::Util::InputManager* in = input.Get()) {
        in->SetEvent(
            [self](glm::vec3 p) {
                if (Shooter* s = self.Get()) s->OnInput(p);
            },
            [self](glm::vec3 p) {
                if (Shooter* s = self.Get()) s->OnInputIng(p);
            },
            [self](glm::vec3 p) {
                Shooter* s = self.Get();
                return s ? s->OnInputEnd(p) : MoveEndStatus::None;
            });
    }
}

void Shooter::OnDestroy() {
    // The draw's pending calls and routines end with the shooter, so no later step of a draw runs
    // after it.
    corvane::Game::CancelCall(zoomInCameraCor);
    km::Routines::Stop(delaySetAimingCor);
    km::Routines::Stop(cameraZoomInCor);
    km::Routines::Stop(corSoundFx);
    startListener_.Cancel();
}

// ---- touch hooks ----

void Shooter::OnInput(glm::vec3 pos) {
    if (!VisionOk()) return;
    if (IsPlayMode()) {
        // Noted before the interface test, which may return first. The flag lasts until the
        // release and keeps a machine gun from firing when the finger slides off the button onto
        // the field.
        if (mCurPlayer_->gameType == GameType::ActualCombat && OrvexUtils::IsTouchNameedUI(kChangeButton))
            touchOnButton = true;
        if (touchOverUI()) return;
        // Closed for the length of the touch. OnInputEnd enables it again unless bullets are being
        // filled.
        weaponsDepotState(WeaponsDepotState::Disable);
    }
    PlayDrawBowAnim(pos);
}

void Shooter::OnInputIng(glm::vec3 pos) {
    if (!VisionOk()) return;
    const WeaponType type = CurWeaponType();
    const auto track = [&] {
        if (type == WeaponType::Machinegun) return;
        // The distance is measured from the previous move, not from the start of the touch: three
        // moves of 5 units stay silent, while a single one of 9 plays the sound. The flag is then
        // cleared, so further large moves add nothing.
        if (glm::distance(pos, LastDragging) > kBreathMove && shouldPlayBreathSound) {
            playSoundFx(SoundEnum::SE_READYBREATH, false);
            shouldPlayBreathSound = false;
        }
        LastDragging = pos;
    };
    if (!IsPlayMode()) {
        track();
        return;
    }
    if (touchOverUI()) return;
    if (type == WeaponType::Shotgun && _status == Shoot_Status::Aiming && !isFillingBullet && !isStopShoot)
        if (ShootView* view = mView.Get()) view->AimCancel(true);
    track();
    // A machine gun fires from the move events while the finger is held, which is why its release
    // in CancelDrawBowAnim calls no Fire.
    if (type == WeaponType::Machinegun && _status == Shoot_Status::Aiming && !isStopShoot && !touchOnButton)
        MachinegunTouchFire();
}

Shooter::MoveEndStatus Shooter::OnInputEnd(glm::vec3 pos) {
    if (!VisionOk()) return MoveEndStatus::None;
    if (!IsPlayMode()) return CancelDrawBowAnim();
    touchOnButton = false;
    if (!isFillingBullet) weaponsDepotState(WeaponsDepotState::Enable);
    const bool overUI = touchOverUI();
    MoveEndStatus result;
    // The cancel area is tested ahead of the general interface result. Otherwise a shotgun
    // released there could count as merely over the interface, which returns None and leaves the
    // aim standing.
    if (OrvexUtils::IsTouchTaggedUI(kFinishTag)) {
        UICancelAiming();
        result = MoveEndStatus::Canceling;
    } else {
        result = overUI ? MoveEndStatus::None : CancelDrawBowAnim();
    }
    if (CurWeaponType() == WeaponType::Shotgun)
        if (ShootView* view = mView.Get()) view->CancelBtnContrl(false);
    return result;
}

// Disable counts as covered, which blocks draws and moves in play mode. Shotgun and machine gun
// test the interface in every other state, while the remaining weapons stop testing it once they
// are in Aiming, so their release over a panel still fires.
bool Shooter::touchOverUI() const {
    if (_status == Shoot_Status::Disable) return true;
    const WeaponType type = CurWeaponType();
    if (type == WeaponType::Shotgun || type == WeaponType::Machinegun || _status != Shoot_Status::Aiming)
        return OrvexUtils::IsPointerOverUIObject(kMissTag);
    return false;  // an aim is never interrupted by the finger sliding over the interface
}

// ---- draw, zoom, release ----

void Shooter::PlayDrawBowAnim(glm::vec3 startPos) {
    const double now = km::Time::RealTime();
    // A refused touch does not move the stamp. With a step of 0.5 and a touch taken at 10.0 s, one
    // at 10.3 is dropped and one at 10.5 is taken.
    if (now - mLastTouchTime < mTouchStep) return;
    mLastTouchTime = now;  // taken before the bullet check
    if (!CheckBulletCount()) return;
    const WeaponType type = CurWeaponType();
    if (type == WeaponType::Machinegun) {
        PlayDrawBowAnim_Machinegun(startPos);
        return;
    }
    const bool shotgun = type == WeaponType::Shotgun;
    if (shotgun && bulletFlying) return;

    AimController* aim = aimCtrl.Get();
    if (OnTouchStart) OnTouchStart(startPos);
    if (aim) aim->BeginTouch();
    Status(Shoot_Status::Drawing);
    if (aim) aim->OnPull();
    if (!DragProcessor::IsActivated()) return;  // Drawing until the release cancels it

    // The counterpart calls with false are in CancelDrawBowAnim and UICancelAiming, where they are
    // made for target practice only.
    targetMgr()->roundCollision(CurRound(), true);
    t_DrawBowZoomIn = GamePredata::Instance().ShootingFocusDuration;
    ArmController* arm = armCtrl.Get();
    const bool alreadyAiming = arm && arm->isAiming();
    // A shotgun whose arm is still aiming needs almost no zoom time, so it gets 0.01 s instead of
    // the focus duration.
    const float zoom = shotgun && alreadyAiming ? 0.01f : t_DrawBowZoomIn;
    const float delay = shotgun ? 0.05f : (arm ? arm->ZoomInCallDelay : ArmController::kZoomInCallDelay);
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    // Scheduled rather than called, so that a release within the delay can still cancel it through
    // zoomInCameraCor. For weapons other than the shotgun this call is also what turns Drawing
    // into Aiming.
    zoomInCameraCor = corvane::Game::DelayedCall(
        [self, zoom] {
            if (Shooter* s = self.Get()) s->ZoomInCamera(zoom);
        },
        delay, this);
    bool reload = true;
    if (shotgun) {
        // The shotgun waits 0.1 s when the arm is already aiming, else 60 percent of the ready
        // animation: a length of 1.5 s gives 0.9 s, and a missing arm gives 0.
        delaySetAimingCor =
            DelaySetAiming(alreadyAiming ? 0.1f : 0.6f * (arm ? arm->GetAnimReadyLen() : 0.0f));
        const std::shared_ptr<ShootData> last = mCurPlayer_ ? mCurPlayer_->curShoot() : nullptr;
        // True before the first shot and when the last shot belongs to another round: a last shot
        // in round 0 asks for it in round 1, a second shot within round 1 does not. Other weapons
        // keep true.
        reload = !last || last->round != CurRound();
    }
    if (arm) arm->OnShootingPrepared(startPos, reload);
    CanRotation = true;
}

void Shooter::ZoomInCamera(float durShootPrepare) {
    if (CurWeaponType() != WeaponType::Shotgun) {
        Status(Shoot_Status::Aiming);
        SoundManager::Instance().PlaySoundfx(SoundEnum::SE_GAUGE, false);
    }
    // For the other weapons the Status call above has normally just set Aim_Start, so they move on
    // to Aim_ZoomIn. A shotgun that is still Drawing has the sub-state None and skips this step,
    // as its own routine goes to Aim_End directly.
    if (_aimStatus == Aiming_Status::Aim_Start) aimStatus(Aiming_Status::Aim_ZoomIn);
    cameraZoomInCor = CameraZoomIn(gunCamera.Get(), durShootPrepare);
    PlayBowAnimation(Bow_Anim::shake);
}

km::RoutineHandle Shooter::DelaySetAiming(float delay) {
    return km::Routines::Start(GetGameObject(), DelaySetAimingRoutine(GetHandleAs<Shooter>(), delay),
                               "DelaySetAiming");
}

// Ends a touch by the state it finds, and despite its name it is also the trigger: Aiming looses
// the shot, Drawing backs out to Idle, and any other state changes nothing and gives None.
Shooter::MoveEndStatus Shooter::CancelDrawBowAnim() {
    const WeaponType type = CurWeaponType();
    const bool shotgun = type == WeaponType::Shotgun;
    if (shotgun && isFillingBullet) return MoveEndStatus::None;
    if (_status == Shoot_Status::Aiming) {
        // Leaving Aiming before the shot makes a repeated release fall through to None instead of
        // firing again. A shotgun is not moved to Loosing here.
        if (!shotgun) Status(Shoot_Status::Loosing);
        // The same value OnAiming sends when the finger does not fully cover the crosshair.
        if (OnAssistant) OnAssistant(-1.0f);
        if (fDetector) fDetector->polygonDetect.Reset();
        stopSoundFx(SoundEnum::SE_READYBREATH);
        stopSoundFx(SoundEnum::SE_BINGOLINE);
        if (AimController* aim = aimCtrl.Get()) aim->EndTouch();
        if (shotgun && !isFillingBullet) weaponsDepotState(WeaponsDepotState::Enable);
        if (type != WeaponType::Machinegun) {
            if (!isStopShoot && !isFillingBullet) {
                const km::GameObject* scope = m_transScopePos.Get();
                if (!scope) {
                    km::Log::Error("Shooter: no scope point, no shot");
                } else {
                    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
                    // The scope point's current position becomes the start of the shot. PostFire
                    // takes over the finished record, provided the shooter still exists when the
                    // callback comes.
                    Fire(scope->GetTransform().GetPosition(), type, [self](std::shared_ptr<ShootData> d) {
                        if (Shooter* s = self.Get()) s->PostFire(std::move(d));
                    });
                }
                // While this is off, a new touch gets no further than Drawing in PlayDrawBowAnim,
                // with no zoom scheduled.
                DragProcessor::SetActivated(false);  // until the match re-arms it
            }
        } else {
            PlayBowAnimation(Bow_Anim::end);
        }
        return MoveEndStatus::Loosing;
    }
    if (_status == Shoot_Status::Drawing) {
        if (type == WeaponType::Riflt)
            if (ShootView* view = mView.Get())
                if (UIProgressTip* tip = view->uiProgressTip.Get()) tip->OnCancelPrepare();
        if (IsTargetPractice()) targetMgr()->roundCollision(CurRound(), false);
        Status(Shoot_Status::Idle);
        PlayerOnReady(false, false, false);
        // Both timers have to go. A zoom call left pending would put the shooter into Aiming after
        // the finger has lifted, and for a shotgun the delayed routine would do the same.
        corvane::Game::CancelCall(zoomInCameraCor);
        zoomInCameraCor = {};
        km::Routines::Stop(delaySetAimingCor);
        delaySetAimingCor = {};
        if (ArmController* arm = armCtrl.Get()) arm->OnIdle(nullptr);
        PlayBowAnimation(Bow_Anim::idle);
        return MoveEndStatus::Canceling;
    }
    return MoveEndStatus::None;
}

// Gives up an aim without calling Fire, and does nothing in any state but Aiming.
void Shooter::UICancelAiming() {
    if (_status != Shoot_Status::Aiming) return;
    PlayerOnReady(true, false, false);
    if (AimController* aim = aimCtrl.Get()) aim->EndTouch();
    if (IsTargetPractice()) targetMgr()->roundCollision(CurRound(), false);
    if (ArmController* arm = armCtrl.Get()) arm->OnRelax();
}

// ---- aim assist and the hand ----

void Shooter::OnAiming(float distanceRadio, glm::vec3 touchPoint) {
    // The assist waits for Aim_End, so it stays out of the draw and the zoom.
    if (_aimStatus != Aiming_Status::Aim_End || !fDetector) return;
    const km::GameObject* scope = m_transScopePos.Get();
    if (!scope) return;
    const FingerCover cover = fDetector->detect(scope->GetTransform(), touchPoint, distanceRadio);
    if (cover.cover != CoverCrosshair::FullyCover) {
        if (OnAssistant) OnAssistant(-1.0f);
        return;
    }
    const float radius = MagicNum::Finger_AimCenter_Distance * fDetector->CrosshairRadius();
    // Strength runs from 0.5 to 1 and is full up to half the radius. With a radius of 10, a
    // distance of 2 gives 0.8 + 0.5, clamped to 1, a distance of 8 gives 0.7, and 10 or more gives
    // 0.5.
    const float strength = km::math::Clamp01(km::math::Clamp01(1.0f - cover.distance / radius) + 0.5f);
    if (OnAssistantPos) OnAssistantPos(m_transScopePos);
    if (OnAssistant) OnAssistant(strength);
}

void Shooter::switchHand(Hand curHand) {
    // HandLike mirrors the whole shooter and resets its rotation, which would make a draw or an
    // aim jump, so a change of hand is taken in Idle only.
    if (_status != Shoot_Status::Idle) return;
    if (mCurPlayer_) mCurPlayer_->curHand = curHand;
    HandLike(curHand);
}

void Shooter::HandLike(Hand hand) {
    if (fDetector) fDetector->polygonDetect.OnHandLikeChanged(hand);
    // This default survives only outside actual combat and without an aim controller. Actual
    // combat has its own angle, and otherwise the controller's angle wins.
    glm::vec3 angle = MagicNum::ShooterInitAngle;
    if (mCurPlayer_ && mCurPlayer_->gameType == GameType::ActualCombat)
        angle = MagicNum::ShooterInitAngleSpecial;
    else if (const AimController* aim = aimCtrl.Get())
        angle = aim->shooterInitAngle;
    km::Transform& t = GetTransform();
    const bool left = hand == Hand::LeftHand;
    // The left hand is the same rig mirrored along x, so the angle is negated to match: (10, 20,
    // 0) becomes (-10, -20, 0).
    t.SetLocalScale(left ? glm::vec3(-1.0f, 1.0f, 1.0f) : glm::vec3(1.0f));
    t.SetLocalRotation(km::math::Euler(left ? -angle : angle));
}

// ---- tracked effect sounds ----

void Shooter::playSoundFx(SoundEnum se, bool loop) {
    km::Routines::Stop(corSoundFx);
    corSoundFx = {};
    // A tracked sound counts as still playing, so a second request is ignored until its length has
    // passed or stopSoundFx removes the entry.
    if (trackDic.count(se)) return;
    SoundManager& sounds = SoundManager::Instance();
    const float length = sounds.getSoundTime(static_cast<int>(se));
    // Written as a negated test so that a length that is not a number is refused along with zero
    // and negative ones.
    if (!(length > 0.0f)) return;
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    km::Tweens::DelayedCall(GetGameObject(), length, [self, se] {
        if (Shooter* s = self.Get()) s->trackDic.erase(se);
    });
    trackDic[se] = sounds.PlaySoundfx(se, loop);
}

void Shooter::stopSoundFx(SoundEnum se) {
    auto it = trackDic.find(se);
    if (it == trackDic.end()) return;
    SoundManager::Instance().Stop(it->second);
    // Removing the entry lets the next playSoundFx start this sound again at once.
    trackDic.erase(it);
}

KM_COMPONENT(Shooter, "Shooter", km::Field("eyeCamera", &Shooter::eyeCamera),
             km::Field("gunCamera", &Shooter::gunCamera), km::Field("scopeCam", &Shooter::scopeCam),
             km::Field("blurEffect", &Shooter::blurEffect),
             km::Field("blurEffectNoScope", &Shooter::blurEffectNoScope), km::Field("input", &Shooter::input),
             km::Field("aimCtrl", &Shooter::aimCtrl), km::Field("FxShootReady", &Shooter::FxShootReady),
             km::Field("camTrack", &Shooter::camTrack),
             km::Field("m_transCrosshairPos", &Shooter::m_transCrosshairPos),
             km::Field("crossHairMonitor", &Shooter::crossHairMonitor),
             km::Field("cameraShakeEffect", &Shooter::cameraShakeEffect));
