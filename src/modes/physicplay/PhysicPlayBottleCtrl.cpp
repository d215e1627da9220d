/*
 * Runs a breakable bottle or can, from being held, through its release, to its shattering by a
 * shot, a fall or a blast. The shot and the fall both arrive in `death`, where mIsOnGround picks
 * the branch, while a blast is handled wholly in OnBoomDestroy. The model being visible serves as
 * the mark of an unbroken bottle: BreakEffect hides it, and the message handlers return early once
 * it is hidden. Broadcasts can run other listeners that change or destroy this bottle, so the code
 * checks its own handle again after sending one.
 */
#include "modes/physicplay/PhysicPlayBottleCtrl.h"

#include <fmt/format.h>

#include "battle/match/ShootMediator.h"
#include "battle/view/BaseShootView.h"
#include "battle/view/ShootView.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "frame/sound/SoundController.h"
#include "frame/uifx/DelayDisable.h"
#include "frame/util/UtilitySources.h"
#include "modes/physicplay/PhysicPlayPieces.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "ui/FloatDamageText.h"

using physicplay::RigiBodyList;

namespace {
float U(float a, float b) {
    return corvane::UtilitySources::Range(a, b);
}
}  // namespace

void PhysicPlayBottleCtrl::Awake() {
    km::Messenger::MarkAsPermanent(physicplay::kOpenAllRigibody);
    km::Messenger::MarkAsPermanent(physicplay::kBoomDestroy);
    // The listeners keep a handle, so a message delivered after the component is gone has no
    // effect.
    const km::Handle<PhysicPlayBottleCtrl> self = GetHandleAs<PhysicPlayBottleCtrl>();
    open_ = km::Subscription(km::Messenger::AddListener<RigiBodyList>(
        physicplay::kOpenAllRigibody, [self](const RigiBodyList& list) {
            if (PhysicPlayBottleCtrl* c = self.Get()) c->OnOpenRigibody(list);
        }));
    boom_ = km::Subscription(km::Messenger::AddListener<physicplay::BlastPoint, float, float>(
        physicplay::kBoomDestroy, [self](const physicplay::BlastPoint& p, float range, float power) {
            if (PhysicPlayBottleCtrl* c = self.Get()) c->OnBoomDestroy(p.position, range, power);
        }));
}

void PhysicPlayBottleCtrl::OnDestroy() {
    // Ends both subscriptions with the component, so the messenger keeps no listener for it.
    open_.Cancel();
    boom_.Cancel();
}

void PhysicPlayBottleCtrl::Start() {
    Collect();
}

// Looks up the effect, the body and the pieces once. Start calls it, and so do Crushing and
// OnOpenRigibody, so that a shot or a release that comes before Start still finds them; collected_
// makes the repeated calls free.
void PhysicPlayBottleCtrl::Collect() {
    if (collected_) return;
    collected_ = true;
    if (const km::GameObject* e = hitEffect.Get())
        if (DelayDisable* d = e->GetComponentInChildren<DelayDisable>(true))
            mHitEffect = d->GetHandleAs<DelayDisable>();
    if (const km::GameObject* m = model.Get())
        if (km::Rigidbody* b = m->GetComponentInChildren<km::Rigidbody>(true))
            mModelRigi = b->GetHandleAs<km::Rigidbody>();
    physicplay::CollectParts(partsModel.Get(), parts);
}

// False for a missing model as well as for a hidden one, so a bottle without a model ignores
// releases and blasts.
bool PhysicPlayBottleCtrl::ModelShown() const {
    const km::GameObject* m = model.Get();
    return m && m->IsActiveInHierarchy();
}

// In the air it plays the shot sound and the hit effect, on the ground only the drop sound. The
// sound setting silences the audio but not the effect. Hiding the model at the end is what marks
// the bottle as broken.
void PhysicPlayBottleCtrl::BreakEffect() {
    const bool soundOn = SoundController::IsSoundOn();
    if (!mIsOnGround) {
        if (km::AudioSource* a = shootSound.Get(); a && soundOn) a->Play();
        if (DelayDisable* d = mHitEffect.Get()) d->PlayEff(glm::vec3(0.0f), nullptr, true);
    } else if (km::AudioSource* a = dropDownSound.Get(); a && soundOn) {
        a->Play();
    }
    if (km::GameObject* m = model.Get()) m->SetActive(false);
}

// Swaps the model for its pieces and pushes each one. `sr` is null when the bottle broke on the
// ground, so it is read only with a fallback.
void PhysicPlayBottleCtrl::Crushing(const ShootResult* sr) {
    Collect();
    BreakEffect();
    km::GameObject* p = partsModel.Get();
    if (!p) return;
    const km::GameObject* m = model.Get();
    // The body may have moved since the bottle was set up, so its local pose is copied to the
    // pieces; otherwise they would appear at the old place. The model is already hidden here, but
    // its transform can still be read.
    if (const km::Rigidbody* body = mModelRigi.Get(); body && m && m->GetTransform().GetChildCount() > 0) {
        p->GetTransform().SetLocalPosition(body->GetGameObject()->GetTransform().GetLocalPosition());
        p->GetTransform().SetLocalRotation(body->GetGameObject()->GetTransform().GetLocalRotation());
    }
    p->SetActive(true);
    // The facing comes from the target's shape, or from this object if there is none. The centre
    // starts at the same place and is replaced by ModelCenter when the target has one.
    const km::GameObject* shape = targetObj ? targetObj->m_objShape.Get() : nullptr;
    if (!shape) shape = GetGameObject();
    const glm::vec3 forward = shape->GetTransform().Forward();
    const glm::vec3 right = shape->GetTransform().Right();
    const glm::vec3 up(0, 1, 0);
    const glm::vec3 left(-1, 0, 0);
    glm::vec3 centre = shape->GetTransform().GetPosition();
    if (targetObj)
        if (const km::GameObject* c = targetObj->ModelCenter.Get()) centre = c->GetTransform().GetPosition();
    for (const auto& h : parts) {
        km::Rigidbody* body = physicplay::FreePiece(h.Get());
        if (!body) continue;
        glm::vec3 push;
        if (mIsOnGround) {
            // No forward part here: the pieces hop up and scatter along the x axis. With the
            // default dropForce of 500, the upward factor of 0.1 to 0.3 gives a force of 50 to
            // 150, and the sideways part reaches 400 either way.
            push = up * U(0.1f, 0.3f) + left * U(-0.8f, 0.8f);
            // Replaces the field itself, because the shared AddForce line below multiplies by
            // ExplosionForce in every branch.
            ExplosionForce = dropForce;
            body->SetMass(dropMass);
        } else if (isCanned) {
            // Without a shot result the hit point is the centre, so `away` is zero. The length
            // test below then keeps normalize from dividing by zero. With the centre at (0, 1, 0)
            // and a hit at (0, 1, -0.2), `away` becomes (0, 0, 1) and adds 0.5 along z at the
            // default rate.
            const glm::vec3 hitPoint = sr ? sr->hitRealPos : centre;
            const glm::vec3 away = centre - hitPoint;
            push =
                forward +
                (glm::length(away) > 0.0f ? glm::normalize(away) : glm::vec3(0.0f)) * cannedRealExploreRate +
                up * U(cannedMinUp, cannedMaxUp);
        } else {
            // With the default ExplosionForce of 200 the forward force is 200, the upward one 40
            // to 100, and the sideways one at most 100 either way.
            push = forward + up * U(0.2f, 0.5f) + left * U(-0.5f, 0.5f);
        }
        body->AddForce(push * ExplosionForce, km::ForceMode::Force);
        // Random spin around two axes, drawn anew for each piece so that they do not tumble alike.
        body->AddTorque(forward * U(-100.0f, 100.0f), km::ForceMode::Force);
        body->AddTorque(right * U(-100.0f, 100.0f), km::ForceMode::Force);
    }
}

// Two ways lead here: a shot in the air, and KilledByDropDown, which sets mIsOnGround before it
// kills the target. The returned time is the same for both.
float PhysicPlayBottleCtrl::death(ShootResult* sr, ShootData* /*data*/) {
    if (mIsOnGround) {
        physicplay::TracePhysics("break", targetObj, "ground");
        Crushing(nullptr);
        // The score is added before the match is asked about its end, so that the question is
        // answered with this bottle counted.
        AddScore(targetObj);
        if (targetObj)
            if (ShootMediator* m = targetObj->mediator()) m->MatchEndForBottle();
    } else {
        physicplay::TracePhysics("break", targetObj, "shot");
        // The broadcast may destroy this bottle through another listener, so the handle is tested
        // before Crushing touches any member.
        const km::Handle<PhysicPlayBottleCtrl> self = GetHandleAs<PhysicPlayBottleCtrl>();
        physicplay::BroadcastOpen(physicplay::OwnList(targetObj));
        if (self.Get()) Crushing(sr);
    }
    return displayTime;
}

void PhysicPlayBottleCtrl::KilledByDropDown() {
    if (mIsOnGround) return;
    // Set before Killed, because `death` reads it to take the ground branch. It also stops later
    // ground contacts from killing the bottle again, and a target that is already dead gets the
    // flag and nothing more.
    mIsOnGround = true;
    TargetObject* t = targetObj;
    if (!t || t->IsDead) return;
    const ShootMediator* m = t->mediator();
    // Falls back to round 0 when there is no match or no current player.
    const int32_t round = m && m->CurPlayer ? m->CurPlayer->curRound : 0;
    t->Killed(0, round, t->Life());
}

// Does nothing without a controller, without zones, or when the first zone has no positive score.
// A match with a current player is needed to change the total, but the floating text is shown
// without one too.
void PhysicPlayBottleCtrl::AddScore(TargetObject* target) {
    const corvane::TargetController* ctrl = target ? target->targetCtrl.Get() : nullptr;
    if (!ctrl || ctrl->colliders.empty() || ctrl->colliders[0].score <= 0) return;
    const int32_t score = ctrl->colliders[0].score;
    ShootMediator* m = target->mediator();
    if (m && m->CurPlayer) {
        m->CurPlayer->curScore += score;
        if (ShootView* v = m->view.Get()) v->ShowCurrent(m->CurPlayer, false);
    }
    const BaseShootView* view = m ? m->baseView.Get() : nullptr;
    km::GameObject* root = view ? view->transTarget.Get() : nullptr;
    const km::Rigidbody* body = mModelRigi.Get();
    // Uses the body's position, since the body may have moved away from this object by the time it
    // scores.
    const glm::vec3 at = body ? body->GetGameObject()->GetTransform().GetPosition()
                              : GetGameObject()->GetTransform().GetPosition();
    FloatDamageText::SetContent(fmt::format("+{0}", score), at, root ? &root->GetTransform() : nullptr);
}

void PhysicPlayBottleCtrl::OnOpenRigibody(const RigiBodyList& list) {
    // A bottle without a target record can still be released, as long as its model is shown.
    if ((targetObj && targetObj->IsDead) || !ModelShown()) return;
    if (!list.Releases(physicplay::RowId(targetObj))) return;
    Collect();
    if (physicplay::Release(mModelRigi.Get())) physicplay::TracePhysics("release", targetObj);
}

// Releases first and measures afterwards, so a blast that is too far away to break this bottle
// still sets the props loose.
void PhysicPlayBottleCtrl::OnBoomDestroy(const glm::vec3& position, float range, float /*power*/) {
    const TargetObject* t = targetObj;
    if (!t || t->IsDead || !t->isRealTarget || !ModelShown()) return;
    const km::Handle<PhysicPlayBottleCtrl> self = GetHandleAs<PhysicPlayBottleCtrl>();
    physicplay::BroadcastOpen({});
    // Repeats the checks made above, because the release may have removed this object, cleared its
    // target or broken it in the meantime.
    if (!self.Get() || !targetObj || targetObj->IsDead || !ModelShown()) return;
    const km::Rigidbody* body = mModelRigi.Get();
    const glm::vec3 at = body ? body->GetGameObject()->GetTransform().GetPosition()
                              : GetGameObject()->GetTransform().GetPosition();
    // The range itself is outside: at a range of 5, a bottle at distance 5 stays whole. The
    // negated form also turns away a distance that is not a number.
    if (!(glm::distance(at, position) < range)) return;
    physicplay::TracePhysics("break", targetObj, "blast");
    AddScore(targetObj);
    targetObj->DestroyTargetDelay(displayTime);
    BreakEffect();
    km::GameObject* p = partsModel.Get();
    if (!p) return;
    p->SetActive(true);
    // The push is applied as a change of velocity, so light and heavy pieces are thrown alike.
    for (const auto& h : parts)
        if (km::Rigidbody* piece = physicplay::FreePiece(h.Get()))
            piece->AddExplosionForce(50.0f, position, range, 10.0f, km::ForceMode::VelocityChange);
}

// Contacts with other layers leave mIsOnGround false, so a bottle that merely bumps into the
// structure goes on waiting for the ground.
void PhysicPlayBottleCollusionHandler::OnContactEnter(const km::ContactInfo& info) {
    PhysicPlayBottleCtrl* bottle = bottleCtrl.Get();
    const km::GameObject* other = info.otherObject.Get();
    if (!bottle || bottle->mIsOnGround || !other || other->GetLayer() != km::Layers::NameToLayer("Ground"))
        return;
    bottle->KilledByDropDown();
}

// The body, the piece list and the effect component are not registered here; Collect derives them
// from hitEffect, model and partsModel.
KM_COMPONENT(PhysicPlayBottleCtrl, "PhysicPlayBottleCtrl",
             km::Field("isCanned", &PhysicPlayBottleCtrl::isCanned),
             km::Field("cannedRealExploreRate", &PhysicPlayBottleCtrl::cannedRealExploreRate),
             km::Field("cannedMinUp", &PhysicPlayBottleCtrl::cannedMinUp),
             km::Field("cannedMaxUp", &PhysicPlayBottleCtrl::cannedMaxUp),
             km::Field("ExplosionForce", &PhysicPlayBottleCtrl::ExplosionForce),
             km::Field("dropForce", &PhysicPlayBottleCtrl::dropForce),
             km::Field("displayTime", &PhysicPlayBottleCtrl::displayTime),
             km::Field("hitEffect", &PhysicPlayBottleCtrl::hitEffect),
             km::Field("dropDownSound", &PhysicPlayBottleCtrl::dropDownSound),
             km::Field("shootSound", &PhysicPlayBottleCtrl::shootSound),
             km::Field("dropMass", &PhysicPlayBottleCtrl::dropMass),
             km::Field("model", &PhysicPlayBottleCtrl::model),
             km::Field("partsModel", &PhysicPlayBottleCtrl::partsModel));
KM_COMPONENT(PhysicPlayBottleCollusionHandler, "PhysicPlayBottleCollusionHandler",
             km::Field("bottleCtrl", &PhysicPlayBottleCollusionHandler::bottleCtrl));
