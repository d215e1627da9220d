#pragma once
// PlayerInfo: the player inside one battle (not the save record corvane.data.PlayerInfo): the
// battle parameters it was built from, the weapon in hand and its clip, the shots granted and
// fired, the time limit, the round, score, combo, hit points, kills and head shots, the level's
// rule and the match's shot history. One is built per match with CreateSimulate and shared by
// the match mediator, the shooter and the views (std::shared_ptr); it is never stored.
//
// 2147483647 (kUnlimited) in initedArrowCnt and bulletsInClip means unlimited; counting down
// from it with CostBullet keeps it effectively unlimited. Main thread only.

#include <cstdint>
#include <limits>
#include <memory>

#include "data/TableDefines.h"
#include "data/progress/PlayerParameter.h"
#include "frame/startup/Global.h"
#include "shooting/player/Statistic.h"
#include "shooting/record/ShootData.h"
#include "shooting/record/WeaponType.h"

class PlayerInfo {
public:
    static constexpr int32_t kUnlimited = std::numeric_limits<int32_t>::max();

    int32_t arm_id = 0;
    int32_t bow_id = 0;
    int32_t crosshair_id = 0;
    // Rounds of the level's target layout; above 0 marks a multi-round level.
    int32_t maxRoundIndex = 0;
    int32_t arrow_id = 0;
    // The level id.
    int32_t choosenFieldID = 0;
    // Shots granted for the match.
    int32_t initedArrowCnt = 0;
    // Time limit in seconds of a level that is not a shot-count level.
    int32_t initedSecord = 0;
    Hand curHand = Hand::LeftHand;
    GameMode mode = GameMode::Watch;
    GameType gameType = GameType::TargetPractice;
    // The match's shot history.
    Statistic roundRecorder;
    int32_t curRound = 0;
    // Shots fired so far.
    int32_t curArrow = 0;
    int32_t curScore = 0;
    // Shots of the match that hit more than one target.
    int32_t combo = 0;
    // The target that dropped a key, -1 when none did.
    int32_t keyTargetId = -1;
    bool dropKey = false;
    int32_t MaxHp = 100;
    int32_t curHp = 100;
    int32_t headShot = 0;
    int32_t kill = 0;
    bool isInfiniteCartridge = false;
    // Bullets left in the clip, and the clip capacity in use.
    int32_t bulletsInClip = 0;
    int32_t currClipCapcity = 0;
    Global::Enum_ConstraintType ConstraintType{};  // 0 until CreateSimulate sets it
    // Projectile speed of the current shot (units per second), set before each shot.
    float ArrowSpeedFactor = 0.0f;

    // Builds the match's player from the battle parameters and the level's challenge row (see
    // PlayerInfo.cpp for the steps). Without the level row or the weapon row: one error line and
    // none.
    static std::shared_ptr<PlayerInfo> CreateSimulate(const Qel::Data::PlayerParameter& param,
                                                      const corvane::ChallengeDataDefine& challenge,
                                                      GameType gameType);
    // The weapon row's clip; without the row one error line ("can not found this weapon data")
    // and 10.
    static int32_t GetWeaponClipSpec(int32_t weaponID);

    // The weapon row in hand (the table's own row); none before one is set.
    corvane::WeaponDefine* weapon() const { return _weapon; }
    // Stores the row, then the clip rule: a shotgun keeps bulletsInClip; otherwise a capacity of
    // 0 or less gives an unlimited clip, else min(capacity, shots left), where a Time level
    // counts the shots left as unlimited. currClipCapcity does not change.
    void weapon(corvane::WeaponDefine* row);
    // The weapon row's type (Riflt without a row).
    WeaponType weaponType() const;

    void ResetBulletsClip() { bulletsInClip = currClipCapcity; }
    void ModifyBulletsClip(int32_t number) { bulletsInClip = currClipCapcity = number; }
    // currClipCapcity grows by ceiling(currClipCapcity x percent / 100); the clip is then full.
    void AddBulletsClip(float percent);
    // One shot fired: curArrow + 1, bulletsInClip - 1 (no lower bound).
    void CostBullet();

    // The match's current shot (the last record), none before the first shot.
    std::shared_ptr<ShootData> curShoot() const { return roundRecorder.getCurRound(); }
    // Records a new shot (Statistic::addRound) and writes its `shot record` trace line:
    // `shot record <hits> <hit colliders' object names joined by ',', '-' for none> <hitTime, 3
    // decimals> <targetMat> <targetType>`.
    void curShoot(std::shared_ptr<ShootData> value);
    // The last hit of the last record; none without a record or hit.
    const ShootResult* getFinalShoot() const;

    // Ignored for 0 or less; else curHp = clamp(curHp + number, 0, MaxHp).
    void AddHpValue(int32_t number);
    // AddHpValue(ceiling(rate x 0.01 x MaxHp)); returns that number.
    int32_t AddHpPercent(float rate);
    bool isDie() const { return curHp <= 0; }

    float DrawBowSpeed() const { return 1.6f; }
    float ArrowSpeed() const { return ArrowSpeedFactor; }
    float WindPowerRate() const { return 1.0f; }
    void SimulateEquip() {}

private:
    corvane::WeaponDefine* _weapon = nullptr;
};
