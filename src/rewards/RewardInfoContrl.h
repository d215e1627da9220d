#pragma once
// RewardInfoContrl: the in-battle help rewards of the shooting HUD.
//
// The help offer: the kind comes from the level's weapon kind at creation (a shotgun Time on a
// time-limited level, AttackRange on a level with rounds, else Bullet; a rifle Bullet; any other
// kind none, and then no offer at all). Every `flag` seconds (not in a dungeon battle) the ad
// button shows once per battle from level `rewardLevel` on, when a rewarded ad is loaded and, on
// a time-limited level, while the level timer runs. A watched ad opens the reward window of the
// kind (the battle pauses once its opening clip has run); `btn_receive` grants it: Time +15 s,
// Bullet +3 and the next round, AttackRange the shotgun range ratio 3 and the wide crosshair;
// each then resumes the battle. A failed ad logs "can not get ad" and keeps the button; every
// result is reported as an IN_BATTLE rewarded ad.
//
// ShowRewardBulletInfo (the out-of-bullets ad of the match) opens the Bullet window directly.
//
// OnObtainsTheReward applies the level's stored lottery result when the battle is ready: a buff
// (100 and more) is announced only (the settlement pays it); a trial weapon (1..99) is swapped
// into the player's hands and becomes the weapon in use once the swap succeeds, the previous
// weapon is remembered in UIManager::CurrUseWeapon only while that holds none (so a second trial
// level keeps the player's own weapon), and the stored result is reset. A refused swap changes
// nothing. Moves, scalings and waits are tweens on this object. Main thread only.

#include <cstdint>

#include "engine/anim/ClipPlayer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "ui/RewardedAdButton.h"

class CrosshairObject;
class PauseCtrl;
class Shooter;
class ShootView;

enum class Enum_RewardItemType { none = 0, Time = 1, Bullet = 2, AttackRange = 3 };

class RewardInfoContrl : public km::Component {
public:
    static constexpr const char* kShowOpen = "rewardShowOpenAni";
    static constexpr const char* kShowClose = "rewardShowCloseAni";
    static constexpr const char* kWeaponAni = "rewardWeaponAni";
    static constexpr const char* kWeaponClose = "rewardWeaponCloseAni";
    static constexpr const char* kBuffAni = "rewardBuffAni";
    static constexpr const char* kBuffClose = "rewardBuffCloseAni";
    static constexpr int kRewardTime = 15;
    static constexpr int kRewardBullets = 3;
    static constexpr float kRangeRatio = 3.0f;
    static constexpr float kSpeedCut = 0.7f;

    // ---- set by code
    Enum_RewardItemType Type = Enum_RewardItemType::none;
    int32_t rewardID = 0;
    int32_t currLevel = 0;
    bool isDungon = false;
    bool isLoadedReward = true;
    float flag = 0.5f;
    float t = 0.0f;
    int32_t rewardLevel = 27;
    km::Handle<CrosshairObject> crosshairObj;

    // ---- the template
    km::Handle<km::Image> buff;
    km::Handle<km::Image> weapon;
    km::Handle<km::Image> lightCircul;
    km::Handle<km::ClipPlayer> rewardAni;
    km::Handle<km::ClipPlayer> getReward;
    km::Handle<km::GameObject> posBuff;
    km::Handle<km::GameObject> posWeapon;
    km::Handle<km::GameObject> pos_time;
    km::Handle<km::GameObject> pos_bullet;
    km::Handle<km::GameObject> pos_speedCut;
    km::SpriteRef buff_1;
    km::SpriteRef buff_2;
    km::SpriteRef buff_1_new;
    km::SpriteRef buff_2_new;
    km::SpriteRef sprite_time;
    km::SpriteRef sprite_bullet;
    km::SpriteRef sprite_attackRange;
    km::SpriteRef crosshairCircle;
    km::SpriteRef crosshairPoint;
    km::Handle<km::GameObject> go_bullet;
    km::Handle<km::GameObject> go_time;
    km::Handle<km::GameObject> go_attackRange;
    km::Handle<km::GameObject> go_ball;
    km::Handle<km::GameObject> rewardBG;
    km::Handle<km::GameObject> addTimes;
    km::Handle<km::Button> btnAD;
    km::Handle<km::Button> btn_receive;
    km::Handle<ShootView> view;
    km::Handle<Shooter> shooter;
    km::Handle<km::GameObject> quitView;
    km::Handle<PauseCtrl> pauseCtrl;
    bool Pause = false;

    void Awake() override;
    void Update() override;

    // The help kind of the battle's level and the button's picture.
    void Init();
    void OnSettle();
    void ShowRewardBulletInfo();
    void OnObtainsTheReward();
    void OnClickAD();
    void OnReceive();
    // Nothing calls these two.
    void OnReceiveRewardSpeedCut();
    static void PauseOr_Start(bool pause);
    // Every sprite renderer of the crosshair gets the circle ("Ring" in its object's name) or the
    // point.
    void ReplaceCrossHair();

    // The help kind of a level's weapon kind and rules (none for a kind without help).
    static Enum_RewardItemType KindOf(int fittedWeapon, int constraintType, int maxRound);

private:
    void OpenWindow();
    void GrantTime();
    void GrantBullet();
    void GrantAttackRange();
    void Resume();
    void ApplyWeapon();
    ShootView* View();
    Shooter* TheShooter();
    PauseCtrl* Pauser();
    int ConstraintType() const;

    RewardedAdButton ad_;
    bool receiving_ = false;
};
