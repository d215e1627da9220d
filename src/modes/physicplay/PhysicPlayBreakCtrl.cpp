/*
 * Runs a breakable prop that is released, shattered, thrown whole or set off as an explosive. A
 * shot arrives in `death`, a contact in DeathTarget and a neighbour's explosion in OnBoomDestroy;
 * shattering leads through Crushing, which hides the model and pushes the pieces. An exploding
 * prop broadcasts a blast that it hears itself, and a blast can set off further props inside the
 * same call. That is why the state is changed before a broadcast and checked again after it.
 */
#include "modes/physicplay/PhysicPlayBreakCtrl.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "frame/uifx/DelayDisable.h"
#include "frame/util/UtilitySources.h"
#include "modes/physicplay/PhysicPlayPieces.h"
#include "targets/model/TargetObject.h"

using physicplay::RigiBodyList;

void PhysicPlayBreakCtrl::Awake() {
    km::Messenger::MarkAsPermanent(physicplay::kOpenAllRigibody);
    km::Messenger::MarkAsPermanent(physicplay::kBoomDestroy);
    // Both listeners go through a handle, so a late message finds null instead of a destroyed
    // component.
    const km::Handle<PhysicPlayBreakCtrl> self = GetHandleAs<PhysicPlayBreakCtrl>();
    open_ = km::Subscription(km::Messenger::AddListener<RigiBodyList>(
        physicplay::kOpenAllRigibody, [self](const RigiBodyList& list) {
            if (PhysicPlayBreakCtrl* c = self.Get()) c->OnOpenRigibody(list);
        }));
    boom_ = km::Subscription(km::Messenger::AddListener<physicplay::BlastPoint, float, float>(
        physicplay::kBoomDestroy, [self](const physicplay::BlastPoint& p, float range, float power) {
            if (PhysicPlayBreakCtrl* c = self.Get()) c->OnBoomDestroy(p.position, range, power);
        }));
}

void PhysicPlayBreakCtrl::OnDestroy() {
    open_.Cancel();
    boom_.Cancel();
}

void PhysicPlayBreakCtrl::Start() {
    Collect();
}

// Gathers the bodies under the model and the pieces, once only. Start calls it, and a shot or
// contact that comes earlier does so through `death` or Crushing.
void PhysicPlayBreakCtrl::Collect() {
    if (collected_) return;
    collected_ = true;
    mModelRigis.clear();
    if (km::GameObject* m = model.Get()) {
        std::vector<km::Rigidbody*> bodies;
        m->GetComponentsInChildren(bodies, true);
        for (km::Rigidbody* b : bodies)
            mModelRigis.push_back(b->GetHandleAs<km::Rigidbody>());
    }
    physicplay::CollectParts(partsModel.Get(), parts);
}

bool PhysicPlayBreakCtrl::ModelShown() const {
    const km::GameObject* m = model.Get();
    return m && m->IsActiveInHierarchy();
}

// Only the first body counts, as the loop ends after one round. If there is none, or it has been
// destroyed, the position of this object is used.
glm::vec3 PhysicPlayBreakCtrl::GetModelRigiPos() const {
    for (const auto& h : mModelRigis) {
        if (const km::Rigidbody* b = h.Get()) return b->GetGameObject()->GetTransform().GetPosition();
        break;
    }
    return GetGameObject()->GetTransform().GetPosition();
}

// Places the effect at the local position of the model's first child, or at zero without one. The
// model is hidden last, and from then on ModelShown is false and the prop counts as broken.
void PhysicPlayBreakCtrl::BreakEffect() {
    if (km::AudioSource* a = mAudioSource.Get()) a->Play();
    km::GameObject* m = model.Get();
    if (const km::GameObject* e = effect.Get()) {
        if (DelayDisable* d = e->GetComponentInChildren<DelayDisable>(true)) {
            km::Transform* first =
                m && m->GetTransform().GetChildCount() > 0 ? m->GetTransform().GetChild(0) : nullptr;
            d->PlayEff(first ? first->GetLocalPosition() : glm::vec3(0.0f), nullptr, true);
        }
    }
    if (m) m->SetActive(false);
}

// Gives the pieces the local pose of the model's first child, so they appear where that child has
// moved to. Without a model, pieces or a child the pose is left alone.
void PhysicPlayBreakCtrl::AlignParts() {
    km::GameObject* m = model.Get();
    km::GameObject* p = partsModel.Get();
    if (!m || !p || m->GetTransform().GetChildCount() == 0) return;
    const km::Transform* first = m->GetTransform().GetChild(0);
    p->GetTransform().SetLocalPosition(first->GetLocalPosition());
    p->GetTransform().SetLocalRotation(first->GetLocalRotation());
}

// Hides the model, then shows the pieces in its place and pushes them along `d`. The pieces are
// aligned before they are switched on, so they do not show up at their old pose first.
void PhysicPlayBreakCtrl::Crushing(const glm::vec3& d) {
    Collect();
    BreakEffect();
    km::GameObject* p = partsModel.Get();
    if (!p) return;
    AlignParts();
    p->SetActive(true);
    const km::Transform& own = GetGameObject()->GetTransform();
    for (const auto& h : parts) {
        km::Rigidbody* body = physicplay::FreePiece(h.Get());
        if (!body) continue;
        const float r1 = corvane::UtilitySources::Range(-explosionRandom, explosionRandom);
        const float r2 = corvane::UtilitySources::Range(-explosionRandom, explosionRandom);
        glm::vec3 push = d;
        // When `d` points almost exactly along x, y or z, the scatter is added along two other
        // axes of the prop. For an unrotated prop with d = (0, 0, 1), r1 = 0.2 and r2 = -0.1, the
        // push is (-0.1, 0.2, 1). A diagonal such as (0.7, 0, 0.7) passes unchanged, and so does a
        // zero vector, which leaves the pieces without an impulse.
        if (d.x > 0.95f)
            push = d + r1 * own.Up() + r2 * own.Forward();
        else if (d.y > 0.95f)
            push = d + r1 * own.Forward() + r2 * own.Right();
        else if (d.z > 0.95f)
            push = d + r1 * own.Up() + r2 * own.Right();
        body->AddForce(push * explosionForce, km::ForceMode::Impulse);
    }
}

void PhysicPlayBreakCtrl::Crushing(const ShootResult* /*sr*/) {
    const TargetObject* t = targetObj;
    const TargetObject* root = t;
    // Climbs at most two parents, so a nested part breaks in the direction its outer target faces.
    if (t && t->FatherObj) root = t->FatherObj->FatherObj ? t->FatherObj->FatherObj : t->FatherObj;
    const km::GameObject* shape = root ? root->m_objShape.Get() : nullptr;
    if (!shape) shape = GetGameObject();
    Crushing(shape->GetTransform().Forward());
}

float PhysicPlayBreakCtrl::death(ShootResult* sr, ShootData* /*data*/) {
    Collect();
    if (Explosive()) {
        // Set before the blast is sent, since this prop listens to the same message and would
        // otherwise react to its own explosion.
        isSelfBoom = true;
        physicplay::TracePhysics("boom", targetObj);
        // An explosive prop that is shot shows only its effect and hides; no pieces are released
        // on this path.
        BreakEffect();
        physicplay::BroadcastBoom(GetModelRigiPos(), boomRange, boomPower);
    } else {
        physicplay::TracePhysics("break", targetObj, "shot");
        // Breaking comes before the release: with the model already hidden, this prop ignores its
        // own message in OnOpenRigibody.
        Crushing(sr);
        physicplay::BroadcastOpen(physicplay::OwnList(targetObj));
    }
    return displayTime;
}

void PhysicPlayBreakCtrl::DeathTarget(const glm::vec3& point, const glm::vec3& direction) {
    DeathTargetAs(point, direction, "contact");
}

// `how` only labels the trace, and the point is not used. The caller's direction goes straight to
// Crushing.
void PhysicPlayBreakCtrl::DeathTargetAs(const glm::vec3& /*point*/, const glm::vec3& direction,
                                        std::string_view how) {
    physicplay::TracePhysics("break", targetObj, how);
    const km::Handle<PhysicPlayBreakCtrl> self = GetHandleAs<PhysicPlayBreakCtrl>();
    Crushing(direction);
    // One value other than zero is enough for a blast. The prop does not answer it itself, because
    // Crushing has hidden the model and OnBoomDestroy stops at ModelShown.
    if (boomPower != 0.0f || boomRange != 0.0f) {
        physicplay::TracePhysics("boom", targetObj);
        physicplay::BroadcastBoom(GetModelRigiPos(), boomRange, boomPower);
    } else {
        physicplay::BroadcastOpen(physicplay::OwnList(targetObj));
    }
    // A nested listener may have cleared the round (and the record) or unloaded the field.
    if (self.Get() && targetObj) targetObj->DestroyTargetDelay(displayTime);
}

void PhysicPlayBreakCtrl::OnOpenRigibody(const RigiBodyList& list) {
    if (!collected_ || !ModelShown()) return;
    if (!list.Releases(physicplay::RowId(targetObj))) return;
    bool released = false;
    // Release stands on the left of the `||` so that it runs for each body. On the right it would
    // be skipped after the first success, and the other bodies would stay held.
    for (const auto& h : mModelRigis)
        released = physicplay::Release(h.Get()) || released;
    if (released) physicplay::TracePhysics("release", targetObj);
}

// Lets go of all props first, then reacts only if it lies closer than `range`. It then explodes in
// turn, is thrown whole, or breaks into pieces, in that order of choice.
void PhysicPlayBreakCtrl::OnBoomDestroy(const glm::vec3& position, float range, float power) {
    // The prop's own explosion comes back through this listener and ends here.
    if (isSelfBoom) return;
    const TargetObject* t = targetObj;
    if (!t || t->IsDead || !t->isRealTarget || !ModelShown()) return;
    const km::Handle<PhysicPlayBreakCtrl> self = GetHandleAs<PhysicPlayBreakCtrl>();
    physicplay::BroadcastOpen({});
    // The release may have reached listeners that cleared this prop's round or its field.
    if (!self.Get() || !targetObj || targetObj->IsDead || !ModelShown()) return;
    // The comparison is strict, so a prop exactly at the range is left alone.
    if (!(glm::distance(GetModelRigiPos(), position) < range)) return;
    if (Explosive()) {
        // The zero direction gives the pieces no impulse in Crushing. The next blast is sent from
        // inside this call, so a chain of explosives runs nested, and each prop hides its model
        // before it passes the blast on.
        DeathTargetAs(glm::vec3(0.0f), glm::vec3(0.0f), "blast");
        return;
    }
    // A prop without pieces cannot shatter, so it stays alive and is thrown whole. Its motion is
    // cleared first, so that the result depends on this blast and not on earlier speed. The
    // blast's own power is used only here.
    if (parts.empty()) {
        for (const auto& h : mModelRigis) {
            if (km::Rigidbody* b = h.Get()) {
                b->SetVelocity(glm::vec3(0.0f));
                b->SetAngularVelocity(glm::vec3(0.0f));
                b->AddExplosionForce(power, position, range, 0.0f, km::ForceMode::Force);
            }
        }
        return;
    }
    physicplay::TracePhysics("break", targetObj, "blast");
    // The removal is scheduled before the pieces are looked up, so a prop that has no partsModel
    // still goes after displayTime.
    targetObj->DestroyTargetDelay(displayTime);
    BreakEffect();
    km::GameObject* p = partsModel.Get();
    if (!p) return;
    AlignParts();
    p->SetActive(true);
    for (const auto& h : parts) {
        // A change of velocity ignores mass, so big and small pieces fly alike. The strength is
        // fixed and does not follow `power`.
        if (km::Rigidbody* body = physicplay::FreePiece(h.Get()))
            body->AddExplosionForce(50.0f, position, range, 10.0f, km::ForceMode::VelocityChange);
    }
}

// mModelRigis and parts are not registered, because Collect fills them from model and partsModel.
KM_COMPONENT(PhysicPlayBreakCtrl, "PhysicPlayBreakCtrl",
             km::Field("elementType", &PhysicPlayBreakCtrl::elementType),
             km::Field("explosionForce", &PhysicPlayBreakCtrl::explosionForce),
             km::Field("explosionRandom", &PhysicPlayBreakCtrl::explosionRandom),
             km::Field("displayTime", &PhysicPlayBreakCtrl::displayTime),
             km::Field("effect", &PhysicPlayBreakCtrl::effect),
             km::Field("mAudioSource", &PhysicPlayBreakCtrl::mAudioSource),
             km::Field("model", &PhysicPlayBreakCtrl::model),
             km::Field("partsModel", &PhysicPlayBreakCtrl::partsModel),
             km::Field("boomPower", &PhysicPlayBreakCtrl::boomPower),
             km::Field("boomRange", &PhysicPlayBreakCtrl::boomRange),
             km::Field("poundSpeed", &PhysicPlayBreakCtrl::poundSpeed),
             km::Field("fallOffHeight", &PhysicPlayBreakCtrl::fallOffHeight),
             km::Field("isGroundBreak", &PhysicPlayBreakCtrl::isGroundBreak),
             km::Field("isInsulator", &PhysicPlayBreakCtrl::isInsulator),
             km::Field("rollSoundTime", &PhysicPlayBreakCtrl::rollSoundTime));
