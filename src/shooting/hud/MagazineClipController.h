#pragma once
// MagazineClipController: the ammunition corner of the in-round HUD, a component of the shoot
// screen's root panel. One of four layouts, chosen by OnInit from the level's rule and fitted
// weapon type:
//   - rifle (type Riflt): text_Rifle "x {0}" of the match's shots left, the bullet or arrow icon;
//   - shotgun (type Shotgun): text_shotGun "x {0}" of the clip at the start and after a refill,
//     of the shots left after a shot; on a Time level text_TimeLv "{0}/" of the clip and the
//     infinity mark;
//   - fruit countdown (TimeFruit levels): only textTimes, "{0:D2}:{1:D2}" of the seconds left,
//     fed by the countdown's time-change callback;
//   - dungeon (a battle whose parameters name a dungeon cell): textBullets with the weapon's
//     dungeon bullets, clamp(10 - used, 0, 10), clip and rest as "{0}/{1}" for shotguns.
// The battle view calls OnInit, ShowCurrBullets after a shot, OnFillBullets after a refill,
// OnRewardBulltes when bullets are rewarded and RecoveryLeftBullets at match end; the battle
// loader calls OnChangeWeapon after a swap; in a dungeon cell battle the component listens to
// "ON_UPDATE_BULLET_COUNT" and "REFRESH_BULLET_COUNT" while it exists.
//
// Unlimited counts: Time and TimeFruit levels grant 2147483647 shots, and a weapon row with a clip
// capacity of 0 or less gives a clip of 2147483647 that CostBullet counts down, so a clip above
// 2^30 counts as unlimited: it earns no left-bullet bonus and the view waits as for an empty
// clip. Sums of counts are worked out in 64 bits and saturate at 2147483647, so a reward on a
// Time level leaves the total there.
//
// The left-bullet bonus (the routine RecoveryLeftBullets returns, started by the view): 0.8 s
// in, 10 points per bullet left are added to the player's score at once; then one icon per
// bullet, 0.3 s apart, flies to animPos in 0.5 s while it fades out, and when it lands the count
// goes down by one and the fruit bar shows the old score plus 10 per landed icon. Each icon plays
// "UI_TIMERACE_ENTRYFEE" as it leaves. Main thread only.

#include <cstdint>
#include <memory>

#include "data/TableDefines.h"
#include "engine/content/Template.h"
#include "engine/events/ListenerHandle.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/startup/Global.h"
#include "shooting/record/WeaponType.h"

class PlayerInfo;
class ShootView;
namespace corvane {
class UIFruitBar;
}

class MagazineClipController : public km::Component {
public:
    static constexpr int32_t kUnlimitedFrom = 1 << 30;
    static constexpr int32_t kPointsPerBullet = 10;
    static constexpr float kRecoveryDelay = 0.8f;
    static constexpr float kIconInterval = 0.3f;
    static constexpr float kIconFlight = 0.5f;
    static constexpr int32_t kDungonBullets = 10;

    km::Handle<km::GameObject> rifleBullets;
    km::Handle<km::GameObject> shotGunBullets;
    km::Handle<km::GameObject> times;
    km::Handle<km::Text> text_Rifle;
    km::Handle<km::Text> text_shotGun;
    km::Handle<km::Text> text_TimeLv;
    km::Handle<km::Image> infinityShotGun;
    km::Handle<km::Image> infinityRifle;
    km::Handle<km::Image> bulletsRifle;
    std::shared_ptr<const km::Sprite> bullets;
    std::shared_ptr<const km::Sprite> arrows;
    // Flying icons of the bonus: rifle and other weapons, shotgun.
    km::TemplateRef oneArrow;
    km::TemplateRef oneDart;
    km::Handle<km::GameObject> animPos;
    km::Handle<km::Text> textTimes;
    km::Handle<km::Text> textBullets;
    km::Handle<km::GameObject> goEndless;
    km::Handle<km::GameObject> bulletIcon;
    km::Handle<corvane::UIFruitBar> fruitBar;

    // State (set by OnInit and the calls after it).
    // Shots granted for the match (2147483647 on Time and TimeFruit levels).
    int32_t toatlBullets = 0;
    // Shots granted but neither in the clip nor fired (bookkeeping, not shown).
    int32_t remainingBullets = 0;
    // The display's copy of the clip.
    int32_t bulletsInClip = 0;
    WeaponType currType = WeaponType::Riflt;
    const corvane::WeaponDefine* curr_Weapon = nullptr;
    std::shared_ptr<PlayerInfo> curPlayer;
    bool onUpdate = true;

    static bool IsUnlimited(int32_t bulletsInClip) { return bulletsInClip > kUnlimitedFrom; }
    // The bullets left in the player's clip that earn the bonus: 0 for an unlimited or empty clip.
    static int32_t LeftBullets(const PlayerInfo& player);

    // challengeCfg may be null (then a Count level is assumed).
    void OnInit(const corvane::ChallengeDataDefine* challengeCfg, WeaponType type,
                const std::shared_ptr<PlayerInfo>& player);
    // count: the shots fired so far; cartridgeAllowance: the clip.
    void ShowCurrBullets(int32_t count, int32_t cartridgeAllowance);
    void OnFillBullets(int32_t cartridgeAllowance, const std::shared_ptr<PlayerInfo>& currPlay);
    void OnChangeWeapon(const corvane::WeaponDefine& weapon, const std::shared_ptr<PlayerInfo>& playerInfo,
                        bool isRewardWeapon);
    // Adds count to the total and returns the new total; the player is the view's.
    int32_t OnRewardBulltes(int32_t count, const std::shared_ptr<PlayerInfo>& player);
    km::Routine RecoveryLeftBullets(std::shared_ptr<PlayerInfo> player,
                                    const corvane::ChallengeDataDefine* challenge);
    void OnTimeChange(float time);
    void OnEnableUpdateBullets(bool enableUpdate);
    void RefreshBulletsCount();

    void Awake() override;
    void OnDestroy() override;

private:
    Global::Enum_ConstraintType LevelRule() const;
    bool IsTimeLevel() const { return LevelRule() == Global::Enum_ConstraintType::Time; }
    // The record's dungeon entry for the weapon shown: false without one.
    bool DungonLeft(int32_t& left, bool clamp = true) const;
    void SetCurrBullets(int32_t remainingOfCartridge);
    void SetBulletIcon(int32_t id, WeaponType type);
    void SetBulletIconPos(int32_t count);
    void SetRifleText(int64_t shots);
    int32_t Capacity() const;

    corvane::ChallengeDataDefine challenge_Cfg;
    bool hasChallenge_ = false;
    km::Subscription updateListener_;
    km::Subscription refreshListener_;
};
