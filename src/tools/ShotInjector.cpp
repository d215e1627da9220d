/*
 * Builds shot records from named target colliders and either plays them through a Shooter or
 * applies their hits directly. Record does the shared work: it resolves the hits, then works out
 * the end point and the flight times. Fire takes origin and direction from the shooter's eye and
 * updates the match state before it calls PostFire. Build uses a fixed origin instead, and Inject
 * schedules the hits of a built record.
 */
#include "tools/ShotInjector.h"

#include <glm/glm.hpp>

#include "data/tables/CommonDefines.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Layers.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/input/DragProcessor.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace {

constexpr float kFlight = 0.3f;
constexpr float kMissAhead = 300.0f;
const glm::vec3 kNoEye(0.0f, 5.0f, 0.0f);

// Matches the table row in m_targetData.ID, whereas the results in the record store ID(). If two
// targets share a row, the first in the round's list is taken.
TargetObject* RowTarget(TargetManager& mgr, int round, int32_t rowId) {
    for (TargetObject* t : mgr.GetRoundTargets(round))
        if (t->m_targetData.ID == rowId) return t;
    return nullptr;
}

// Asks Transform::Find first and scans the child colliders by name only when that finds nothing.
// An object that Find returns without a collider gives null; the scan is not tried then.
km::Collider* NamedCollider(TargetObject& t, const std::string& name) {
    km::GameObject* obj = t.m_objShape.Get();
    km::Transform* found = obj ? obj->GetTransform().Find(name) : nullptr;
    if (!found && obj) {
        std::vector<km::Collider*> all;
        obj->GetComponentsInChildren(all, true);
        for (km::Collider* c : all)
            if (c->GetGameObject()->GetName() == name) return c;
    }
    return found ? found->GetGameObject()->GetComponent<km::Collider>() : nullptr;
}

// The record of the hits in `round` from `fire` (a miss ends 300 along `ahead`); none, with one
// error line, when a hit names a target or collider the round does not have.
std::shared_ptr<ShootData> Record(TargetManager& mgr, int round, const std::vector<ShotInjector::Hit>& hits,
                                  const glm::vec3& fire, const glm::vec3& ahead) {
    struct Found {
        TargetObject* target;
        km::Collider* collider;
    };
    // All hits are resolved before the record is built, so one bad name rejects the whole shot
    // instead of leaving a partial record.
    std::vector<Found> found;
    for (const ShotInjector::Hit& h : hits) {
        TargetObject* t = RowTarget(mgr, round, h.targetId);
        km::Collider* c = t ? NamedCollider(*t, h.collider) : nullptr;
        if (!c) {
            km::Log::Errorf("ShotInjector: round {} has no target {} with a collider {}", round, h.targetId,
                            h.collider);
            return nullptr;
        }
        found.push_back({t, c});
    }

    // The last hit listed sets the end point, whatever its distance; the list is not sorted here.
    km::Collider* endCollider = found.empty() ? nullptr : found.back().collider;
    const glm::vec3 end =
        endCollider ? endCollider->GetGameObject()->GetTransform().GetPosition() : fire + ahead * kMissAhead;
    EnvMaterials mat = EnvMaterials::None;
    HitObjectType kind = HitObjectType::None;
    if (endCollider) {
        mat = Qel::Data::CommonDefines::getMaterial(endCollider->GetGameObject()->GetTag());
        kind = Qel::Data::CommonDefines::getHitType(
            km::Layers::LayerToName(endCollider->GetGameObject()->GetLayer()));
    }
    auto data = std::make_shared<ShootData>(
        ShootData::GetData(fire, end, end, (fire + end) * 0.5f, kFlight, mat, kind, round));
    // Created even for a miss, so Inject can read the list's size without testing whether it
    // exists.
    data->listResults.emplace();
    const float total = glm::distance(fire, end);
    for (const Found& f : found) {
        const glm::vec3 centre = f.collider->GetGameObject()->GetTransform().GetPosition();
        // total is zero when the end collider sits exactly at the fire point; the fallbacks here
        // and in the next line avoid dividing by it.
        const glm::vec3 dir = total > 0.0f ? (end - fire) / total : ahead;
        // A hit 15 units along a 30 unit path gets 0.3 * 15 / 30 = 0.15 s, and the last hit gets
        // the full 0.3 s.
        const float t = total > 0.0f ? kFlight * glm::distance(fire, centre) / total : kFlight;
        const corvane::TargetController* ctrl = f.target->targetCtrl.Get();
        data->listResults->push_back(ShootResult::GetData(f.target->ID(), dir, centre, t, -1,
                                                          ctrl ? ctrl->GetScore(f.collider) : 0, f.collider));
        // collider and shortDis are overwritten on each pass, so the last hit's values remain,
        // while the two penetration flags accumulate over the hits.
        data->collider = f.collider->GetHandleAs<km::Collider>();
        data->shortDis = f.target->distanceLimist();
        if (f.target->IsStopArrowMoving())
            data->containUnPenetrative = true;
        else
            data->containPenetrative = true;
    }
    return data;
}

}  // namespace

bool ShotInjector::Accepts(const Shooter& s) {
    // A shotgun stands aiming once its refill is ready; it fires from there as from idle.
    const std::shared_ptr<PlayerInfo> player = s.mCurPlayer();
    const bool ready = s.Status() == Shoot_Status::Idle || (s.Status() == Shoot_Status::Aiming && player &&
                                                            player->weaponType() == WeaponType::Shotgun);
    // Fire sets bulletFlying and turns drag input off, so a second shot is refused until both have
    // been reset.
    return ready && s.VisionOk() && !s.isStopShoot && !s.bulletFlying && !s.isFillingBullet &&
           Qel::Util::DragProcessor::IsActivated();
}

std::shared_ptr<ShootData> ShotInjector::Fire(Shooter& shooter, const std::vector<Hit>& hits) {
    const std::shared_ptr<PlayerInfo> player = shooter.mCurPlayer();
    // The shooter and player are changed only after this check and the null check on the record,
    // so a refused shot leaves their state as it was.
    if (!player || !Accepts(shooter)) return nullptr;
    TargetManager& mgr = *TargetManager::Instance();
    const int round = player->curRound;

    const km::Camera* eye = shooter.GetEyeCamera();
    const glm::vec3 fire = eye ? eye->GetGameObject()->GetTransform().GetPosition() : kNoEye;
    const glm::vec3 ahead = eye ? eye->GetGameObject()->GetTransform().Forward() : glm::vec3(0, 0, 1);
    std::shared_ptr<ShootData> data = Record(mgr, round, hits, fire, ahead);
    if (!data) return nullptr;
    // Only Fire fills in the weapon fields; a record from Build keeps what GetData gave it.
    data->weaponId = player->weapon() ? player->weapon()->id : 0;
    data->weaponType = player->weaponType();
    data->anaylise(mgr);

    // PostFire has to come last: by then the colliders are on, the record is the current shot and
    // bulletFlying is set.
    mgr.roundCollision(round, true);
    player->curShoot(data);
    shooter.bulletFlying = true;
    // As a release: a shotgun keeps its status, the others loose; touches wait for the round step.
    if (data->weaponType != WeaponType::Shotgun) shooter.Status(Shoot_Status::Loosing);
    Qel::Util::DragProcessor::SetActivated(false);
    shooter.PostFire(data);
    return data;
}

std::shared_ptr<ShootData> ShotInjector::Build(int32_t round, const std::vector<Hit>& hits) {
    return Record(*TargetManager::Instance(), round, hits, kNoEye, glm::vec3(0, 0, 1));
}

std::shared_ptr<ShootData> ShotInjector::Inject(int32_t round, const std::vector<Hit>& hits) {
    std::shared_ptr<ShootData> data = Build(round, hits);
    if (!data) return nullptr;
    MonoAsyncTask* queue = MonoAsyncTask::Instance();
    for (size_t i = 0; i < data->listResults->size(); ++i) {
        // Captures the shared record and an index, so the data outlives Inject's return. The
        // target is looked up again when the hit is applied, because it may have left the round
        // during the delay.
        auto apply = [data, i] {
            ShootResult& sr = (*data->listResults)[i];
            if (TargetObject* t = TargetManager::Instance()->FindObject(data->round, sr.id))
                t->MultiOnCollider(*data, sr, static_cast<int>(i));
        };
        // Without a queue the hits are applied at once, in list order, and hitTime is not used.
        if (queue)
            queue->QueueOnMainThread(apply, (*data->listResults)[i].hitTime);
        else
            apply();
    }
    return data;
}
