#pragma once
// Shooter: the component on the shooting rig that holds the weapon in hand. It takes the drag
// detector's touch hooks, decides whether a touch may start a shot, draws the weapon, raises it
// into aim after the arm's delay, fires on release and cancels a release that comes too early or
// over the cancel area. It owns the two state machines the other shooting parts read (`Status`
// and `aimStatus`), the three load bits that keep input closed until the crosshair, the
// projectile and the field's entrance are ready, and the shot's timers.
//
// The fire routine (Shooter.Fire) turns a release into a shot record over three frames: two aim
// rays from the scope point, then a sweep of the straight path in 50 segments (30 for a shotgun)
// that records every target of the round the path enters, nearest first, and stops at the first
// one that stops projectiles. The record becomes the match's current shot (`PlayerInfo.curShoot`).
//
// After the release the firing animation holds the projectile on the weapon for a few frames,
// then lookAtTarget chooses the view and launches it (ShooterAnimations.cpp).
//
// Trace (kind `shot`): `shot status <Shoot_Status>` and `shot aim <Aiming_Status>` from the two
// setters when the value changes (a status write prints its aim line first); `shot launch
// <follow|eye>` at the launch.
//
// Timers and routines it starts carry the shooter as owner, so a shooter destroyed with its zoom
// call pending runs nothing. The rig template (UnPack/ShootScene) supplies the scene references;
// the battle loader and the match set the rest. Main thread only.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "data/progress/PlayerParameter.h"
#include "engine/camera/Camera.h"
#include "engine/events/ListenerHandle.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "frame/input/DragProcessor.h"
#include "frame/sound/SoundEnum.h"
#include "shooting/record/EnvMaterials.h"
#include "shooting/record/WeaponType.h"
#include "shooting/shooter/ShootStates.h"

namespace Qel::Util {
class InputManager;
}
namespace km {
class Animator;
}
class AimController;
class ArmController;
class ArrowManager;
class ArrowObject;
class BaseShootView;
class CameraShakeEffect;
class CrosshairObject;
class FieldManager;
class CrosshairsMonitor;
class FingerDetect;
class LocalMoveCamera;
class PlayerInfo;
class ShootData;
class ShootView;
class TargetManager;
namespace corvane {
class TargetController;
struct FieldDataDefine;
struct WeaponDefine;
}  // namespace corvane

class Shooter : public km::Component {
public:
    using Shoot_Status = ::Shoot_Status;
    using Aiming_Status = ::Aiming_Status;
    enum class WeaponsDepotState : int32_t { Enable = 0, Disable = 1 };
    using MoveEndStatus = Qel::Util::MoveEndStatus;

    // The result of the aim rays.
    struct ShootResult_Raycast {
        // Both aim rays hit something.
        bool hited = false;
        // Where the straight ray ended: its hit point, else its far end.
        glm::vec3 result_nowind{0.0f};
        // Where the wind-bent ray ended: its hit point, else the straight ray's far end.
        glm::vec3 result_wind{0.0f};
        // Tag and layer of the collider that ended the wind-bent ray, else of the one that ended
        // the straight ray; empty and 0 when neither hit.
        std::string tag;
        int layer = 0;
    };

    // Size of the sweep's hit buffer; a segment crossing more colliders keeps the first 30 the
    // physics query reports.
    static constexpr int kHitBufferSize = 30;

    // ---- scene references (the rig template) ----
    km::Handle<km::Camera> eyeCamera;
    km::Handle<km::Camera> gunCamera;
    km::Handle<km::Camera> scopeCam;
    km::Handle<km::ImageEffect> blurEffect;
    km::Handle<km::ImageEffect> blurEffectNoScope;
    km::Handle<Qel::Util::InputManager> input;
    km::Handle<AimController> aimCtrl;
    km::Handle<km::ParticleSystem> FxShootReady;
    km::Handle<LocalMoveCamera> camTrack;
    // Parent for the crosshair object.
    km::Handle<km::GameObject> m_transCrosshairPos;
    // The machine gun's crosshair.
    km::Handle<CrosshairsMonitor> crossHairMonitor;
    // The shake the practice view starts when the player is hit (none on the rig template).
    km::Handle<CameraShakeEffect> cameraShakeEffect;

    // ---- set by the battle loader and the match ----
    km::Handle<ArmController> armCtrl;
    km::Handle<BaseShootView> baseView;
    // The target-practice view (none in other views).
    km::Handle<ShootView> mView;
    km::Handle<CrosshairObject> crosshairCtrl;
    km::Handle<ArrowObject> mArrowObj;
    // The scope point: every shot starts at its world position.
    km::Handle<km::GameObject> m_transScopePos;
    // Holders of the projectile and its fake arrows on the weapon.
    std::vector<km::Handle<km::GameObject>> arrowParentList;
    std::shared_ptr<FingerDetect> fDetector;

    // ---- tuning and state ----
    // Zoom duration taken at the last draw.
    float t_DrawBowZoomIn = 0.0f;
    // The blur strength the rig was built with (the scope blur's with a scope, else the tilt's).
    float orginalBlurEffectAmount = 0.0f;
    // Eye and gun camera fields of view, and the eye camera's local position, outside aiming.
    float original_Fov = 0.0f;
    float original_gun_fov = 0.0f;
    glm::vec3 original_Pos{0.0f};
    Shoot_Res_Status loadStatus = Shoot_Res_Status::None;
    // The touch started on the actual-combat weapon-change button.
    bool touchOnButton = false;
    // Real time of the last accepted touch start, and the least real time between two.
    double mLastTouchTime = 0.0;
    float mTouchStep = 0.5f;
    // Set by the view while firing must not happen (reload, pause) / while a clip refill runs.
    bool isStopShoot = false;
    bool isFillingBullet = false;
    // The practice view's crosshair check is on (set once its input opens; read by nothing yet).
    bool checkCrossHair = false;
    // Set by the sweep to whether the last hit it examined belonged to a target of the round.
    bool mHitMonster = true;
    // The breath sound may play at the next large finger movement.
    bool shouldPlayBreathSound = true;
    // The tilted scope may straighten.
    bool CanRotation = false;
    float mDefaultDrawSpeed = 1.0f;
    float mDefaultDrawTime = 1.2f;
    // Effect channels of the tracked effects this shooter started.
    std::map<Qel::Sound::SoundEnum, int> trackDic;
    // Touch position of the previous touch-move call.
    glm::vec3 LastDragging{0.0f};

    // ---- callbacks ----
    std::function<void(Shoot_Status)> OnStatusChanged;
    std::function<void(Aiming_Status)> OnAimStatusChanged;
    // Strength of the view's inset scope view: 0.5 to 1 while the finger covers the crosshair
    // once the zoom has ended, -1 to hide it.
    std::function<void(float)> OnAssistant;
    // Anchor of the inset scope view: the scope point, raised before each strength.
    std::function<void(km::Handle<km::GameObject>)> OnAssistantPos;
    // Raised with the touch position at every accepted draw.
    std::function<void(glm::vec3)> OnTouchStart;
    // The shotgun's aim start and idle hand-over; none set here, the practice view calls them
    // when present.
    std::function<void()> OnShotgunAim;
    std::function<void()> OnShotgunIdle;

    // ---- states ----
    Shoot_Status Status() const { return _status; }
    // Stores the value; aimStatus becomes Aim_Start for Aiming, else None; then OnStatusChanged.
    void Status(Shoot_Status value);
    Aiming_Status aimStatus() const { return _aimStatus; }
    void aimStatus(Aiming_Status value);
    WeaponsDepotState weaponsDepotState() const { return _weaponsDepotState; }
    // Ignored without a player or outside target practice; else stored, and the view's
    // weapon-switch button is interactable exactly when the value is Enable.
    void weaponsDepotState(WeaponsDepotState value);
    // A fire sweep has started and the match has not closed the shot yet (the match clears it).
    bool bulletFlying = false;
    // All three load bits are set.
    bool VisionOk() const { return Shoot_ResCls::check(loadStatus, Shoot_Res_Status::All_Done); }
    float PullSpeed() const;

    std::shared_ptr<PlayerInfo> mCurPlayer() const { return mCurPlayer_; }
    void mCurPlayer(std::shared_ptr<PlayerInfo> player) { mCurPlayer_ = std::move(player); }
    // The match's targets: TargetManager::Instance() on first use, then kept.
    TargetManager* targetMgr();

    // ---- touch hooks (registered with the rig's InputManager when the shooter is made) ----
    void OnInput(glm::vec3 pos);
    void OnInputIng(glm::vec3 pos);
    MoveEndStatus OnInputEnd(glm::vec3 pos);

    // The draw of an accepted touch (behind the 0.5 s real-time gate and the bullet check).
    void PlayDrawBowAnim(glm::vec3 startPos);
    // The release: fires while Aiming, cancels while Drawing.
    MoveEndStatus CancelDrawBowAnim();
    // Cancels an aim without a shot (the view's cancel button, a release over "Finish").
    void UICancelAiming();
    // End of the draw delay.
    void ZoomInCamera(float durShootPrepare);
    // A routine: after `delay` seconds of game time, Aiming and Aim_End (the shotgun's raise).
    km::RoutineHandle DelaySetAiming(float delay);
    // Whether the current touch counts as a touch on the interface.
    bool touchOverUI() const;
    void SetStatusIdle() { Status(Shoot_Status::Idle); }

    // ---- aim assist and the hand ----
    // The aim controller's report (the nearest target's aim ratio, the touch position), taken
    // only at Aim_End: a finger fully over the crosshair reports the strength
    // clamp01(clamp01(1 - d / (6 x the crosshair radius)) + 0.5), d the touch's world distance
    // from the scope point, after raising OnAssistantPos; any other cover reports -1.
    void OnAiming(float distanceRadio, glm::vec3 touchPoint);
    // Only while Idle: the player's hand becomes `curHand` and HandLike applies it.
    void switchHand(Hand curHand);
    // Tells the finger polygon the hand and mirrors the rig for the left hand: scale (-1, 1, 1)
    // and the negated angle, else scale 1 and the angle, the angle being (6, 0, 0) in actual
    // combat and the aim controller's starting angle otherwise.
    void HandLike(Hand hand);

    // ---- the shot ----
    // The fire routine, started by the release with the scope point, the weapon's type and
    // PostFire.
    km::RoutineHandle Fire(glm::vec3 fireStartPos, WeaponType weaponType,
                           std::function<void(std::shared_ptr<ShootData>)> postFire);
    // The two aim rays from fireStartPos along dir (see Shooter.cpp).
    ShootResult_Raycast roughlyGetTarget(const glm::vec3& fireStartPos, const glm::vec3& dir);
    // Checks one sweep segment from prev to curr, appending its new hits; true when the shot
    // stops in a target.
    bool CheckValidCollision(ShootData& sdata, const glm::vec3& curr_pos, const glm::vec3& prev_pos,
                             float time, float delta_time);
    // Starts the firing animation; for weapon type 0 also pauses the round's target animations.
    void PostFire(std::shared_ptr<ShootData> data);

    // ---- machine-gun fire (ShooterMachinegun.cpp) ----
    // A machine gun raises straight into aim at the touch and, while the finger stays down and
    // the gun is Aiming, fires by itself from the touch-move hook: bursts of the arm's
    // bulletsInOneShoot shots oneBulletShootDelay apart, then shootingDelay, and only over a
    // round target (the gun with UIManager::machineGunId fires at anything). The counter and
    // both timers count only frames with the finger down and the gun Aiming, stand still while
    // isStopShoot is set and are never reset at round changes.
    int bulletCounter = 0;
    float cooldownTimer = 0.0f;
    // The control point's raise of a machine-gun shot over a target tagged "target".
    float bezierMinY = 10.0f;
    float bezierMaxY = 8.0f;
    float bezierMinZ = 30.0f;
    float bezierMaxZ = 130.0f;
    // The fire button is held / the last crosshair check found a target; with the fire-button
    // and crosshair switches off they only change crosshair clips.
    bool btnCanFire = false;
    bool canFire = false;
    // The machine-gun draw: nothing while dragging is off; else the crosshair's pull, Aiming and
    // Aim_End, OnTouchStart, the aim controller's touch and pull, the arm's shot preparation
    // without a reload, and the scope may straighten. No zoom.
    void PlayDrawBowAnim_Machinegun(glm::vec3 startPos);
    // The ray under the crosshair (triggers ignored; 500 units for weapon type 0, else 1000),
    // with the round's penetrable colliders off meanwhile when isInteractive. A hit only on a
    // collider of a current-round target with a controller, or of one without a controller
    // whose collider is tagged "target"; otherwise all zero. result_wind is always zero.
    ShootResult_Raycast CheckHitTarget(bool isInteractive, glm::vec3 fireStartPos, glm::vec3 dir);
    // Fire routine A: the shot at a given ray result; 10 sweep segments (50 for weapon type 0),
    // the control point halfway (the 0.618 point raised by max(bezierMinY, ...) over a
    // "target" collider in a round without penetrable targets), the arm's speed, damage, crit
    // and accuracy on the record. The round's colliders are left alone.
    km::RoutineHandle Fire_Machinegun(bool isInteractive, ShootResult_Raycast sr, glm::vec3 fireStartPos,
                                      WeaponType weaponType,
                                      std::function<void(std::shared_ptr<ShootData>)> postFire);
    // Fire routine B: the aim rays with wind first (penetrable colliders off meanwhile), the
    // straight end replaced by the wind-bent one when it lies farther in z; then as routine A.
    km::RoutineHandle Fire_Machinegun(bool isInteractive, glm::vec3 fireStartPos, WeaponType weaponType,
                                      std::function<void(std::shared_ptr<ShootData>)> postFire);
    void SetStatusAimMachinegun();
    // Keeps the press; a release plays the crosshair's end, a press in target practice its pull.
    void PressFireBtn(bool press);

    // ---- binding a match and the round reset (ShooterSetPlayer.cpp) ----
    // Binds the match: keeps fm, view and player, loads the follow camera's impact effects, takes
    // the drag detector out of watch mode in Play mode, makes the finger detector, keeps the
    // cameras' fields of view, binds the aim controller's free ranges and the hand, asks the pool
    // of the weapon's arrow row for the first projectile and (target practice) loads the battle
    // loader's crosshair. In target practice an obstacle cue that is due marks the entrance as
    // done, and with the target-practice view the entrance starts: StartAnimation at once when
    // the rig is shown (LevelHelper::IsInGame), else 0.02 s later the entrance clip is frozen and
    // StartAnimation waits for the permanent event "START". Actual combat skips the entrance.
    // `done` runs when the ready step is reached (OnShootReady). The status leaves Disable only
    // through the ready step, once the three load bits are set and the entrance has ended.
    void SetPlayer(GameType gameType, std::shared_ptr<PlayerInfo> player, FieldManager* fm,
                   BaseShootView* view, std::function<void()> done);
    // The field's camera set-up (SetPos is the same step): far plane 3000 on the eye, gun and
    // follow cameras when field_name is "field", else 1300; the eye holder and the follow camera
    // at local (0, 5, 0); the eye camera's field of view the `fov` of the level row with the
    // field row's ID, 50 when that is 0 or the row is missing (one log line).
    void adjustCamera(const std::string& field_name, const corvane::FieldDataDefine* field_cfg);
    void SetPos(const std::string& field_name, const corvane::FieldDataDefine* field_cfg) {
        adjustCamera(field_name, field_cfg);
    }
    // A new projectile: the one on the weapon is let go, the projectile bit cleared (input
    // closed) and the pool asked for the next one (AddArrowToWeapon). Trace: `shot arrow new`.
    void getNewArrow();
    // Re-arms the previous projectile on the weapon: no final target, shown, effects hidden,
    // its fake arrows shown and put back, local pose zero. Trace: `shot arrow reuse`.
    void resetPreArrow();
    // Whether the previous projectile can be re-armed: a miss that did not end on the ground, a
    // wall or a target, or a hit whose final target lets projectiles through and that did not end
    // on the ground or a wall. missTag is not read.
    bool getNewOrResetArrow(bool hitted, EnvMaterials missTag, HitObjectType objType) const;
    // Aiming; SE_GAUGE plays once unless the weapon is a shotgun while dragging is off.
    void SetStatusAim();
    // The shotgun's hand-over after a refill: the arm's ready animation; 0.6 x the length of the
    // "Ready" clip its view reports (game time) after that report: SetStatusAim, dragging on, no
    // refill running, the depot Enable, then OnRoundChange. A view that never reports never ends it.
    void SetRedayState(std::function<void()> OnRoundChange);
    // The replacement weapon when the dungeon bullets run out: the first owned weapon by
    // orderNum (high to low, the list taken once) with more than 3 shots left (in a dungeon cell
    // 10 minus its used dungeon bullets, clamped to 0..10, else its bullet count); 61 (a
    // non-rifle battle) or 81 when none has; 23 or 1 without owned weapons.
    int GetTheBestWeapon();
    // The point every shot starts from.
    void SetTransScope(km::Handle<km::GameObject> scope) { m_transScopePos = std::move(scope); }
    // The point a monster aims at: the aim controller's centre plus (a draw in offsetScopeX,
    // minus a draw in offsetScopeY, 0), each uniform between the range's two ends, from the
    // engine's random source. The shooter's own position without an aim controller.
    glm::vec3 GetPlayerTargetPos() const;
    // Calls OnComplete at once.
    void MoveToNextPos(const std::function<void()>& OnComplete) {
        if (OnComplete) OnComplete();
    }
    // The ranges of GetPlayerTargetPos (x: one end, y: the other).
    glm::vec2 offsetScopeX{-0.05f, 0.05f};
    glm::vec2 offsetScopeY{0.5f, 2.0f};
    // The bound match's field environment, pool and projectile.
    FieldManager* Fm() const { return mFm; }
    std::shared_ptr<ArrowManager> arrowManager;
    km::Handle<km::GameObject> Go_Arrow;
    // The obstacle cue due before the first shot (CheckNewObstacle).
    bool isExistNewObstacle = false;
    std::string obstacleName;
    km::Handle<corvane::TargetController> promptTarget;
    // The owned weapons by orderNum, taken on the first GetTheBestWeapon.
    std::optional<std::vector<const corvane::WeaponDefine*>> mWeaponListByOrder;

    // ---- load bits (ShooterSetPlayer.cpp) ----
    // Nothing for none; else mounted under m_transCrosshairPos (placed as the tuning has it), its
    // CrosshairObject kept, the crosshair's idle state, the scope point its "cross_center"
    // descendant; then the crosshair bit. Without "cross_center": one log line and the bit stays
    // clear (input closed).
    void CrosshairLoaded(km::GameObject* crosshair);
    // The projectile (and, for holders after the first, fake arrows from the pool) on the weapon's
    // holders; then the projectile bit.
    void AddArrowToWeapon(ArrowObject* arrow);
    void JumpFieldAttendAnim(Shoot_Res_Status status);
    // Adds bits. The crosshair bit sets the crosshair's clip speeds and plays its idle state; all
    // three bind the aim controller (nothing more without it or the eye camera); the entrance bit
    // then runs the ready step (OnReady), whether or not the other two are set.
    void Set_Load_Status(Shoot_Res_Status bits);
    void Clear_Load_Status(Shoot_Res_Status bits) { loadStatus = Shoot_ResCls::clear(loadStatus, bits); }
    // The ready step: the obstacle cue when one is due, then OnShootReady.
    void OnReady();
    // `done` of SetPlayer at once; Idle after 2 s with a lottery weapon stored for the level, plus
    // 3 s on a Time level (game time), else at once; dragging while shooting only for a shotgun.
    void OnShootReady();
    // Finds the first prompt target of the level whose kind (its name up to the first "_", the
    // whole name without one) the preference store does not hold yet; stores the kind with 1.
    bool CheckNewObstacle();

    // ---- match set-up steps the draw and the release call ----
    // True outside a dungeon cell battle; in one, whether the weapon in hand has dungeon bullets
    // left (at 10 used the game pauses and the view opens its run-out panel).
    bool CheckBulletCount();
    // The reset after a shot or a cancel.
    void PlayerOnReady(bool isCancelShoot, bool isNewRound, bool needFillBullets);

    // ---- tracked effect sounds ----
    // Plays se and tracks its channel until the clip has played (nothing when it is tracked
    // already or has no length).
    void playSoundFx(Qel::Sound::SoundEnum se, bool loop);
    void stopSoundFx(Qel::Sound::SoundEnum se);

    // ---- scope and shot animations (ShooterAnimations.cpp) ----
    // A crosshair clip and its play speed.
    struct BOW_ANI_META {
        std::string n;
        float sp = 1.0f;
    };
    // The crosshair clips by state, built once for the process (reset with the game layer).
    static std::map<Bow_Anim, BOW_ANI_META>& BOW_ANI();
    // The weapon whose scope starts tilted and straightens itself.
    static constexpr int kTiltedScopeWeapon = 39;
    // The zoom: after the focus delay, eases the gun camera's field of view, the eye camera's and
    // its local z to the ready values over `time` seconds (ease-out circular, t not clamped: a
    // value that is not a number ends the easing at once), then sets them, cues the end of the
    // zoom (BowPulled) and sets Aim_End. A shotgun keeps the eye camera's field of view.
    km::RoutineHandle CameraZoomIn(km::Camera* mCamera, float time);
    // The tilt blur of a weapon without a scope (not the shotgun's), faded in over 0.5 s.
    void AddBlurEffect();
    // End of the zoom, only while Aiming: the breath sound may play again, the aim assist is told
    // and the bingo line sounds.
    void BowPulled();
    // The firing animation: keeps the projectile's pose and plays the arm's shot in the release
    // frame, waits 3 ends of frame (8 for a shotgun) and one more frame, then plays the
    // crosshair's shot, restores the projectile and launches it (lookAtTarget): the fourth frame
    // counting the release frame (the ninth for a shotgun).
    km::RoutineHandle BowShootAnim(std::shared_ptr<ShootData> data);
    // Puts the cameras, the projectile on the weapon and the blur back.
    void OnReset();
    // OnReset, then the follow camera's and the aim controller's resets.
    void ResetAvatarPose();
    void InitScopeCam(int weaponId);
    // Takes the arrow pool for `totalArrows` arrows of the kind `arrowID` (ArrowManager::getInstance),
    // keeps it in arrowManager and asks it for a projectile (AddArrowToWeapon).
    void LoadArrow(int totalArrows, int arrowID);
    // The scope camera's place under the crosshair and its field of view from the scope talent.
    void UpdateScopeCam();
    void PlayBowAnimation(Bow_Anim ani_name);
    void InitCrosshairState();
    void OnChangeShotGun();
    void prepareBowAnimSpeed();
    // Length of the first clip of the animator's controller with that name; 0 when none.
    static float GetClipLength(const km::Animator* animator, std::string_view clip);
    // Puts go and everything below it on the named layer.
    static void setSpecLayer(km::GameObject* go, std::string_view layer_name);
    km::Camera* GetEyeCamera() const { return eyeCamera.Get(); }
    void SetCrossHairSpread(int paramID) {}
    // Chooses the view (the follow camera or the eye), launches the projectile and starts the
    // follow camera's track. Trace: `shot launch <follow|eye>`.
    void lookAtTarget(std::shared_ptr<ShootData> data);
    // False when a hit of the record belongs to a real target whose controller has the prompt
    // type CanAttack, else true.
    bool CheckDropTarget(const ShootData& shootData) const;
    // The tilted scope's straightening.
    float rotaDelta = 0.0f;
    glm::quat startRotation = glm::identity<glm::quat>();
    km::TweenHandle blurEffectTween;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The sweep's hit buffer (for tests and the bench).
    const std::array<km::PhysicsHit, kHitBufferSize>& HitBuffer() const { return preAlloc; }

private:
    bool IsPlayMode() const;
    bool IsTargetPractice() const;
    WeaponType CurWeaponType() const;
    int CurWeaponId() const;
    int CurRound() const;
    // One touch-move frame of a held machine gun.
    void MachinegunTouchFire();

    Shoot_Status _status = Shoot_Status::Disable;
    Aiming_Status _aimStatus = Aiming_Status::None;
    WeaponsDepotState _weaponsDepotState = WeaponsDepotState::Enable;
    std::shared_ptr<PlayerInfo> mCurPlayer_;
    std::shared_ptr<TargetManager> _targetMgr;
    // The pending zoom call, the running delayed raise, the running zoom, a delayed sound.
    km::RoutineHandle zoomInCameraCor;
    km::RoutineHandle delaySetAimingCor;
    km::RoutineHandle cameraZoomInCor;
    km::RoutineHandle corSoundFx;
    // The wait for "START" of SetPlayer, its delayed freeze of the entrance, and its entrance step.
    km::Subscription startListener_;
    km::RoutineHandle s_delayedCall;
    void StartAnimation();
    std::function<void()> OnAttendAnimEnd;
    // The delayed Idle of the ready step and the refill hand-over.
    km::RoutineHandle readyCall_;
    km::RoutineHandle redayCall_;
    // The match's field environment (the view owns it).
    FieldManager* mFm = nullptr;
    std::array<km::PhysicsHit, kHitBufferSize> preAlloc{};
    // The order in which the current segment's hits are examined (indices into preAlloc).
    std::array<int, kHitBufferSize> hitOrder_{};
};
