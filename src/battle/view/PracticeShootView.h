#pragma once
// PracticeShootView: the view of an actual-combat match (game type 1), on the practice HUD
// ("UnPack/Dungeon/PracticeShootRoot"). The player stands in a room with a machine gun, reloads
// by hand, loses hit points to the monsters' hits, may relive once a run of the app for a
// rewarded advert, pauses through its own pause panel at time scale 0 and moves on through the
// room's boss door; the match ends when every room is finished or the player dies. The battle
// loader builds no battle for game type 1, so nothing in the game starts this view; the shooter
// and the targets test for it in their actual-combat branches.
//
// Steps, in the mediator's slot order:
//   StartLoad   the challenge row, a field manager, the match's targets, "TargetGroup", then
//               LoadScene("BG/" + the shape's lower-case name), loadUI, the level-entry guard open.
//   LoadScene   binds the shooter (HUD crosshair, camera, follow track), loads the field and the
//               targets, queues Shooter::SetPlayer, runs the mediator's scene-done step, locks the
//               input with the footsteps looping, shows the round and, through the clear fade,
//               raises the arm: 0.6 s later (timer host) the input opens.
//   Fire cycle  "CHECK_FIRE_ANIM" (each machine-gun shot) holds shooting for mFireAnimLength of
//               game time, then the shot's end re-arms, refills an empty magazine or reloads.
//   Hit points  "HIT_PLAYER" (damage, isZombie); at 0 the relive panel (time scale 0) or the end.
//   Rooms       every frame: the round-change timer and, once the award room ended
//               ("End_AwardRoom"), the match end or the boss-door room change.
//   Pause       OnClickPause toggles the pause panel; time scale 0 once its fade-in has played.
//
// The five messenger handlers are added when the view first runs and removed when it goes.
// Delayed steps of the view are tweens or timers owned by its object, so they end with it.
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "battle/view/BaseShootView.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/events/ListenerHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/hud/HeadShotCtrl.h"

class ArmController;
class AwardRoomManager;
class CrosshairsMonitor;
class FieldManager;
class PausePanelManager;
class PlayerHpBarCtrl;
class PlayerInfo;
class TargetManager;

class PracticeShootView : public BaseShootView {
public:
    static constexpr double kBlackFadeSeconds = 1.0;
    // From the arm's lay-up to the open input.
    static constexpr float kReadyDelay = 0.6f;
    // The pause panel's clip plus this, before the time scale goes to 0 (and input opens again).
    static constexpr float kPauseMargin = 0.05f;
    // The hit, death and win sounds come this long after their cause.
    static constexpr float kSoundDelay = 0.1f;
    static constexpr float kHitFlashSpeed = 1.2f;
    static constexpr const char* kHitFlashClip = "PracticeShootBossShineAni";
    static constexpr const char* kReloadClip = "ReloadBulletAni";

    // ---- HUD references (the template) ----
    km::Handle<CrosshairsMonitor> crosshair;
    km::Handle<km::Text> remainBullets;
    km::Handle<AwardRoomManager> awardManager;
    km::Handle<km::ClipPlayer> attackedAni;
    km::Handle<km::Button> btn_Pause;
    km::Handle<km::Button> btn_changeMagazine;
    km::Handle<km::Image> mask;
    km::Handle<km::Image> magazineClipImg;
    km::Handle<km::ClipPlayer> clipAnimation;
    km::Handle<PausePanelManager> pausePanelMgr;
    km::Handle<km::GameObject> levelBg;
    km::Handle<PlayerHpBarCtrl> playHp;
    km::Handle<HeadShotCtrl> headShotCtrl;
    km::Handle<km::GameObject> pawPrint;
    km::AudioClipRef playerHitSound;
    km::AudioClipRef playerDeadSound;
    km::AudioClipRef playerWinSound;
    km::AudioClipRef playerWalkSound;

    // ---- state ----
    float mChangeRoundTime = 0.0f;
    float mRoundDeltaTime = 0.0f;
    float mFireAnimLength = 0.0f;
    float mFireAnimDeltaTime = 0.0f;
    bool mCheckFireAnim = false;
    // The award room has ended: finish the match or change the room. Never cleared.
    bool mIsMatching = false;
    // A room change is under way (a reload then leaves the fire input alone). Never cleared.
    bool mChangingRoom = false;
    bool isPause = false;
    std::shared_ptr<FieldManager> fieldMgr;
    std::shared_ptr<TargetManager> targetMgr;
    // The target manager's fence obstacle's hit and death reactions, when one is wired.
    std::function<void()> fenceHitReaction;
    std::function<void()> fenceDeathReaction;

    // ---- base slots ----
    void StartLoad(std::function<void()> finished, const corvane::ChallengeDataDefine* challengeCfg,
                   const corvane::FieldDataDefine* fieldCfg,
                   const corvane::FieldShapeDataDefine* fieldShapeCfg) override;
    void loadUI(const corvane::ChallengeDataDefine* challengeCfg) override;
    void LoadScene(const std::string& abSceneFileName, const corvane::FieldDataDefine* fieldCfg,
                   const corvane::FieldShapeDataDefine* fieldShapeCfg) override;
    void RegisterUI() override;
    void RoundStart() override;
    void OnFillBulletsEnd() override;
    void OnShooterAimStatusChanged(Aiming_Status status) override;
    // The current room's last round index; 0 when the room index is out of range.
    int GetMaxRound(int challengeID) override;

    // ---- fire cycle and reloads ----
    // mFireAnimLength = the arm view's "Fire" length at speed 1 / the arm's fireSpeed.
    void InitFireAnimLength();
    // Divides the shooting delay, the fire wait and the recoil time by rate; fire speed = rate.
    void OnModifyShootSpeed(float rate);
    void OnCheckFireAnimUpdate();
    void ShootFinished();
    // True at once for an infinite or a full magazine; else the refill starts (false).
    bool ManualChangeClip();
    // The reload button: only alive, not paused, shooting allowed and the arm allowing it.
    void OnChangeMagazine();
    void OnFillBullets(int cost);
    void ShowCurBullets();

    // ---- hit points ----
    void ShowCurHp();
    void OnPlayerBeAttack(int damage, bool isZombie);
    void PlayerRealDead();
    void PlayerRelive();

    // ---- rooms ----
    void OnCheckMatchend();
    void AwardRoomMatchend() { mIsMatching = true; }
    void OnAddPlayerBuff(int itemID) {}
    void OnChangeRoom();
    // curRound + 1, the earlier rounds' living targets moved in, the new round shown.
    void OnRoundChanged();

    // ---- other ----
    // A head-zone kill: counted and shown by the head-shot banner, when the view has one.
    void OnHeadShot();
    // The fade between rooms: black blocks touches and fades the mask to opaque black over
    // kBlackFadeSeconds of game time, then runs doJob; not black runs doJob at once and lets
    // touches through.
    void TransitionFx(bool isBlack, std::function<void()> doJob);
    // Toggles the practice pause (the pause panel's close button and btn_Pause call it).
    void OnClickPause();
    // Loads "UnPack/PausePanelCS", links it to this view and returns it.
    PausePanelManager* CreatPausePanel();
    bool ForceQuitWork();
    void Init();
    void ResetPlayerRound();
    void MonsterAutoActive();
    bool CheckSceneMonsterCount() { return false; }
    void OnShootReady() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<PlayerInfo> Player() const;
    ArmController* Arm() const;
    bool Alive() const;
    int ArrowsLeft() const;
    // Plays the clip once on the effect channel `delay` seconds of game time later.
    void PlaySoundLater(const km::AudioClipRef& clip, float delay);
    void LockInput();
    void RaiseArm();

    km::TweenHandle pauseCall_;
    km::TweenHandle resumeCall_;
    km::TweenHandle maskFade_;
    std::vector<km::Subscription> listeners_;
};
