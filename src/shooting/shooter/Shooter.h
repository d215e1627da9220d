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
class ArrowObject;
class BaseShootView;
class CrosshairObject;
class FieldManager;
class CrosshairsMonitor;
class FingerDetect;
class LocalMoveCamera;
class PlayerInfo;
class ShootData;
class ShootView;
class TargetManager;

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

    // ---- binding a match (a stand-in until the shooter's match set-up) ----
    // Binds the match (player, view) and starts the entrance: at once when the player's rig is
    // shown in the field (LevelHelper::IsInGame), else on the permanent event "START" (the
    // listener goes once it has fired, or with the shooter). The entrance swaps in the weapon in
    // use of the level's fitted weapon type and plays the field's entrance clip; when it ends,
    // the shooter is Idle with its three load bits set and `done` runs.
    void SetPlayer(GameType gameType, std::shared_ptr<PlayerInfo> player, FieldManager* fm,
                   BaseShootView* view, std::function<void()> done);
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
    // Takes the arrow pool for `totalArrows` arrows of the kind `arrowID` (ArrowManager::getInstance).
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
    // The wait for "START" of SetPlayer, and its entrance step.
    km::Subscription startListener_;
    void StartAnimation();
    std::function<void()> OnAttendAnimEnd;
    // The match's field environment (the view owns it).
    FieldManager* mFm = nullptr;
    std::array<km::PhysicsHit, kHitBufferSize> preAlloc{};
    // The order in which the current segment's hits are examined (indices into preAlloc).
    std::array<int, kHitBufferSize> hitOrder_{};
};
