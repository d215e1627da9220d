#pragma once
// ArmController: the weapon rig in the player's hands, on the rig's blank-weapon template. The
// battle loader mounts the arm and weapon models under it and wires it to the shooter.
//
// It carries the weapon's tuning (published in part to GamePredata when it is created, the rest
// read by the shooter and the battle views), plays the arm through its view (BaseArmView) or,
// for a view that leaves `testNewModel` clear, through the legacy clip player `_anim` with the
// clips "ShootingPreparation", "ShootingPreparationNoScope", "ShootingFire", "ShootingGiveup",
// "ShootingRelease", "ShootingFocus" and "Run"; shows the muzzle effects and plays the shot,
// reload and fill sounds at each shot; holds the damage, crit and accuracy each shot record
// copies; attaches gun parts by attach-node name and shows or hides the scope.
//
// Creation (Awake): the gun parts are forgotten, crit and accuracy become 0, a knife view outside
// "Bake_TropicIsland2" gets bulletSpeed 1000, the static hasScope() takes `_hasScope`, and the
// eye-camera, scope, rotation-ratio, bullet-speed, preparation-speed and focus values go into
// GamePredata. Start, once every component of the rig is awake: a view that sets testNewModel
// disables `_anim`.
//
// Muzzle effects and gun parts go through the cache and the part handling of GunFittings: the
// battle loader's two maps (weapon id -> effect object) keep the instances for the process and
// share one instance between weapons whose rigs use the same template; an entry whose object is
// gone counts as absent.
//
// Optional pieces (view, legacy clip player, effect templates, scope screen, sounds) make the
// steps that need them skip. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "shooting/arm/BaseArmView.h"
#include "shooting/shooter/ShootStates.h"

class AimController;
class PlayerInfo;
class ShootData;
class Shooter;

class ArmController : public km::Component {
public:
    static constexpr float kZoomInCallDelay = 0.75f;
    // The scene whose knife rigs keep their own bullet speed.
    static constexpr std::string_view kKnifeSpeedScene = "Bake_TropicIsland2";
    static constexpr float kFixedBulletSpeed = 1000.0f;
    static constexpr float kLegacyShotSpeed = 1.5f;
    static constexpr float kMaxCrit = 60.0f;
    static constexpr float kMinReloadSpeed = 0.5f;

    km::Handle<km::ClipPlayer> _anim;
    km::Handle<BaseArmView> armView;
    bool _hasScope = false;
    glm::vec3 crosshairPosition80{0.0f, -0.1f, 0.0f};
    glm::vec3 crosshairScale80{0.5f};
    glm::vec3 crosshairPosition50{0.0f, -0.1f, 0.0f};
    glm::vec3 crosshairRotation{0.0f, 180.0f, 0.0f};
    glm::vec3 crosshairScale50{0.5f};
    float eyeCamFOV = 34.0f;
    float eyeCamPosZ = 0.85f;
    float scopeFOVMin = 15.0f;
    float scopeFOVMax = 15.0f;
    glm::vec2 rotateSpeedRatio{0.004f, 0.004f};
    float shootIncreaseRate = 1.0f;
    // Projectile speed factor, copied into the player's at each shot.
    float bulletSpeed = 1000.0f;
    // Machine gun: pause between bursts, shots per burst, interval inside a burst (seconds).
    float shootingDelay = 0.5f;
    int bulletsInOneShoot = 3;
    float oneBulletShootDelay = 0.15f;
    float changeMagazineSpeed = 1.5f;
    float fireSpeed = 0.7f;
    glm::vec2 recoilOffset{0.2f, 1.0f};
    float recoilOffsetTime = 0.5f;
    float shootingPreparationSpeed = 1.5f;
    // Seconds from an accepted draw to the zoom call (not for a shotgun).
    float ZoomInCallDelay = kZoomInCallDelay;
    float shootingFocusDelay = 0.1f;
    float shootingFocusDuration = 0.4f;
    km::Handle<km::GameObject> partsOfGunAttach;
    bool needReload = true;
    float reloadSoundDelay = 0.4f;
    km::Handle<km::AudioSource> reloadSound;
    bool hasFillOpenSound = false;
    km::Handle<km::GameObject> gunShellOuter;
    km::TemplateRef gunShellObj;
    km::Handle<km::AudioSource> emissionSound;
    // The mounted model's "muzzleEffectPos" (set by the battle loader).
    km::Handle<km::GameObject> muzzleEffectPos;
    km::TemplateRef muzzleEffectPrefab;
    km::Handle<km::GameObject> muzzleEffect;
    km::TemplateRef muzzleBulletEffectPrefab;
    km::Handle<km::GameObject> muzzleBulletEffect;
    km::Handle<Shooter> mShooter;
    int currHitDamage = 0;
    float currCritRate = 0.0f;
    float accuracyRate = 0.0f;
    // Attached gun parts by attach-node name.
    std::map<std::string, km::Handle<km::GameObject>> mPartsOfGunDict;
    bool isShotgunFocus = false;
    km::RoutineHandle playReloadCor;
    bool _isIdle = true;
    km::Handle<km::GameObject> scopeCam;
    km::Handle<km::MeshRenderer> scopeScreen;
    km::Handle<km::GameObject> scopeCrosshair;
    km::Handle<km::SpriteRenderer> scopeMask;

    // The current rig's scope flag, shared with the shooter (true until a rig sets it).
    static bool& hasScope();
    // "ShootingPreparation" with a scope, else "ShootingPreparationNoScope".
    static const char* SHOOTING_PREPARATION_ANIM_NAME();
    // "Prefabs/" + the weapon row's srcName; empty without the row.
    static std::string GetWeaponSrc(int weaponId);

    bool IsIdle() const;
    bool isAiming() const;
    bool isFiring() const;

    // ---- commands of the shooter and the battle views ----
    void OnShootingPrepared(const glm::vec3& startPos, bool playReloadAnim);
    // armView.Ready(once: PlayReloadSound, fill-after-ready: armView.Aim).
    void AutoAim();
    void OnReday(BaseArmView::Callback onceCallback, BaseArmView::ReadyCallback onFillAfterReady);
    void OnAim();
    void OnRelax();
    void OnIdle(BaseArmView::Callback onIdleOnce);
    // armView.Reload(once: PlayReloadSound).
    void OnReload();
    // armView.Fill with an enter callback that calls onFillEnterOnce(costBullets) when it is set.
    void OnWeaponFill(int costBullets, std::function<void(int)> onFillEnterOnce,
                      BaseArmView::Callback onFillExitOnce);
    void OnExit() {}
    void OnShootGo(const std::shared_ptr<ShootData>& data, AimController* aimCtrl);
    void OnBattleReset(AimController* ctrl, Shoot_Status prevStatus, bool isCancelShoot);
    // armView.GetAnimLen("Ready"); about 0: prepareAnimDuration().
    float GetAnimReadyLen() const;
    // The preparation clip's length / shootingPreparationSpeed; 0 without _anim.
    float prepareAnimDuration() const;
    void PlayReloadAnim();
    // The arguments are not used: the reload sound after reloadSoundDelay, when wanted and on.
    void PlayReloadSound(float reloadDelay = 0.0f, float bulletDelay = 0.0f);

    // ---- set-up by the battle loader ----
    void LoadMuzzleEffect(int weaponId);
    // Fov 80: the crosshair position and scale for 80, else those for 50; rotation in both cases.
    void InitPreDataCrosshairInfo(float eyeCameraFov);
    void SetScopeVisible(bool visible);
    void InitWeaponInfo(int weaponID, const PlayerInfo* player);
    void OnPlayerMove(float ratio);
    void OnMoveOver();

    // ---- gun parts, fill sounds, the focus clip swap (no flow calls them yet) ----
    // Replaces the part under `attachNode` with "Prefabs/PartsOfGun/<partName>"; a missing
    // template logs "PartsOfGun prefab is null !!!".
    void AttachToGun(const std::string& partName, const std::string& attachNode);
    // Under the attach node, only the direct child named partName stays active.
    void DisplayGunMagzine(const std::string& partName, const std::string& attachNode);
    void SetHumanWithGun(BaseArmView* view);
    void PlayFillBulletsSound(int loopCount, float delay, float interval);
    void SwapFocusPrepareGiveupAnim();

    // ---- modifiers, each clamped ----
    void AddAttackVal(int number);
    void ReplaceAttackVal(int number);
    void AddAttackPercent(float percent);
    void ReplaceAttackPercent(float percent);
    void AddReloadSpeed(float percent);
    void ReplaceReloadSpeed(float number);
    void AddCurrentCrit(float number);
    void ReplaceCurrentCrit(float number);
    void AddCurrentAccuracy(float number);
    void ReplaceCurrentAccuracy(float number);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    km::ClipPlayer* Anim() const { return _anim.Get(); }
    bool NewModel() const;
};
