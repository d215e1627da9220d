#pragma once
// PlayerInfo: the player inside one battle (weapon, clip, shots, round, score, combo, hit points,
// kills), built by the match. Main thread only.

#include <cstdint>

#include "data/TableDefines.h"
#include "data/progress/PlayerParameter.h"
#include "shooting/ShootData.h"
#include "shooting/Statistic.h"
#include "shooting/WeaponType.h"

class PlayerInfo {
public:
    int32_t curRound = 0;
    int32_t maxRoundIndex = 0;
    // Shots used and shots granted.
    int32_t curArrow = 0;
    int32_t initedArrowCnt = 0;
    // The time budget in whole seconds.
    int32_t initedSecord = 0;
    int32_t curScore = 0;
    int32_t combo = 0;
    int32_t keyTargetId = 0;
    bool dropKey = false;
    int32_t curHp = 100;
    int32_t MaxHp = 100;
    int32_t headShot = 0;
    int32_t kill = 0;
    GameType gameType = GameType::TargetPractice;
    // The level.
    int32_t choosenFieldID = 0;
    Hand curHand = Hand::LeftHand;
    // The level's rule (ChallengeData ConstraintType).
    int32_t ConstraintType = 0;
    // The weapon row in hand (the table's own row), or none.
    const corvane::WeaponDefine* weapon = nullptr;
    WeaponType weaponType = WeaponType::Riflt;
    int32_t bulletsInClip = 0;
    int32_t currClipCapcity = 0;
    bool isInfiniteCartridge = false;
    // The shots of the battle.
    Statistic roundRecorder;

    // Always 1.
    float WindPowerRate() const { return 1.0f; }
    // The last shot of the round recorder, none before the first shot.
    const ShootData* curShoot() const { return roundRecorder.getCurRound(); }
    // One shot used: curArrow + 1, bulletsInClip - 1.
    void CostBullet() {
        ++curArrow;
        --bulletsInClip;
    }
};
