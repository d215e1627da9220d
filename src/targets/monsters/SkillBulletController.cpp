#include "targets/monsters/SkillBulletController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

KM_COMPONENT(SkillBulletController, "SkillBulletController",
             km::Field("bulletStats", &SkillBulletController::bulletStats),
             km::Field("partsOuterRoot", &SkillBulletController::partsOuterRoot),
             km::Field("partsInnerRoot", &SkillBulletController::partsInnerRoot),
             km::Field("defaultExplosionForce", &SkillBulletController::defaultExplosionForce));

void SkillBulletController::Awake() {
    if (km::GameObject* inner = partsInnerRoot.Get()) {
        const km::Transform& root = inner->GetTransform();
        for (int i = 0; i < root.GetChildCount(); ++i) {
            km::Transform* part = root.GetChild(i);
            mOrigPositions[part] = part->GetLocalPosition();
            mOrigRotations[part] = part->GetLocalRotation();
        }
    }
    for (size_t i = 0; i < bulletStats.size(); ++i)
        if (km::GameObject* look = bulletStats[i].Get()) look->SetActive(i == 0);
}

float SkillBulletController::death(ShootResult* sr, ShootData* data) {
    km::Messenger::Broadcast("CHECK_MATCHEND");
    return 0.0f;
}

void SkillBulletController::Explode(std::optional<glm::vec3> forceVector) {
    if (mHasExploded) return;
    const float f = forceVector ? glm::length(*forceVector) : defaultExplosionForce;
    const glm::vec3 base = forceVector ? *forceVector : glm::vec3(0.0f);
    if (km::GameObject* outer = partsOuterRoot.Get()) outer->SetActive(false);
    km::GameObject* inner = partsInnerRoot.Get();
    if (inner) inner->SetActive(true);
    const km::Transform& shape = GetTransform();
    const glm::vec3 innerUp = inner ? inner->GetTransform().Up() : glm::vec3(0, 1, 0);
    km::Random& rnd = km::Random::Global();
    for (const auto& [part, pos] : mOrigPositions) {
        km::GameObject* o = part->GetGameObject();
        if (!o) continue;
        if (auto* c = o->GetComponent<km::Collider>()) c->SetEnabled(true);
        const float u = rnd.Range(0.4f, 0.8f);
        const float v = rnd.Range(-0.9f, 0.9f);
        const glm::vec3 d = shape.Forward() + u * shape.Up() + v * shape.Right();
        if (auto* body = o->GetComponent<km::Rigidbody>()) {
            body->SetKinematic(false);
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
            body->AddForce(base + d * f);
            body->AddTorque(glm::cross(innerUp, d));
        }
    }
    mHasExploded = true;
}
