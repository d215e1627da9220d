// Hits that strike other targets than the one a projectile touched: the kill by a synthetic shot,
// the area kills, the oil drum's explosion and the shielded spreading explosion; and the two small
// clean-ups of a target.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "data/tables/CommonDefines.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "frame/util/TarvoUtils.h"
#include "shooting/player/PlayerInfo.h"
#include "targets/behaviours/burst/ExplodSpreadEffect.h"
#include "targets/behaviours/drop/DropDownTarget.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace {

using Qel::Data::CommonDefines;

// How far the explosions' rays reach, the radius of a blocker's shadow and the score of a hit of
// the spreading explosion.
constexpr float kRayLength = 1000.0f;
constexpr float kShadowRadius = 6.0f;
constexpr int32_t kSpreadScore = 10;

// A synthetic shot of `round` whose material and kind are those of `col` (None without one).
ShootData ShotOn(const km::Collider* col, int32_t round) {
    const km::GameObject* obj = col ? col->GetGameObject() : nullptr;
    const EnvMaterials mat = obj ? CommonDefines::getMaterial(obj->GetTag()) : EnvMaterials::None;
    // Without an object the kind is that of layer 0, so a shot with no collider still gets a kind.
    const HitObjectType kind = obj ? CommonDefines::getHitType(km::Layers::LayerToName(obj->GetLayer()))
                                   : CommonDefines::getHitType(km::Layers::LayerToName(0));
    const glm::vec3 zero(0.0f);
    return ShootData::GetData(zero, zero, zero, zero, 0.0f, mat, kind, round);
}

// A target without a centre object yields the world origin, which looks like a real position;
// BoomAllTarget and CheckBlockTarget therefore test ModelCenter before they call this.
glm::vec3 CentreOf(const TargetObject& t) {
    const km::GameObject* c = t.ModelCenter.Get();
    return c ? c->GetTransform().GetPosition() : glm::vec3(0.0f);
}

bool Alive(const TargetObject& t) {
    return !t.IsDead;
}

void EraseFirst(TargetManager::TargetList& list, const TargetObject* t) {
    auto it = std::find(list.begin(), list.end(), t);
    if (it != list.end()) list.erase(it);
}

// Life 1 and a hit of `score` at the point the ray from `source` to `to` hits; false (nothing
// done) when the ray hits nothing.
bool StrikeAlongRay(TargetObject& victim, const glm::vec3& source, const glm::vec3& to, int32_t round,
                    int32_t score, int sequence) {
    // The two points must differ, since a zero vector has no direction to normalize.
    const glm::vec3 dir = glm::normalize(to - source);
    km::PhysicsHit hit;
    if (!km::Physics::Raycast(source, dir, hit, kRayLength)) return false;
    km::Collider* col = hit.GetCollider();
    ShootData shot = ShotOn(col, round);
    // The ray supplies the point and the collider, but the result carries the victim's ID whatever
    // the ray met first.
    shot.listResults->push_back(ShootResult::GetData(victim.ID(), dir, hit.point, 0.0f, -1, score, col));
    // Set before the hit, so that a target which HandleDamage charges one point per hit goes from
    // 1 to 0 and dies of this single blow.
    victim.Life(1);
    victim.MultiOnCollider(shot, shot.listResults->back(), sequence);
    return true;
}

}  // namespace

// Sends a made-up shot through the normal hit pipeline, without any ray: the controller's first
// collider supplies the point, score and material. Death is not forced, so HandleDamage still
// decides how much life the blow takes.
void TargetObject::Killed(int32_t index, int32_t round, int32_t damage) {
    const corvane::TargetController* ctrl = targetCtrl.Get();
    if (!ctrl) return;
    km::Collider* col = nullptr;
    glm::vec3 pos(0.0f);
    int32_t score = 0;
    if (!ctrl->colliders.empty()) {
        col = ctrl->colliders.front().collider.Get();
        score = ctrl->colliders.front().score;
        if (col) pos = col->GetTransform().GetPosition();
    }
    const ShootMediator* match = mediator();
    // A score of 0 also keeps HandleDamage from taking the blow for a head hit, which it
    // recognises by score 1 and multiplies by 1.5.
    if (match && match->CurPlayer && match->CurPlayer->gameType == GameType::ActualCombat) score = 0;
    ShootData shot = ShotOn(col, round);
    // At least 1, so a caller passing 0 or a negative damage still wounds the target and cannot
    // heal it.
    shot.hitDamage = shot.baseDamage = std::max(damage, 1);
    // Full accuracy cancels a CurDodge of up to 100 in GetAttackDamage, and a crit chance of 0
    // rules out doubling, so the damage arrives as given.
    shot.hitAccuracy = 100.0f;
    shot.hitCrit = 0.0f;
    shot.listResults->push_back(ShootResult::GetData(ID(), glm::vec3(0.0f), pos, 0.0f, -1, score, col));
    MultiOnCollider(shot, shot.listResults->back(), index);
}

void TargetObject::KilledWithRadius(int32_t round, int32_t damage, float killRadius) {
    if (!mTargetMgr) return;
    // Held as a copy, because a kill may change the round's list while this loop is still running.
    const TargetManager::TargetList list = mTargetMgr->GetRoundTargets(round);
    int n = 0;
    for (TargetObject* t : list) {
        if (t->ID() == ID() || t->IsDead || !t->m_objShape.Get()) continue;
        // A radius of 0 or less means no limit. The comparison is strict: with a radius of 5, a
        // target exactly 5 away is spared.
        if (killRadius > 0.0f && !(glm::distance(t->getWorldPos(), getWorldPos()) < killRadius)) continue;
        // The index rises only for targets that are struck, and playEffect turns it into the delay
        // of the score sound, so skipped targets leave no gap.
        t->Killed(n++, round, damage);
    }
}

void TargetObject::KilledWithRectangle(int32_t round, int32_t damage,
                                       const std::vector<glm::vec3>& rectangleList) {
    if (!mTargetMgr) return;
    const TargetManager::TargetList list = mTargetMgr->GetRoundTargets(round);
    int n = 0;
    for (TargetObject* t : list) {
        if (t->ID() == ID() || t->IsDead || !t->m_objShape.Get()) continue;
        // Takes the place of the distance test in KilledWithRadius; only the target's own position
        // counts, not its extent.
        if (!tarvo::Utils::IsPointInPolygon(t->getWorldPos(), rectangleList)) continue;
        t->Killed(n++, round, damage);
    }
}

void TargetObject::BoomAllTarget(int32_t /*targetID*/, int32_t round) {
    if (!mTargetMgr || !ModelCenter.Get()) return;
    // The victims are chosen before the first hit, which may change the round's list.
    TargetManager::TargetList victims;
    for (TargetObject* t : mTargetMgr->GetRoundTargets(round)) {
        const TargetData* shape = t->m_shape.Get();
        // Targets with a spreading explosion are taken even when they are dead or not real
        // targets, provided they have a centre.
        const bool spread =
            shape && dynamic_cast<ExplodSpreadEffect*>(shape->shape.aniPlayer.Get()) != nullptr;
        // The exploding target is not excluded by ID. MultiOnCollider marks it dead before
        // calling, and that is what makes the Alive test pass over it.
        if (((t->isRealTarget && Alive(*t)) || spread) && t->ModelCenter.Get()) victims.push_back(t);
    }
    const glm::vec3 source = CentreOf(*this);
    int n = 0;
    for (TargetObject* victim : victims)
        if (StrikeAlongRay(*victim, source, CentreOf(*victim), round, 0, n)) ++n;
}

// Narrows a list of the round's targets in steps: blockers leave first, then the source, then
// targets owning a collider in a blocker's shadow. Living real targets that remain are struck by a
// ray from the source.
void TargetObject::CheckSpreadTarget(int32_t targetID, int32_t round) {
    if (!mTargetMgr) return;
    // A copy: the registry's own list of the round keeps every target for its later round checks.
    TargetManager::TargetList list = mTargetMgr->GetRoundTargets(round);
    TargetObject* source = nullptr;
    for (TargetObject* t : list)
        if (t->ID() == targetID) source = t;
    if (!source) return;
    TargetManager::TargetList blockers;
    for (TargetObject* t : list)
        if (t->ID() != targetID && t->IsBlockExplod && Alive(*t) &&
            !TargetAttriExt::check(t->m_targetData.Attrib, TargetAttribs::IsPenetrative))
            blockers.push_back(t);
    std::vector<km::Handle<km::Collider>> shadow;
    for (TargetObject* b : blockers) {
        // A blocker leaves the list as well, so it shields others without being struck itself.
        EraseFirst(list, b);
        for (km::Collider* c : CheckBlockTarget(source, b))
            shadow.push_back(c->GetHandleAs<km::Collider>());
    }
    EraseFirst(list, source);
    for (const km::Handle<km::Collider>& c : shadow) {
        // One shadowed collider removes at most one target, the first living real one that owns
        // it; a collider whose owner has already left normally finds nothing.
        auto it = std::find_if(list.begin(), list.end(), [&](const TargetObject* t) {
            return t->isRealTarget && Alive(*t) && t->FindCollider(c.Get());
        });
        if (it != list.end()) list.erase(it);
    }
    const glm::vec3 from = source->getWorldPos();
    int n = 0;
    // Alive is tested at the strike, so a target killed by the chain of an earlier strike in this
    // loop is passed over.
    for (TargetObject* t : list)
        if (t->isRealTarget && Alive(*t) &&
            StrikeAlongRay(*t, from, t->getWorldPos(), round, kSpreadScore, n))
            ++n;
}

// Finds what lies behind a blocker by following the line from the origin's centre through the
// blocker's and onward. Missing targets or centres give an empty result.
std::vector<km::Collider*> TargetObject::CheckBlockTarget(const TargetObject* origin,
                                                          const TargetObject* start) {
    if (!origin || !start || !origin->ModelCenter.Get() || !start->ModelCenter.Get()) return {};
    const glm::vec3 p = CentreOf(*start);
    const glm::vec3 dir = glm::normalize(p - CentreOf(*origin));
    km::PhysicsHit end;
    // When the ray meets nothing behind the blocker, no shadow is cast and no target is shielded.
    if (!km::Physics::Raycast(p, dir, end, kRayLength)) return {};
    std::array<km::PhysicsHit, 256> hits;
    // The capsule spans from the blocker to the first thing behind it and is then swept onward.
    // With the blocker at 10 and that thing at 30 along the line, it covers 10 to 30 before
    // moving. The hits array has room for 256 entries.
    const int count =
        km::Physics::CapsuleCastAll(p, end.point, kShadowRadius, dir, km::Physics::kUnlimited, hits);
    std::vector<km::Collider*> colliders;
    for (int i = 0; i < count; ++i)
        if (km::Collider* c = hits[static_cast<size_t>(i)].GetCollider()) colliders.push_back(c);
    return colliders;
}

void TargetObject::DropDownRigibody() {
    if (auto* drop = dynamic_cast<DropDownTarget*>(aniPlayer.Get())) drop->OpenRigiAndDropDown();
}

void TargetObject::ClearAll() {
    m_dicScoreColliders.clear();
    audioPool.clearAll();
    fxPool.clearAll();
    // The players are stopped while their handles still lead to them; after the resets below they
    // could not be reached from here.
    if (km::ClipPlayer* p = m_aniEventCtrl.Get()) p->Stop();
    if (km::ClipPlayer* p = m_aniHitDeath.Get()) p->Stop();
    m_aniEventCtrl.Reset();
    m_aniHitDeath.Reset();
    m_transArrowRoot.Reset();
}
