/*
 * Shared helpers for targets that break: some collect parts and sounds during set-up, some switch
 * the intact look for the broken one, and some throw the pieces with random force and spin. They
 * keep no state of their own; lists and handles belong to the caller and pass between the steps.
 * Random values come from the caller's BurstDraw or, when it is empty, from the global generator,
 * so a supplied draw decides the whole sequence.
 */
#include "targets/behaviours/burst/PartsBurst.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace corvane {

float BurstRange(const BurstDraw& draw, float min, float max) {
    return draw ? draw(min, max) : km::Random::Global().Range(min, max);
}

std::vector<km::Transform*> DirectChildren(const km::Transform* root) {
    std::vector<km::Transform*> out;
    if (!root) return out;
    for (int i = 0; i < root->GetChildCount(); ++i)
        out.push_back(root->GetChild(i));
    return out;
}

void FindPartRoots(km::GameObject& owner, km::Handle<km::GameObject>& outer,
                   km::Handle<km::GameObject>& inner, km::Handle<km::GameObject>& common) {
    const km::Transform& t = owner.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i) {
        km::GameObject* c = t.GetChild(i)->GetGameObject();
        // A handle that already resolves is kept, so one set beforehand wins over the name, and
        // among children of the same name the first does. Deeper descendants are not searched.
        if (c->GetName() == "Parts outer" && !outer.Get()) outer = c->GetHandle();
        if (c->GetName() == "Parts inner" && !inner.Get()) inner = c->GetHandle();
        if (c->GetName() == "Parts common" && !common.Get()) common = c->GetHandle();
    }
}

std::vector<km::Handle<km::AudioSource>> AudioSourcesBelow(km::GameObject& owner) {
    std::vector<km::AudioSource*> found;
    owner.GetComponentsInChildren<km::AudioSource>(found, true);
    std::vector<km::Handle<km::AudioSource>> out;
    for (km::AudioSource* s : found)
        out.push_back(s->GetHandleAs<km::AudioSource>());
    return out;
}

void PlayOneAtRandom(const std::vector<km::Handle<km::AudioSource>>& sources, const BurstDraw& draw) {
    if (sources.empty()) return;
    const int n = static_cast<int>(sources.size());
    // The cast cuts off the fraction: with three sources a draw of 2.9 gives 2. A draw that
    // returns its upper end, 3.0, gives 3, and the next line brings it back to 2.
    int i = draw ? static_cast<int>(draw(0.0f, static_cast<float>(n))) : km::Random::Global().Range(0, n);
    if (i >= n) i = n - 1;
    if (km::AudioSource* s = sources[static_cast<size_t>(i)].Get()) s->Play();
}

void HideShell(km::GameObject& owner, km::GameObject* outer, km::GameObject* inner) {
    if (km::Renderer* r = owner.GetComponent<km::Renderer>()) r->SetEnabled(false);
    if (outer) outer->SetActive(false);
    if (km::Collider* c = owner.GetComponent<km::Collider>()) c->SetEnabled(false);
    if (inner) inner->SetActive(true);
}

// Returns a reference and not a copy, so the fallback has to outlive the caller's use of it, and
// the result follows the model if it moves.
const km::Transform& ModelTransform(const TargetObject* target, const km::Transform& fallback) {
    if (target)
        if (TargetData* shape = target->m_shape.Get()) return shape->GetGameObject()->GetTransform();
    return fallback;
}

const km::Transform& ModelTransform(const TargetObject* target, km::GameObject& fallback) {
    return ModelTransform(target, fallback.GetTransform());
}

void PlayParticles(km::GameObject& root) {
    std::vector<km::ParticleSystem*> systems;
    root.GetComponentsInChildren<km::ParticleSystem>(systems, true);
    for (km::ParticleSystem* p : systems)
        p->Play(false);
}

void BurstParts(const std::vector<km::Transform*>& pieces, const km::Transform& reference,
                const glm::vec3& torqueAxis, float magnitude, const glm::vec3& base, PieceCollider collider,
                const BurstDraw& draw) {
    for (km::Transform* piece : pieces) {
        if (!piece) continue;
        // Drawn before the body check, so each non-null piece uses two draws whether or not it can
        // be thrown.
        const float u1 = BurstRange(draw, 0.4f, 0.8f);
        const float u2 = BurstRange(draw, -0.9f, 0.9f);
        km::GameObject* go = piece->GetGameObject();
        if (collider == PieceCollider::SwitchOn) {
            if (km::Collider* c = go->GetComponent<km::Collider>()) c->SetEnabled(true);
        } else if (km::MeshCollider* mc = go->GetComponent<km::MeshCollider>()) {
            mc->SetConvex(true);
        }
        const glm::vec3 d = reference.Forward() + u1 * reference.Up() + u2 * reference.Right();
        km::Rigidbody* body = go->GetComponent<km::Rigidbody>();
        if (!body) continue;
        body->SetKinematic(false);
        body->SetVelocity(glm::vec3(0.0f));
        body->SetAngularVelocity(glm::vec3(0.0f));
        // With base (0, 0, 300), magnitude 300, u1 0.5, u2 0 and a reference with forward (0, 0,
        // 1) and up (0, 1, 0), d is (0, 0.5, 1) and the force (0, 150, 600). base is added as
        // given, without being turned by the reference.
        body->AddForce(base + d * magnitude);
        // The cross product drops the part of d along the axis: for axis (0, 1, 0) and d (0.5,
        // 0.6, 1) it is (1, 0, -0.5). magnitude does not scale it.
        body->AddTorque(glm::cross(torqueAxis, d));
    }
}

void GatherPieces(const km::Handle<km::GameObject>& inner, const km::Handle<km::GameObject>& common,
                  std::vector<km::Transform*>& pieces, std::map<km::Transform*, glm::vec3>& positions,
                  std::map<km::Transform*, glm::quat>& rotations) {
    for (const km::Handle<km::GameObject>& root : {inner, common})
        if (km::GameObject* r = root.Get())
            for (km::Transform* t : DirectChildren(&r->GetTransform())) {
                // Appends without clearing, so a second call with the same roots would list each
                // piece twice and a burst would push it twice.
                pieces.push_back(t);
                positions[t] = t->GetLocalPosition();
                rotations[t] = t->GetLocalRotation();
            }
}

km::Handle<km::AudioSource> PrepareCrush(km::GameObject& owner,
                                         const std::vector<km::Handle<km::GameObject>>& hiding,
                                         const BurstDraw& draw) {
    km::Handle<km::AudioSource> sound;
    if (km::AudioSource* s = owner.GetComponent<km::AudioSource>()) {
        sound = s->GetHandleAs<km::AudioSource>();
        s->SetPitch(BurstRange(draw, 0.7f, 1.1f));
    }
    for (const auto& h : hiding)
        if (km::GameObject* go = h.Get()) go->SetActive(true);
    return sound;
}

void CrushShell(km::GameObject& owner, const std::vector<km::Handle<km::GameObject>>& hiding,
                const km::Handle<km::GameObject>& fx, const km::Handle<km::AudioSource>& sound) {
    for (const auto& h : hiding)
        if (km::GameObject* go = h.Get()) go->SetActive(false);
    if (km::GameObject* f = fx.Get()) f->SetActive(true);
    if (km::AudioSource* s = sound.Get(); s && SoundController::IsSoundOn()) s->Play();
    if (km::Renderer* r = owner.GetComponent<km::Renderer>()) r->SetEnabled(false);
    if (km::Collider* c = owner.GetComponent<km::Collider>()) c->SetEnabled(false);
    // The owner object itself stays active with its renderer and collider off; as a kinematic body
    // it no longer falls or reacts to forces.
    if (km::Rigidbody* b = owner.GetComponent<km::Rigidbody>()) b->SetKinematic(true);
}

void ThrowChunks(const std::vector<km::Handle<km::GameObject>>& chunks, const glm::vec3& main,
                 const glm::vec3& side, const glm::vec3& right, float force, float rotation, bool gravity,
                 const BurstDraw& draw) {
    for (const auto& h : chunks) {
        km::GameObject* chunk = h.Get();
        if (!chunk) continue;
        chunk->SetActive(true);
        km::Rigidbody* body = chunk->GetComponent<km::Rigidbody>();
        if (body) {
            // A false value leaves the body's gravity setting as it is; it does not switch gravity
            // off.
            if (gravity) body->SetUseGravity(true);
            body->SetKinematic(false);
        }
        if (km::MeshCollider* mc = chunk->GetComponent<km::MeshCollider>()) mc->SetEnabled(true);
        const float u1 = BurstRange(draw, 0.2f, 0.5f);
        const float u2 = BurstRange(draw, -0.5f, 0.5f);
        const float u3 = BurstRange(draw, -5.0f, 5.0f);
        const float u4 = BurstRange(draw, -5.0f, 5.0f);
        // A chunk without a body has still been shown and has used its four draws, so the values
        // for later chunks do not shift.
        if (!body) continue;
        body->AddForce((main + u1 * side + u2 * right) * force);
        body->AddRelativeTorque(main * -rotation * u3);
        body->AddRelativeTorque(right * -rotation * u4);
    }
}

void PlayDeathEffect(const km::Handle<km::GameObject>& fx, float delay) {
    // Two calls in a row: the effect plays after delay and is destroyed once its longest duration
    // has passed. With delay 1 and systems of 0.5 s and 2 s that is 3 s after this function was
    // called. Each lambda copies the handle and resolves it anew, as the object may go in the
    // meantime.
    corvane::Game::DelayedCall(
        [fx] {
            km::GameObject* go = fx.Get();
            if (!go) return;
            std::vector<km::ParticleSystem*> systems;
            go->GetComponentsInChildren<km::ParticleSystem>(systems, true);
            float longest = 0.0f;
            for (km::ParticleSystem* p : systems) {
                p->Play(false);
                longest = std::max(longest, p->main.duration);
            }
            corvane::Game::DelayedCall(
                [fx] {
                    if (km::GameObject* g = fx.Get()) km::GameObject::Destroy(g);
                },
                longest);
        },
        delay);
}

}  // namespace corvane
