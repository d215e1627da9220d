#pragma once
// The shot record: one ShootData per shot with its ordered ShootResult hits (nearest first; the
// last is where the projectile stops when it stops in a target).
//
// Both are plain records with public fields, made through their GetData factories: the fire
// routines make one record per shot and one result per new target they pass, and targets make
// secondary records (chain explosions, spreading hits) the same way. A record is shared
// (std::shared_ptr) by the fire routine, the match's shot history, the projectile and the follow
// camera; nothing on the shooting side changes it once the sweep has stored it as the match's
// current shot, but a target's damage resolution may still set isCrit, isDodge and hitDamage.
// Never stored on disk. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Handle.h"
#include "shooting/record/EnvMaterials.h"
#include "shooting/record/WeaponType.h"

class TargetManager;

// The distance class of a target (TargetObject.distanceLimist).
enum class TrackDis_Status : int32_t { None = 0, Short_1 = 1, Short_2 = 2, Short_3 = 3 };

// One hit of a shot.
class ShootResult {
public:
    // The hit target's TargetObject.ID (the instance id of its object).
    int32_t id = 0;
    // Unit direction of the sweep segment that found the hit (the shot's direction there, not a
    // surface normal).
    glm::vec3 hitNormal{0.0f};
    // The hit point in the world, and in the local space of the hit collider's transform (zero
    // without a collider).
    glm::vec3 hitRealPos{0.0f};
    glm::vec3 hitRelPos{0.0f};
    // Seconds from the shot's start until the projectile reaches the point.
    float hitTime = 0.0f;
    // A score zone's index; -1 (none) for every hit of the sweep and of secondary records.
    int32_t hitScoreIndex = 0;
    // Score of the hit collider (TargetController.GetScore).
    int32_t hitScore = 0;
    km::Handle<km::Collider> hitCollider{};

    // The factory every hit is made with: copies the arguments; with a collider, hitRelPos is the
    // hit point in the local space of the collider's transform, else zero.
    static ShootResult GetData(int32_t target_id, const glm::vec3& hit_normal, const glm::vec3& hit_real_pos,
                               float hit_time, int32_t hit_score_index, int32_t score,
                               km::Collider* collider);
};

// A hit reads as its score in the `event` trace lines.
std::string TraceText(const ShootResult& sr);

class ShootData {
public:
    // Seconds from the shot's start until the projectile ends its flight: the flight time to the
    // aim end, or the last hit's time when the shot stops in a target.
    float hitTime = 0.0f;
    // Flight time to the aim end.
    float totalTime = 0.0f;
    // Index of the round the shot was fired in.
    int32_t round = 0;
    // Where the shot starts (the scope point), the end of the straight aim ray, the end of the
    // aim ray with the wind taken into account, and the control point of the projectile's curve.
    glm::vec3 firePos{0.0f};
    glm::vec3 fireDirectDestPos{0.0f};
    glm::vec3 fireDestPos{0.0f};
    glm::vec3 controlPos{0.0f};
    // Material (from the tag) and kind (from the layer name) of what the aim ray ended on; None
    // when it ended on nothing.
    EnvMaterials targetMat = EnvMaterials::None;
    HitObjectType targetType = HitObjectType::None;
    // The last collider the sweep found that belongs to a target of the round, recorded or not.
    km::Handle<km::Collider> collider{};
    // A recorded hit lets the projectile pass / the sweep ended on a target that stops it.
    bool containPenetrative = false;
    bool containUnPenetrative = false;
    // Distance class of the last recorded target.
    TrackDis_Status shortDis = TrackDis_Status::None;
    int32_t weaponId = 0;
    WeaponType weaponType = WeaponType::Riflt;
    // Set by a target's damage resolution.
    bool isCrit = false;
    bool isDodge = false;
    // Damage, damage before modifiers, crit chance and accuracy (percent): filled by machine-gun
    // fire and secondary records only; 0 for every other shot.
    int32_t hitDamage = 0;
    int32_t baseDamage = 0;
    float hitCrit = 0.0f;
    float hitAccuracy = 0.0f;
    // The level has more than one round.
    bool multiRounds = false;
    // The targets the shot passes through, nearest first; absent in a record made by the
    // constructor, an empty list in one made by GetData.
    std::optional<std::vector<ShootResult>> listResults;
    // Made empty; nothing adds to it or reads it.
    std::vector<ShootResult> allResults;
    // One of the recorded targets is an exploding fruit (set by anaylise).
    bool mIsFruitHitted = false;

    // The factory every shot record is made with: the points, hitTime = totalTime = end_time, the
    // material, the kind, the round and an empty hit list; everything else as constructed.
    static ShootData GetData(const glm::vec3& fire_pos, const glm::vec3& fire_direct_dest_pos,
                             const glm::vec3& fire_dest_pos, const glm::vec3& mid_pos, float end_time,
                             EnvMaterials hit_mat, HitObjectType type, int32_t hit_round);

    // The hit list holds at least one result.
    bool getHited() const { return listResults && !listResults->empty(); }
    bool isFriutHitted() const { return mIsFruitHitted; }
    // mIsFruitHitted = some result's target (of the record's round in targetMgr) has an exploding
    // fruit as its behaviour; false when none has (or none exists any more).
    void anaylise(const TargetManager& targetMgr);
    // The last hit; null when the list is absent or empty.
    const ShootResult* getFinalHitTarget() const { return getHited() ? &listResults->back() : nullptr; }
    // The first result whose target (found by collider among the record's round in the current
    // TargetManager) has a controller of type CSObstacle; null when none.
    const ShootResult* GetObstacleHitTarget() const;
    // The first result whose target is an Enemy, Boss, Zombie or ZombieBoss; null when none.
    const ShootResult* IsHitEnemy() const;
};
