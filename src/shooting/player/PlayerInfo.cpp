/*
 * Builds the player of one match from table rows and battle parameters, then keeps its clip, shot
 * counts and hit points up to date. CreateSimulate picks the weapon and sets the grants. After
 * that CostBullet counts shots, curShoot hands each record to roundRecorder, and weapon(row) works
 * out the clip again from the shots left. The weapon is a pointer into the shared table, so the
 * table must outlive the player, and a write to the row reaches other readers of that row.
 */
#include "shooting/player/PlayerInfo.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "data/player/Player.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/scene/GameObject.h"
#include "modes/dungeon/DungonManager.h"
#include "shooting/record/EnvMaterials.h"
#include "ui/UIManager.h"

namespace {

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

// The mate skill that adds shots (a GameMate row's mateSkillType).
constexpr int kAddShootTimes = 3;

// The list is dereferenced without a null test, so this relies on getHited() being true only when
// listResults is set. A collider that no longer exists prints as "?", which keeps the number of
// names equal to the number of hits.
std::string HitNames(const ShootData& sd) {
    if (!sd.getHited()) return "-";
    std::string names;
    for (const ShootResult& r : *sd.listResults) {
        if (!names.empty()) names += ',';
        const km::Collider* c = r.hitCollider.Get();
        names += c ? c->GetGameObject()->GetName() : std::string("?");
    }
    return names;
}

}  // namespace

int32_t PlayerInfo::GetWeaponClipSpec(int32_t weaponID) {
    corvane::TableData* tables = Tables();
    const corvane::WeaponDefine* row = tables ? tables->GetWeaponByid(weaponID) : nullptr;
    if (!row) {
        km::Log::Errorf("can not found this weapon data: {}", weaponID);
        // The fallback has to be positive, because a capacity of 0 or less means an unlimited clip
        // elsewhere in this class.
        return 10;
    }
    return row->clip;
}

std::shared_ptr<PlayerInfo> PlayerInfo::CreateSimulate(const Qel::Data::PlayerParameter& param,
                                                       const corvane::ChallengeDataDefine& challenge,
                                                       GameType gameType) {
    corvane::TableData* tables = Tables();
    const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge.ID) : nullptr;
    if (!level) {
        km::Log::Errorf("PlayerInfo.CreateSimulate: no Level row {}, no player", challenge.ID);
        return nullptr;
    }
    int32_t weaponId = 0;
    // The dungeon test comes first and wins over the game type. Outside a dungeon, only target
    // practice uses the weapon the save has in use for the level; other game types take the
    // machine gun id.
    if (DungonManager::Instance().IsDungon)
        weaponId = corvane::Player::instance().GetDungonUsedWeapon(level->fittedWeapon);
    else if (gameType != GameType::TargetPractice)
        weaponId = UIManager::machineGunId;
    else
        weaponId = corvane::Player::instance().GetWeaponInUse(level->fittedWeapon);
    // No null test is needed on tables here, since a level row was found through it. The row is
    // not const because actual combat writes its capacity below.
    corvane::WeaponDefine* row = tables->GetWeaponByid(weaponId);
    if (!row) {
        km::Log::Errorf("PlayerInfo.CreateSimulate: no Weapon row {} for level {}, no player", weaponId,
                        challenge.ID);
        return nullptr;
    }
    // Actual combat rewrites the shared row: its capacity becomes the weapon's clip.
    if (gameType == GameType::ActualCombat) row->clipCapcity = GetWeaponClipSpec(row->id);

    auto p = std::make_shared<PlayerInfo>();
    p->arm_id = param.arm_id;
    p->bow_id = param.bow_id;
    p->crosshair_id = param.crosshair_id;
    p->weapon(row);  // its clip rule runs before the capacity is set; overwritten below
    p->arrow_id = param.arrow_id;
    p->choosenFieldID = param.choosenFieldID;
    p->curHand = param.hand;
    p->mode = param.mode;
    p->curArrow = 0;
    p->curScore = 0;
    p->currClipCapcity = row->clipCapcity;
    p->gameType = gameType;

    // The first clip never holds more than the level's constraint value: with a value of 5 and a
    // capacity of 10 it starts at 5, with 30 and 10 it starts at 10.
    p->bulletsInClip =
        row->clipCapcity <= 0 ? kUnlimited : std::min(challenge.ConstraintValue, row->clipCapcity);
    const auto constraint = static_cast<Global::Enum_ConstraintType>(challenge.ConstraintType);
    if (constraint == Global::Enum_ConstraintType::TimeFruit) p->bulletsInClip = kUnlimited;
    p->ConstraintType = constraint;

    // Actual combat leaves before the constraint is applied, so initedSecord stays 0 and the clip
    // starts at the full capacity, replacing the minimum taken above.
    if (gameType == GameType::ActualCombat) {
        p->initedArrowCnt = kUnlimited;
        p->bulletsInClip = row->clipCapcity;
        return p;
    }
    if (constraint == Global::Enum_ConstraintType::Count) {
        p->initedArrowCnt = challenge.ConstraintValue;
        // The mate's bonus adds to the grant only; bulletsInClip was already set and does not
        // grow. A fractional skillResult loses its fraction.
        if (const corvane::GameMateDefine* mate = UIManager::GetGameMateBySkillType(kAddShootTimes))
            p->initedArrowCnt += static_cast<int32_t>(mate->skillResult);
    } else {
        p->initedSecord = challenge.ConstraintValue;
        // Only Count levels grant a number of shots: a physics level ends by its rounds and goal.
        if (constraint == Global::Enum_ConstraintType::Physic) p->initedArrowCnt = kUnlimited;
    }
    // This comes last so that a non-zero cell index overrides even the grant of a Count level.
    if (param.cellIndex != 0) p->initedArrowCnt = kUnlimited;
    return p;
}

void PlayerInfo::weapon(corvane::WeaponDefine* row) {
    _weapon = row;
    // The clip count carries over when a shotgun is taken up, whatever its capacity.
    if (row && static_cast<WeaponType>(row->weaponType) == WeaponType::Shotgun) return;
    if (currClipCapcity <= 0) {
        bulletsInClip = kUnlimited;
        return;
    }
    // With 12 shots granted, 7 fired and a capacity of 10, 5 are left and the clip gets 5. The
    // subtraction is done in 64 bits so it cannot overflow.
    const int64_t left = ConstraintType == Global::Enum_ConstraintType::Time
                             ? int64_t{kUnlimited}
                             : int64_t{initedArrowCnt} - int64_t{curArrow};
    bulletsInClip = static_cast<int32_t>(std::min<int64_t>(currClipCapcity, left));
}

WeaponType PlayerInfo::weaponType() const {
    return _weapon ? static_cast<WeaponType>(_weapon->weaponType) : WeaponType::Riflt;
}

void PlayerInfo::AddBulletsClip(float percent) {
    // Rounding up means a small positive percentage still adds a bullet: a capacity of 7 with 10
    // percent gives 0.7, so 1 is added and the clip holds 8.
    const auto extra = static_cast<int32_t>(std::ceil(static_cast<double>(currClipCapcity) * percent * 0.01));
    currClipCapcity += extra;
    bulletsInClip = currClipCapcity;
}

void PlayerInfo::CostBullet() {
    ++curArrow;
    --bulletsInClip;
}

void PlayerInfo::curShoot(std::shared_ptr<ShootData> value) {
    if (!value) return;
    // The trace has to run before the record is moved into the history, as value is empty
    // afterwards. Both enum values index name tables directly, so they must lie within those
    // tables.
    if (km::Trace::Enabled()) {
        const size_t hits = value->listResults ? value->listResults->size() : 0;
        km::Trace::Emit("shot", "record",
                        fmt::format("{} {} {:.3f} {} {}", hits, HitNames(*value), value->hitTime,
                                    kEnvMaterialNames[static_cast<size_t>(value->targetMat)],
                                    kHitObjectTypeNames[static_cast<size_t>(value->targetType)]));
    }
    roundRecorder.addRound(std::move(value));
}

const ShootResult* PlayerInfo::getFinalShoot() const {
    // The local reference ends with this call, but roundRecorder still holds the record.
    const std::shared_ptr<ShootData> last = curShoot();
    return last ? last->getFinalHitTarget() : nullptr;
}

void PlayerInfo::AddHpValue(int32_t number) {
    if (number <= 0) return;
    // The sum is widened so a large bonus cannot wrap before it is clamped. MaxHp must not be
    // negative, or the clamp bounds would be reversed.
    curHp = static_cast<int32_t>(std::clamp<int64_t>(int64_t{curHp} + number, 0, MaxHp));
}

int32_t PlayerInfo::AddHpPercent(float rate) {
    // With MaxHp 100 a rate of 12.5 gives 13. That number is returned even when the clamp grants
    // less, as when curHp goes from 95 to 100.
    const auto number = static_cast<int32_t>(std::ceil(static_cast<double>(rate) * 0.01 * MaxHp));
    AddHpValue(number);
    return number;
}
