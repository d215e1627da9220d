/*
 * Builds shot records and answers questions about their hits. The factories fill in what they are
 * given and leave other fields at their defaults, and results are then appended to the list. The
 * queries look targets up again in the target manager on each call, so an answer can change once a
 * target is gone: anaylise searches by id and stores a flag, while the others search by collider
 * and return a pointer into the list.
 */
#include "shooting/record/ShootData.h"

#include "engine/scene/Transform.h"
#include "frame/startup/Global.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

std::string TraceText(const ShootResult& sr) {
    return std::to_string(sr.hitScore);
}

ShootResult ShootResult::GetData(int32_t target_id, const glm::vec3& hit_normal,
                                 const glm::vec3& hit_real_pos, float hit_time, int32_t hit_score_index,
                                 int32_t score, km::Collider* collider) {
    ShootResult r;
    r.id = target_id;
    r.hitNormal = hit_normal;
    r.hitRealPos = hit_real_pos;
    r.hitTime = hit_time;
    r.hitScoreIndex = hit_score_index;
    r.hitScore = score;
    if (collider) {
        r.hitCollider = collider->GetHandleAs<km::Collider>();
        // Uses the collider's pose at this moment, so the local point stays with the collider when
        // it moves later, while hitRealPos stays put in the world.
        r.hitRelPos = collider->GetTransform().InverseTransformPoint(hit_real_pos);
    }
    return r;
}

ShootData ShootData::GetData(const glm::vec3& fire_pos, const glm::vec3& fire_direct_dest_pos,
                             const glm::vec3& fire_dest_pos, const glm::vec3& mid_pos, float end_time,
                             EnvMaterials hit_mat, HitObjectType type, int32_t hit_round) {
    ShootData d;
    d.firePos = fire_pos;
    d.fireDirectDestPos = fire_direct_dest_pos;
    d.fireDestPos = fire_dest_pos;
    d.controlPos = mid_pos;
    d.hitTime = end_time;
    d.totalTime = end_time;
    d.targetMat = hit_mat;
    d.targetType = type;
    d.round = hit_round;
    // Makes the list present but empty: results can be appended at once, and getHited still says
    // false.
    d.listResults.emplace();
    return d;
}

void ShootData::anaylise(const TargetManager& targetMgr) {
    if (listResults) {
        for (const ShootResult& r : *listResults) {
            const TargetObject* target = targetMgr.FindObject(round, r.id);
            const TargetData* shape = target ? target->m_shape.Get() : nullptr;
            // The cast gives null for a missing behaviour as well as for one of another type.
            if (shape && dynamic_cast<const ExplodingFruit*>(shape->shape.aniPlayer.Get())) {
                mIsFruitHitted = true;
                return;
            }
        }
    }
    // Also reached with an absent list, so a repeated call clears an earlier true.
    mIsFruitHitted = false;
}

namespace {

// The first result whose target (by collider, in the record's round of the current manager)
// passes `accept`.
template <class Accept>
const ShootResult* FirstResult(const ShootData& d, Accept accept) {
    if (!d.listResults) return nullptr;
    const std::shared_ptr<TargetManager> mgr = TargetManager::Instance();
    for (const ShootResult& r : *d.listResults) {
        const TargetObject* target = mgr->foundTarget(d.round, r.hitCollider.Get());
        // Points into the record's own list, so it is valid only while the record lives and its
        // list is unchanged.
        if (target && accept(*target)) return &r;
    }
    return nullptr;
}

}  // namespace

const ShootResult* ShootData::GetObstacleHitTarget() const {
    return FirstResult(*this, [](const TargetObject& t) {
        const corvane::TargetController* ctrl = t.targetCtrl.Get();
        return ctrl && ctrl->TcType == corvane::TargetController::ObstacleType::CSObstacle;
    });
}

const ShootResult* ShootData::IsHitEnemy() const {
    return FirstResult(*this, [](const TargetObject& t) {
        using M = Global::MonsterType;
        const M m = t.monsterType();
        return m == M::Enemy || m == M::Boss || m == M::Zombie || m == M::ZombieBoss;
    });
}
