/*
 * Handles a target that can be shot or dropped and breaks into chunks either way. A fatal shot
 * breaks it and calls DropDownRigibody() on the round's other living targets. A ground contact
 * sets mIsOnGround before it kills the target, so that a death() arriving from there goes to
 * Landed(), which shows the score and may add it to the player's total. mIsOnGround is thus what
 * separates the two kinds of death, and it must be set before Killed() is called.
 */
#include "targets/behaviours/drop/DropDownTarget.h"

#include <fmt/format.h>

#include "battle/match/ShootMediator.h"
#include "battle/view/BaseShootView.h"
#include "battle/view/ShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Events.h"
#include "engine/scene/Layers.h"
#include "frame/sound/SoundController.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "ui/FloatDamageText.h"

namespace {
constexpr int32_t kTimeRule = 1;
constexpr float kEndCheckDelay = 1.0f;
}  // namespace

void DropDownTarget::Start() {
    mAudioSource = corvane::PrepareCrush(*GetGameObject(), HidingObjs, draw);
}

float DropDownTarget::hit(ShootResult* sr, ShootData* /*data*/, int /*life*/) {
    Crushing(sr);
    return displayTime;
}

void DropDownTarget::Crushing(const ShootResult* sr) {
    km::GameObject* own = GetGameObject();
    corvane::CrushShell(*own, HidingObjs, {}, mAudioSource);
    TargetData* shape = targetObj ? targetObj->m_shape.Get() : nullptr;
    // Turns the model to the hit normal before the axes are read below, so the chunks fly
    // according to the hit. A landed target keeps its pose, and a zero normal is skipped because
    // it cannot be normalized.
    if (sr && !mIsOnGround && shape && glm::length(sr->hitNormal) > 0.0f) {
        km::Transform& model = shape->GetGameObject()->GetTransform();
        model.SetRotation(km::math::LookRotation(glm::normalize(sr->hitNormal), model.Up()));
    }
    const km::Transform& frame = corvane::ModelTransform(targetObj, *own);
    const glm::vec3 f = frame.Forward(), u = frame.Up(), r = frame.Right();
    for (const auto& h : Chunks) {
        km::GameObject* chunk = h.Get();
        if (!chunk) continue;
        chunk->SetActive(true);
        km::Rigidbody* body = chunk->GetComponent<km::Rigidbody>();
        if (body) {
            body->SetUseGravity(true);
            body->SetKinematic(false);
        }
        if (km::MeshCollider* mc = chunk->GetComponent<km::MeshCollider>()) mc->SetEnabled(true);
        const float u1 = corvane::BurstRange(draw, 0.2f, 0.5f);
        const float u2 = corvane::BurstRange(draw, -0.5f, 0.5f);
        // All three draws come before the body test, so a chunk without a body uses up as many
        // random numbers as one with a body and the later chunks keep their values.
        const float u3 = corvane::BurstRange(draw, -5.0f, 5.0f);
        if (!body) continue;
        // With u1 0.4, u2 -0.1 and ExplosionForce 200 the push is 200 f + 80 u - 20 r; with
        // ChunksRotation 20 and u3 3 the torque below is -60 f.
        body->AddForce((f + u1 * u + u2 * r) * ExplosionForce);
        body->AddRelativeTorque(f * -ChunksRotation * u3);
    }
}

float DropDownTarget::death(ShootResult* sr, ShootData* data) {
    const km::Handle<DropDownTarget> self = GetHandleAs<DropDownTarget>();
    Crushing(sr);
    // A landing ends here and does not go on to release the round's other targets.
    if (mIsOnGround) {
        Landed(sr);
        return displayTime;
    }
    TargetObject* me = targetObj;
    TargetManager* mgr = me ? me->GetTargetMgr() : nullptr;
    if (!mgr) return displayTime;
    // The round of the shot wins; the target's own mShootRound serves when there is no shot data.
    const int32_t round = data ? data->round : me->mShootRound;
    const int32_t id = me->ID();
    // A copy: a released target's reaction may change the registry's list.
    const TargetManager::TargetList round_targets = mgr->GetRoundTargets(round);
    for (TargetObject* t : round_targets) {
        // A reaction may also destroy this component, so the handle is checked before each further
        // target.
        if (!self.Get()) break;
        if (t && !t->IsDead && t->ID() != id) t->DropDownRigibody();
    }
    return displayTime;
}

void DropDownTarget::Landed(const ShootResult* sr) {
    if (km::AudioSource* s = dropDownSound.Get(); s && SoundController::IsSoundOn()) s->Play();
    // Without a shot result the score counts as 0, and the text still appears as +0.
    const int32_t score = sr ? sr->hitScore : 0;
    ShootMediator* m = targetObj ? targetObj->mediator() : nullptr;
    const BaseShootView* base = m ? m->baseView.Get() : nullptr;
    km::GameObject* root = base ? base->transTarget.Get() : nullptr;
    const km::GameObject* anchor = damageTextTrans.Get();
    const glm::vec3 at = (anchor ? anchor : GetGameObject())->GetTransform().GetPosition();
    FloatDamageText::SetContent(fmt::format("+{0}", score), at, root ? &root->GetTransform() : nullptr);
    // The floating text is already on its way at this point; under kTimeRule, or with no mediator,
    // only the scoring and the end check are left out.
    if (!m || (m->challenge && m->challenge->ConstraintType == kTimeRule)) return;
    ShootView* view = m->view.Get();
    if (!view || !m->CurPlayer) return;
    // Added before ShowCurrent() so that the view is handed a player with the new total.
    m->CurPlayer->curScore += score;
    view->ShowCurrent(m->CurPlayer, false);
    m->MatchEndForBottleLater(kEndCheckDelay);
}

void DropDownTarget::OnContactEnter(const km::ContactInfo& contact) {
    const km::GameObject* other = contact.otherObject.Get();
    if (mIsOnGround || !other || other->GetLayer() != km::Layers::NameToLayer("Ground")) return;
    // Recorded even when the target is already dead, so the wreck's later ground contacts return
    // early.
    mIsOnGround = true;
    TargetObject* t = targetObj;
    if (!t || t->IsDead) return;
    // Must precede Killed(): the drop force and mass have to be in place before the break that the
    // kill may cause. The cast yields null when the target's player is of another type, and the
    // values then stay as they are.
    if (auto* drop = dynamic_cast<DropDownTarget*>(t->aniPlayer.Get())) drop->modifyDropInfo();
    const ShootMediator* m = t->mediator();
    const int32_t round = m && m->CurPlayer ? m->CurPlayer->curRound : 0;
    t->Killed(0, round, t->Life());
}

void DropDownTarget::OpenRigiAndDropDown() {
    km::Rigidbody* body = GetGameObject()->GetComponent<km::Rigidbody>();
    if (!body) {
        km::Log::Error("OpenRigiAndDropDown target has no rigibody");
        return;
    }
    // A body that is already falling is left alone, so repeated calls change nothing.
    if (body->GetUseGravity() && !body->IsKinematic()) return;
    body->SetUseGravity(true);
    body->SetKinematic(false);
}

void DropDownTarget::modifyDropInfo() {
    // Overwrites the configured force for good; every later Crushing() of this component uses
    // dropForce.
    ExplosionForce = dropForce;
    for (const auto& h : Chunks)
        if (km::GameObject* chunk = h.Get())
            if (km::Rigidbody* body = chunk->GetComponent<km::Rigidbody>()) body->SetMass(dropMass);
}

KM_COMPONENT(DropDownTarget, "DropDownTarget", km::Field("Chunks", &DropDownTarget::Chunks),
             km::Field("HidingObjs", &DropDownTarget::HidingObjs),
             km::Field("damageTextTrans", &DropDownTarget::damageTextTrans),
             km::Field("ExplosionForce", &DropDownTarget::ExplosionForce),
             km::Field("ChunksRotation", &DropDownTarget::ChunksRotation),
             km::Field("displayTime", &DropDownTarget::displayTime),
             km::Field("dropDownSound", &DropDownTarget::dropDownSound),
             km::Field("dropForce", &DropDownTarget::dropForce),
             km::Field("dropMass", &DropDownTarget::dropMass),
             km::Field("brokenMass", &DropDownTarget::brokenMass));
