/*
 * Hands a target's extra parts over from animation to physics. FallDownEffect stops the clip
 * players first, then enables the colliders and only then releases the bodies, so they start to
 * fall with those players stopped and their colliders on.
 */
#include "targets/behaviours/burst/ExplodSpreadEffect.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void ExplodSpreadEffect::FallDownEffect() {
    // Both lists must have entries, or nothing happens, not even the stop of the clips; entries
    // whose handle no longer resolves are skipped one by one.
    if (ExtraBody.empty() || ExtraCollider.empty()) return;
    if (km::ClipPlayer* own = GetGameObject()->GetComponent<km::ClipPlayer>(); own && own->GetClipCount() > 0)
        own->Stop();
    for (const auto& a : Anims)
        if (km::ClipPlayer* p = a.Get(); p && p->GetClipCount() > 0) p->Stop();
    for (const auto& c : ExtraCollider)
        if (km::Collider* col = c.Get()) col->SetEnabled(true);
    for (const auto& b : ExtraBody)
        if (km::Rigidbody* body = b.Get()) {
            body->SetKinematic(false);
            body->SetUseGravity(true);
        }
    if (ExtraBody.size() > 1)
        if (km::Rigidbody* first = ExtraBody.front().Get()) {
            const glm::vec3 at = first->GetGameObject()->GetTransform().GetPosition();
            first->AddExplosionForce(10.0f, at + glm::vec3(0.0f, 10.0f, 0.0f), 5.0f);
        }
}

KM_COMPONENT(ExplodSpreadEffect, "ExplodSpreadEffect",
             km::Field("ExtraCollider", &ExplodSpreadEffect::ExtraCollider),
             km::Field("ExtraBody", &ExplodSpreadEffect::ExtraBody),
             km::Field("Anims", &ExplodSpreadEffect::Anims),
             km::Field("defaultExplosionForce", &ExplodSpreadEffect::defaultExplosionForce));
