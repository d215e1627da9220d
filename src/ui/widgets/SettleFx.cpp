/*
 * Plays an effect on one side and a mirrored copy on the other a little later. Play copies a scene
 * object under the same parent, while PlayFromTemplate makes both from a template and works in
 * world space. The copies are handed back through left and right, which stay unchanged when fx or
 * a copy is null.
 */
#include "ui/widgets/SettleFx.h"

#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

namespace SettleFx {

namespace {
void PlayParticles(km::GameObject* fx) {
    if (!fx) return;
    if (km::ParticleSystem* ps = fx->GetComponentInChildren<km::ParticleSystem>()) ps->Play();
}
}  // namespace

void Play(km::GameObject* fx, km::Handle<km::GameObject>& left, km::Handle<km::GameObject>& right) {
    if (!fx) return;
    km::Transform* parent = fx->GetTransform().GetParent();
    km::GameObject* l = km::Instantiate(*fx, parent);
    km::GameObject* r = km::Instantiate(*fx, parent);
    if (!l || !r) return;
    l->SetActive(true);
    r->SetActive(true);
    const glm::vec3 p = l->GetTransform().GetLocalPosition();
    const glm::vec3 e = km::math::EulerAngles(l->GetTransform().GetLocalRotation());
    // Mirrors across x = 0 of the parent: position (3, 1, 0) becomes (-3, 1, 0) and a y angle of
    // 30 becomes -30.
    r->GetTransform().SetLocalPosition({-p.x, p.y, p.z});
    r->GetTransform().SetLocalRotation(km::math::Euler(e.x, -e.y, e.z));
    left = l->GetHandle();
    right = r->GetHandle();
    PlayParticles(l);
    // Captures its own handle, as left and right are references to the caller's storage; a copy
    // destroyed before the delay ends reads as null and is skipped.
    const km::Handle<km::GameObject> later = right;
    km::Tweens::DelayedCall(kRightAfter, [later] { PlayParticles(later.Get()); });
}

void PlayFromTemplate(const km::Template* fx, km::GameObject* owner, km::Handle<km::GameObject>& left,
                      km::Handle<km::GameObject>& right) {
    if (!fx) return;
    km::GameObject* l = km::Instantiate(*fx);
    km::GameObject* r = km::Instantiate(*fx);
    if (!l || !r) return;
    left = l->GetHandle();
    right = r->GetHandle();
    const glm::vec3 p = l->GetTransform().GetPosition();
    const glm::vec3 e = km::math::EulerAngles(l->GetTransform().GetRotation());
    // These are world values, so the mirror plane is x = 0 of the scene, wherever owner stands.
    r->GetTransform().SetPosition({-p.x, p.y, p.z});
    r->GetTransform().SetRotation(km::math::Euler(e.x, -e.y, e.z));
    PlayParticles(l);
    const km::Handle<km::GameObject> later = right;
    km::Tweens::DelayedCall(owner, kRightAfter, [later] { PlayParticles(later.Get()); });
}

}  // namespace SettleFx
