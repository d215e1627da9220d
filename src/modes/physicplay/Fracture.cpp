/*
 * Replaces an object with a copy of its broken form when it strikes hard enough, then removes the
 * object. OnContactEnter does all of it in one pass: it tests the impact speed, places the copy,
 * and gives the pieces their look, motion and colliders. The pieces and the copy are removed by
 * delayed calls that do not depend on this component, since it is gone by then.
 */
#include "modes/physicplay/Fracture.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/RunTimeBodies.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/util/UtilitySources.h"

namespace {

constexpr float kMinSpeed = 2.0f;
constexpr float kCopyLife = 30.0f;

// Holds a handle over the delay, so an object that was destroyed earlier by other means is simply
// skipped.
void DestroyLater(km::GameObject& obj, float seconds) {
    const km::Handle<km::GameObject> h = obj.GetHandle();
    corvane::Game::DelayedCall(
        [h] {
            if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
        },
        seconds);
}

}  // namespace

void Fracture::OnContactEnter(const km::ContactInfo& info) {
    km::GameObject* self = GetGameObject();
    // The speed it struck with: before the step solved the contact.
    const km::Collision* c = km::Physics::Details(info);
    // Without contact details or a body in them the velocity counts as zero, which fails the speed
    // test below.
    const glm::vec3 velocity = c && c->rigidbody.Get() ? c->impactVelocity : glm::vec3(0.0f);
    // The length counts, whatever the direction: (1.5, 0, -1.5) is about 2.12 and breaks the
    // object, while (0, -1.9, 0) does not.
    if (broken_ || glm::length(velocity) < kMinSpeed || !parts) return;
    // Set before anything is spawned, so a further contact reported before the object is gone
    // cannot make a second copy.
    broken_ = true;
    km::Transform& t = self->GetTransform();
    km::GameObject* copy = km::Instantiate(*parts, t.GetPosition(), t.GetRotation());
    if (copy) {
        breakable = copy->GetHandle();
        copy->GetTransform().SetLocalScale(t.GetLocalScale());
        if (km::Trace::Enabled()) km::Trace::Emit("physics", "fracture", self->GetName());
        km::Renderer* skin = self->GetComponent<km::Renderer>();
        const km::Material* look = skin ? skin->GetMaterial() : nullptr;
        const int count = copy->GetTransform().GetChildCount();
        for (int i = 0; i < count; ++i) {
            km::GameObject* piece = copy->GetTransform().GetChild(i)->GetGameObject();
            if (km::Renderer* r = piece->GetComponent<km::Renderer>(); r && look) {
                // Index 1 is used below, so at least two materials are needed.
                if (r->GetMaterialCount() >= 2) {
                    r->GetMaterials()[1]->CopyPropertiesFromMaterial(*look);
                } else {
                    km::Log::Warningf("Fracture '{}': piece '{}' has no second material; it keeps its own",
                                      self->GetName(), piece->GetName());
                }
            }
            // Passing on the impact velocity lets the pieces carry on with the object's motion
            // instead of starting at rest.
            if (!piece->GetComponent<km::Rigidbody>()) km::AddRigidbody(*piece, velocity);
            if (!piece->GetComponent<km::MeshCollider>()) km::AddConvexMeshCollider(*piece);
            DestroyLater(*piece, corvane::UtilitySources::Range(5.0f, 30.0f));
        }
        // Removes the parent along with the pieces still under it; its 30 seconds match the
        // longest life of a piece.
        DestroyLater(*copy, kCopyLife);
    }
    // Runs even if the copy could not be made, so the object disappears either way.
    km::GameObject::Destroy(self);
}

KM_COMPONENT(Fracture, "Fracture", km::Field("parts", &Fracture::parts));
