#pragma once
// The shot record: one ShootData per shot with its ordered ShootResult hits (nearest first; the
// last is where the projectile stops when it stops in a target).

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"
#include "shooting/EnvMaterials.h"
#include "shooting/WeaponType.h"

// The distance-limit class the shooter writes into a shot from its target's table flags.
enum class TrackDis_Status : int32_t { None = 0, Short_1 = 1, Short_2 = 2, Short_3 = 3 };

// One hit of a shot.
class ShootResult {
public:
    // The hit target's TargetObject.ID (the instance id of its object).
    int32_t id = 0;
    // Unit direction of the sweep segment that found the hit.
    glm::vec3 hitNormal{0.0f};
    // The hit point in the world, and in the hit collider's local space.
    glm::vec3 hitRealPos{0.0f};
    glm::vec3 hitRelPos{0.0f};
    float hitTime = 0.0f;
    int32_t hitScoreIndex = 0;
    // Score of the hit zone: 1 is a monster's head zone, -1 a miss zone.
    int32_t hitScore = 0;
    km::Handle<km::Collider> hitCollider{};

    // A hit with these values; with a collider, hitRelPos is the hit point in its local space.
    static ShootResult GetData(int32_t target_id, const glm::vec3& hit_normal, const glm::vec3& hit_real_pos,
                               float hit_time, int32_t hit_score_index, int32_t score,
                               km::Collider* collider) {
        ShootResult r;
        r.id = target_id;
        r.hitNormal = hit_normal;
        r.hitRealPos = hit_real_pos;
        r.hitTime = hit_time;
        r.hitScoreIndex = hit_score_index;
        r.hitScore = score;
        if (collider) {
            r.hitCollider = collider->GetHandleAs<km::Collider>();
            r.hitRelPos = collider->GetTransform().InverseTransformPoint(hit_real_pos);
        }
        return r;
    }
};

class ShootData {
public:
    // The round in which the shot was fired.
    int32_t round = 0;
    std::vector<ShootResult> listResults;
    // Material and kind of object at the shot's end point.
    EnvMaterials targetMat = EnvMaterials::None;
    HitObjectType targetType = HitObjectType::None;
    WeaponType weaponType = WeaponType::Riflt;
    // Set by the damage roll.
    bool isCrit = false;
    bool isDodge = false;
    // The shot's damage, rewritten with the damage dealt.
    int32_t hitDamage = 0;
    int32_t baseDamage = 0;
    // Critical chance and accuracy in percent.
    float hitCrit = 0.0f;
    float hitAccuracy = 0.0f;
    // The distance-limit class of the target, written by the shooter.
    TrackDis_Status shortDis = TrackDis_Status::None;

    // True when the shot hit something.
    bool getHited() const { return !listResults.empty(); }
    // The last hit; null when there is none.
    const ShootResult* getFinalHitTarget() const {
        return listResults.empty() ? nullptr : &listResults.back();
    }
};
