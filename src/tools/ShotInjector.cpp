#include "tools/ShotInjector.h"

#include <vector>

#include "data/tables/CommonDefines.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/MonoAsyncTask.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

namespace {

const glm::vec3 kNoShooterEye(0.0f, 5.0f, 0.0f);
constexpr float kMissDepth = 300.0f;

glm::vec3 FirePoint() {
    const Shooter* shooter = km::SceneManager::FindFirst<Shooter>();
    const km::Camera* eye = shooter ? shooter->GetEyeCamera() : nullptr;
    return eye ? eye->GetTransform().GetPosition() : kNoShooterEye;
}

glm::vec3 CentreOf(const km::Collider& col) {
    return col.GetTransform().TransformPoint(col.GetDesc().center);
}

struct Found {
    TargetObject* target = nullptr;
    km::Collider* collider = nullptr;
};

Found Find(TargetManager& mgr, int32_t round, const ShotInjector::Hit& hit) {
    Found f;
    for (TargetObject* t : mgr.GetRoundTargets(round))
        if (t->m_targetData.ID == hit.first) {
            f.target = t;
            break;
        }
    km::GameObject* obj = f.target ? f.target->m_objShape.Get() : nullptr;
    if (!obj) return f;
    std::vector<km::Collider*> colliders;
    obj->GetComponentsInChildren<km::Collider>(colliders, true);
    for (km::Collider* c : colliders)
        if (c->GetGameObject()->GetName() == hit.second) {
            f.collider = c;
            break;
        }
    return f;
}

}  // namespace

std::shared_ptr<ShootData> ShotInjector::Build(int32_t round, const std::vector<Hit>& hits) {
    TargetManager& mgr = *TargetManager::Instance();
    std::vector<Found> found;
    for (const Hit& h : hits) {
        const Found f = Find(mgr, round, h);
        if (f.target && f.collider)
            found.push_back(f);
        else
            km::Log::Warningf("ShotInjector: round {} has no target {} with a collider \"{}\"; left out",
                              round, h.first, h.second);
    }
    const glm::vec3 fire = FirePoint();
    const km::Collider* last = found.empty() ? nullptr : found.back().collider;
    const glm::vec3 end = last ? CentreOf(*last) : fire + glm::vec3(0.0f, 0.0f, kMissDepth);
    const km::GameObject* endObj = last ? last->GetGameObject() : nullptr;
    const EnvMaterials mat =
        endObj ? Qel::Data::CommonDefines::getMaterial(endObj->GetTag()) : EnvMaterials::None;
    const HitObjectType kind =
        endObj ? Qel::Data::CommonDefines::getHitType(km::Layers::LayerToName(endObj->GetLayer()))
               : HitObjectType::None;
    auto data = std::make_shared<ShootData>(
        ShootData::GetData(fire, end, end, (fire + end) * 0.5f, kFlightTime, mat, kind, round));
    const float endDistance = glm::distance(fire, end);
    for (const Found& f : found) {
        const glm::vec3 centre = CentreOf(*f.collider);
        const glm::vec3 dir = glm::normalize(centre - fire);
        const float t = endDistance > 0.0f ? kFlightTime * (glm::distance(fire, centre) / endDistance) : 0.0f;
        const corvane::TargetController* ctrl = f.target->targetCtrl.Get();
        const int32_t score = ctrl ? ctrl->GetScore(f.collider) : 0;
        data->listResults->push_back(
            ShootResult::GetData(f.target->ID(), dir, centre, t, -1, score, f.collider));
        data->collider = f.collider->GetHandleAs<km::Collider>();
        data->shortDis = f.target->distanceLimist();
        if (f.target->IsStopArrowMoving())
            data->containUnPenetrative = true;
        else
            data->containPenetrative = true;
    }
    return data;
}

std::shared_ptr<ShootData> ShotInjector::Inject(int32_t round, const std::vector<Hit>& hits) {
    std::shared_ptr<ShootData> data = Build(round, hits);
    MonoAsyncTask* queue = MonoAsyncTask::Instance();
    const int count = static_cast<int>(data->listResults->size());
    for (int i = 0; i < count; ++i) {
        const double at = (*data->listResults)[static_cast<size_t>(i)].hitTime;
        auto apply = [data, i] {
            ShootResult& hit = (*data->listResults)[static_cast<size_t>(i)];
            if (TargetObject* target = TargetManager::Instance()->FindObject(data->round, hit.id))
                target->MultiOnCollider(*data, hit, i);
        };
        if (queue)
            queue->QueueOnMainThread(apply, at);
        else
            apply();
    }
    return data;
}
