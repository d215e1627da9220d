/*
 * Turns a hit on one of five colliders into a loose limb thrown from the figure. hit matches the
 * struck object's name against the drop colliders, switches off the animator of that side, has
 * DropPartOfBody spawn and throw the limb, then hides the part it replaces. The file-local helpers
 * accept empty handles, so an unset collider or animator just skips its step. Awake has to run
 * before the first hit, because it fills the animator handles that hit switches off.
 */
#include "targets/behaviours/drop/FeituDropArmController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ObjectTemplate.h"

namespace {

// The static string keeps the returned reference valid when the handle is empty. Callers test the
// handle first, since an unset collider would otherwise match an object whose name is empty.
const std::string& NameOf(const km::Handle<km::Collider>& h) {
    static const std::string none;
    const km::Collider* c = h.Get();
    return c ? c->GetGameObject()->GetName() : none;
}

km::GameObject* ObjectOf(const km::Handle<km::Collider>& h) {
    km::Collider* c = h.Get();
    return c ? c->GetGameObject() : nullptr;
}

void SwitchOff(const km::Handle<km::Animator>& h) {
    if (km::Animator* a = h.Get()) a->SetEnabled(false);
}

void Hide(const km::Handle<km::Collider>& h) {
    if (km::GameObject* go = ObjectOf(h)) go->SetActive(false);
}

km::Handle<km::Animator> AnimatorOf(const km::Handle<km::Collider>& h) {
    const km::GameObject* go = ObjectOf(h);
    km::Animator* a = go ? go->GetComponent<km::Animator>() : nullptr;
    return a ? a->GetHandleAs<km::Animator>() : km::Handle<km::Animator>{};
}

const km::Transform* TransformOf(const km::Handle<km::Collider>& h) {
    const km::GameObject* go = ObjectOf(h);
    return go ? &go->GetTransform() : nullptr;
}

}  // namespace

void FeituDropArmController::Awake() {
    // The hand and gun branches of hit reuse these arm animators. An arm object without an
    // animator leaves an empty handle, which SwitchOff ignores.
    mLeftArmAnim = AnimatorOf(dropLeftArmCol);
    mRightArmAnim = AnimatorOf(dropRightArmCol);
    if (km::Collider* gun = gunHitCol.Get()) gun->SetEnabled(true);
}

bool FeituDropArmController::IsHitDropPart(const km::Collider* col) const {
    if (!col) return false;
    const std::string& name = col->GetGameObject()->GetName();
    // Names are compared, not pointers, so a different collider on an equally named object counts
    // as a drop part too.
    for (const auto* h : {&dropLeftArmCol, &dropLeftHandCol, &dropRightArmCol, &dropRightHandCol, &gunHitCol})
        if (h->Get() && NameOf(*h) == name) return true;
    return false;
}

float FeituDropArmController::hit(ShootResult* sr, ShootData* /*data*/, int /*life*/) {
    const km::Collider* col = sr ? sr->hitCollider.Get() : nullptr;
    if (!col) return displayTime;
    const std::string name = col->GetGameObject()->GetName();
    const auto is = [&name](const km::Handle<km::Collider>& h) { return h.Get() && NameOf(h) == name; };
    // Asked before the arm is hidden: if the hand sits under the arm, hiding the arm first would
    // make this false and the hand would not fall. A hand shot off earlier is already inactive, so
    // an arm hit does not drop it twice.
    const auto handStillOn = [](const km::Handle<km::Collider>& hand) {
        const km::GameObject* go = ObjectOf(hand);
        return go && go->IsActiveInHierarchy();
    };
    if (is(dropLeftArmCol)) {
        SwitchOff(mLeftArmAnim);
        if (handStillOn(dropLeftHandCol)) DropPartOfBody(leftHandPrefab, TransformOf(dropLeftHandCol));
        DropPartOfBody(leftArmPrefab, TransformOf(dropLeftArmCol));
        Hide(dropLeftArmCol);
    } else if (is(dropLeftHandCol)) {
        SwitchOff(mLeftArmAnim);
        DropPartOfBody(leftHandPrefab, TransformOf(dropLeftHandCol));
        Hide(dropLeftHandCol);
    } else if (is(dropRightArmCol)) {
        SwitchOff(mRightArmAnim);
        if (handStillOn(dropRightHandCol)) DropPartOfBody(rightHandPrefab, TransformOf(dropRightHandCol));
        DropPartOfBody(rightArmPrefab, TransformOf(dropRightArmCol));
        Hide(dropRightArmCol);
    } else if (is(dropRightHandCol) || is(gunHitCol)) {
        SwitchOff(mRightArmAnim);
        // The limb appears at the right hand's transform even when the gun was the part struck.
        DropPartOfBody(rightHandPrefab, TransformOf(dropRightHandCol));
        Hide(dropRightHandCol);
    }
    return displayTime;
}

km::GameObject* FeituDropArmController::DropPartOfBody(std::string_view partsName,
                                                       const km::Transform* partsTran) {
    // TransformOf gives null for an unset collider; no limb is made then, but hit still answers
    // displayTime.
    if (!partsTran) return nullptr;
    const TemplateRef prefab = TemplateLoader::Load("Prefabs/Targets/" + std::string(partsName));
    if (!prefab) return nullptr;
    km::GameObject* limb = prefab->Instantiate(nullptr, partsTran->GetPosition(), partsTran->GetRotation());
    if (!limb) return nullptr;
    km::Rigidbody* body = limb->GetComponent<km::Rigidbody>();
    if (body) {
        body->SetUseGravity(true);
        body->SetKinematic(false);
    }
    if (km::Collider* c = limb->GetComponent<km::Collider>()) c->SetEnabled(true);
    const km::Transform& model = corvane::ModelTransform(targetObj, *GetGameObject());
    // Both numbers are drawn even if the limb has no body, so a limb uses the random source the
    // same way in either case. With ExplosionForce 200, u1 = 0.5 and u2 = -0.2 the push is 200
    // forward, 100 up and 40 to the model's left.
    const float u1 = corvane::BurstRange(draw, 0.4f, 0.6f);
    const float u2 = corvane::BurstRange(draw, -0.4f, 0.4f);
    if (body) {
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        body->AddForce((model.Forward() + u1 * model.Up() + u2 * model.Right()) * ExplosionForce);
    }
    const km::Handle<km::GameObject> h = limb->GetHandle();
    // The handle, not the pointer, is kept for the delay, so a limb destroyed earlier is simply
    // skipped.
    corvane::Game::DelayedCall(
        [h] {
            if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
        },
        kLimbSeconds);
    return limb;
}

KM_COMPONENT(FeituDropArmController, "FeituDropArmController",
             km::Field("ExplosionForce", &FeituDropArmController::ExplosionForce),
             km::Field("displayTime", &FeituDropArmController::displayTime),
             km::Field("dropLeftArmCol", &FeituDropArmController::dropLeftArmCol),
             km::Field("dropLeftHandCol", &FeituDropArmController::dropLeftHandCol),
             km::Field("dropRightArmCol", &FeituDropArmController::dropRightArmCol),
             km::Field("dropRightHandCol", &FeituDropArmController::dropRightHandCol),
             km::Field("gunHitCol", &FeituDropArmController::gunHitCol),
             km::Field("leftArmPrefab", &FeituDropArmController::leftArmPrefab),
             km::Field("leftHandPrefab", &FeituDropArmController::leftHandPrefab),
             km::Field("rightArmPrefab", &FeituDropArmController::rightArmPrefab),
             km::Field("rightHandPrefab", &FeituDropArmController::rightHandPrefab));
