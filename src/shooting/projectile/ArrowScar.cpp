/*
 * Dresses and poses a strike mark: showScar picks the visible child, activates the object and then
 * sets its world pose, and the layer change walks the same hierarchy. Start deactivates the
 * object, so a showScar that ran before it is hidden again.
 */
#include "shooting/projectile/ArrowScar.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {

constexpr int kRollRange = 180;

// The walk stops at an inactive object, so whatever hangs below it keeps its layer too.
void ToDefaultLayer(km::Transform& t) {
    km::GameObject* obj = t.GetGameObject();
    if (!obj->IsActiveInHierarchy()) return;
    obj->SetLayer(0);
    for (int i = 0; i < t.GetChildCount(); ++i)
        ToDefaultLayer(*t.GetChild(i));
}

}  // namespace

void ArrowScar::Start() {
    trans = &GetTransform();
    GetGameObject()->SetActive(false);
}

void ArrowScar::showScar(const glm::vec3& pos, const glm::vec3& Normal, int32_t weaponId) {
    const bool arrow = std::find(kArrowWeapons.begin(), kArrowWeapons.end(), weaponId) != kArrowWeapons.end();
    if (km::GameObject* s = arrowScar.Get()) s->SetActive(arrow);
    if (km::GameObject* d = bulletDecal.Get()) d->SetActive(!arrow);
    GetGameObject()->SetActive(true);
    km::Transform& t = GetTransform();
    t.SetPosition(pos);
    const float roll = static_cast<float>(km::Random::Global().Range(0, kRollRange));
    // The roll comes first, about the mark's own forward axis, then the turn to the normal.
    // Swapped, the roll about world z would tilt the mark off most surfaces.
    t.SetRotation(km::math::FromToRotation(glm::vec3(0, 0, 1), Normal) *
                  km::math::AngleAxis(roll, glm::vec3(0, 0, 1)));
}

void ArrowScar::addParent(ArrowObject* ao) {
    if (ao) GetTransform().SetLocalPosition(glm::vec3(0.0f));
}

void ArrowScar::ChangeChildLayer() {
    ToDefaultLayer(GetTransform());
}

KM_COMPONENT(ArrowScar, "ArrowScar", km::Field("arrowScar", &ArrowScar::arrowScar),
             km::Field("bulletDecal", &ArrowScar::bulletDecal));
