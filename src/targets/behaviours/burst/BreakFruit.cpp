/*
 * Breaks a fruit into loose physical pieces, either on a hit or death or from a held pointer
 * button. Each of these paths ends in Run, which moves the parts object out of the fruit to the
 * scene root and uses the breakable handle as its record that this was done. Each piece then lives
 * on its own timer.
 */
#include "targets/behaviours/burst/BreakFruit.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "frame/async/CorvaneGame.h"

void BreakFruit::Start() {
    if (km::GameObject* p = parts.Get()) p->SetActive(false);
}

void BreakFruit::Run() {
    // The timed calls below destroy the pieces and not their root, so the handle still resolves
    // after the pieces are gone and repeated calls keep stopping here.
    if (breakable.Get()) return;
    km::GameObject* p = parts.Get();
    if (!p) return;
    p->SetActive(true);
    p->GetTransform().SetParent(nullptr, true);
    breakable = p->GetHandle();
    // Copied after detaching: with no parent, the local scale is also the world scale.
    p->GetTransform().SetLocalScale(GetGameObject()->GetTransform().GetLocalScale());
    if (km::AudioSource* a = p->GetComponent<km::AudioSource>())
        a->SetPitch(corvane::BurstRange(draw, 0.84f, 1.28f));
    const glm::vec3 centre = GetGameObject()->GetTransform().GetPosition();
    for (km::Transform* child : corvane::DirectChildren(&p->GetTransform())) {
        km::GameObject* piece = child->GetGameObject();
        km::Rigidbody* body = piece->GetComponent<km::Rigidbody>();
        if (!body) body = piece->AddComponent<km::Rigidbody>();
        if (!piece->GetComponent<km::Collider>()) {
            auto* mc = piece->AddComponent<km::MeshCollider>();
            if (const km::Renderer* r = piece->GetComponent<km::Renderer>();
                mc && r && !r->GetMeshName().empty())
                mc->SetMeshName(r->GetMeshName());
        }
        if (body) body->AddExplosionForce(kForce, centre, kRadius, kUpwards);
        if (km::MeshCollider* mc = piece->GetComponent<km::MeshCollider>()) mc->SetConvex(true);
        const km::Handle<km::GameObject> h = piece->GetHandle();
        corvane::Game::DelayedCall(
            [h] {
                if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
            },
            corvane::BurstRange(draw, kMinLife, kMaxLife));
    }
}

void ShootFruit::Update() {
    // True in each frame of a press; the check at the top of Run makes the later calls do nothing.
    if (!km::Input::GetMouseButton(0)) return;
    if (BreakFruit* fruit = GetGameObject()->GetComponent<BreakFruit>()) fruit->Run();
}

KM_COMPONENT(BreakFruit, "BreakFruit", km::Field("parts", &BreakFruit::parts));
KM_COMPONENT(ShootFruit, "ShootFruit");
