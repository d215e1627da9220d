/*
 * Places a shadow object on the ground found by one ray cast and keeps it under a moving object.
 * Initialize stores the hit, creates the shadow if needed and chooses what to follow; LateUpdate
 * then repositions it each frame and does nothing until both objects and a hit exist.
 */
#include "ui/effects/ShadowPlane.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"

void ShadowPlane::Initialize() {
    // For an object at (2, 0, 3) the ray starts at (2, 100, 7).
    const glm::vec3 from = GetTransform().GetPosition() + glm::vec3(0, 100, 0) + glm::vec3(0, 0, 4);
    km::PhysicsHit found;
    // A miss on a later call leaves the earlier hit and shadow in use.
    if (!km::Physics::Raycast(from, {0, -1, 0}, found, 10000.0f, km::Layers::DefaultRaycastMask())) return;
    m_rayhit = found;
    hit_ = true;
    if (!m_obShadow.Get()) {
        auto tmpl = km::Resources::Load<km::Template>(kTemplate);
        if (!tmpl) {
            km::Log::Errorf("ShadowPlane: no template {}", kTemplate);
            return;
        }
        if (km::GameObject* made = km::Instantiate(*tmpl)) m_obShadow = made->GetHandle();
    }
    km::GameObject* shadow = m_obShadow.Get();
    if (!shadow) return;
    km::GameObject* followed = GetGameObject();
    if (km::ClipPlayer* anim = followed->GetComponentInChildren<km::ClipPlayer>())
        followed = anim->GetGameObject();
    m_obTransform = followed->GetHandle();
    shadow->GetTransform().SetParent(&followed->GetTransform(), true);
    shadow->GetTransform().SetPosition(m_rayhit.point + glm::vec3(0, 0.01f, 0));
    shadow->SetName("ShadowPlane");
}

void ShadowPlane::LateUpdate() {
    km::GameObject* shadow = m_obShadow.Get();
    km::GameObject* followed = m_obTransform.Get();
    if (!shadow || !followed || !hit_) return;
    const glm::vec3 p = followed->GetTransform().GetPosition();
    // Only the height comes from the stored hit, so it stays the same until another Initialize
    // finds ground.
    shadow->GetTransform().SetPosition({p.x, m_rayhit.point.y + 0.02f, p.z});
    // The shadow is a child of the followed object, so its world rotation is reset each frame to
    // cancel the turn it inherits.
    shadow->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
}

KM_COMPONENT(ShadowPlane, "ShadowPlane");
