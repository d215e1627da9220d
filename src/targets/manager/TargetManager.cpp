#include "targets/manager/TargetManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/model/TargetObject.h"

namespace {

std::shared_ptr<TargetManager>& Current() {
    static km::Resettable<std::shared_ptr<TargetManager>> current("TargetManager.Instance",
                                                                  km::ResetLayer::Game);
    return *current;
}

bool LetsThrough(const TargetObject& t) {
    return !t.IsStopArrowMoving();
}

void SwitchColliders(const TargetObject& t, bool on) {
    km::GameObject* obj = t.m_objShape.Get();
    if (!obj) return;
    std::vector<km::Collider*> colliders;
    obj->GetComponentsInChildren<km::Collider>(colliders, true);
    for (km::Collider* c : colliders)
        c->SetEnabled(on);
}

}  // namespace

TargetManager::TargetManager(ShootMediator* mediator) : mediator(mediator) {}

TargetManager::~TargetManager() = default;

std::shared_ptr<TargetManager> TargetManager::Instance() {
    if (!Current()) Current() = std::make_shared<TargetManager>();
    return Current();
}

std::shared_ptr<TargetManager> TargetManager::Instance(ShootMediator* mediator) {
    Current() = std::make_shared<TargetManager>(mediator);
    return Current();
}

TargetObject* TargetManager::AddTarget(int round, std::unique_ptr<TargetObject> target) {
    if (round < 0 || !target) {
        km::Log::Errorf("TargetManager.AddTarget: no target or round {} below 0", round);
        return nullptr;
    }
    if (static_cast<size_t>(round) >= rounds_.size()) rounds_.resize(static_cast<size_t>(round) + 1);
    target->mTargetMgr = this;
    rounds_[static_cast<size_t>(round)].push_back(std::move(target));
    return rounds_[static_cast<size_t>(round)].back().get();
}

const std::vector<std::unique_ptr<TargetObject>>& TargetManager::RoundTargets(int round) const {
    static const std::vector<std::unique_ptr<TargetObject>> none;
    if (round < 0 || static_cast<size_t>(round) >= rounds_.size()) return none;
    return rounds_[static_cast<size_t>(round)];
}

TargetObject* TargetManager::foundTarget(int round, const km::Collider* col) const {
    if (!col) return nullptr;
    const auto& targets = RoundTargets(round);
    if (targets.empty()) return nullptr;
    for (const km::Transform* t = &col->GetTransform(); t; t = t->GetParent()) {
        const km::GameObject* obj = t->GetGameObject();
        for (const auto& target : targets)
            if (target->m_objShape.Get() == obj) return target.get();
    }
    return nullptr;
}

TargetObject* TargetManager::FindObject(int round, int id) const {
    for (const auto& target : RoundTargets(round))
        if (target->ID() == id) return target.get();
    return nullptr;
}

std::vector<TargetObject*> TargetManager::foundRealTarget(int round) const {
    std::vector<TargetObject*> out;
    for (const auto& target : RoundTargets(round))
        if (target->isRealTarget && !target->IsDead) out.push_back(target.get());
    return out;
}

bool TargetManager::isInteractive(int round) const {
    const auto& targets = RoundTargets(round);
    return std::any_of(targets.begin(), targets.end(), [](const auto& t) { return LetsThrough(*t); });
}

void TargetManager::roundCollision(int round, bool open) {
    if (!open) return;
    for (const auto& target : RoundTargets(round))
        SwitchColliders(*target, true);
}

void TargetManager::roundInteractiveCollision(int round, bool open) {
    for (const auto& target : RoundTargets(round))
        if (LetsThrough(*target)) SwitchColliders(*target, open);
}

void TargetManager::PauseRoundAnim(int round) {
    for (const auto& target : RoundTargets(round)) {
        if (target->IsDead) continue;
        AnimationPlayer* behaviour = target->aniPlayer.Get();
        if (behaviour && behaviour->PauseAnimation()) continue;
        if (km::Animator* animator = target->animator.Get()) animator->SetSpeed(0.0f);
    }
}

float TargetManager::Max_Target_Z() const {
    float most = -std::numeric_limits<float>::infinity();
    for (const auto& round : rounds_)
        for (const auto& target : round)
            if (target->m_objShape.Get()) most = std::max(most, target->getWorldPos().z);
    return std::isinf(most) ? 0.0f : most;
}

float TargetManager::Min_Target_Z() const {
    float least = std::numeric_limits<float>::infinity();
    for (const auto& round : rounds_)
        for (const auto& target : round)
            if (target->isRealTarget && target->m_objShape.Get())
                least = std::min(least, target->getWorldPos().z);
    return std::isinf(least) ? 0.0f : least;
}
