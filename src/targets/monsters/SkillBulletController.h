#pragma once
// SkillBulletController: the behaviour of a monster's skill bullet (a target of the kind
// CSMonsterBullet). A hit does nothing (0 s); a death broadcasts "CHECK_MATCHEND" (nothing
// listens in target practice) and lasts 0 s. No bullet is a defence bullet, none flies or hurts.
//
// When created it records the local pose of each direct child of `partsInnerRoot` (the broken
// parts) and shows the first of `bulletStats`, hiding the others. Explode breaks the bullet once:
// outer root hidden, inner root shown, every recorded part thrown.

#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class GameObject;
class Transform;
}  // namespace km

class SkillBulletController : public AnimationPlayer {
public:
    std::vector<km::Handle<km::GameObject>> bulletStats;
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    std::map<km::Transform*, glm::vec3> mOrigPositions;
    std::map<km::Transform*, glm::quat> mOrigRotations;
    float defaultExplosionForce = 300.0f;
    bool mHasExploded = false;

    void Awake() override;
    float hit(ShootResult* sr, ShootData* data, int life) override { return 0.0f; }
    float death(ShootResult* sr, ShootData* data) override;

    void FlyBullet(int damage) {}
    int Dead(int round, float gunDamage, float baseDamage) { return 0; }
    bool IsDefenceBullet() const { return false; }
    // Breaks the bullet once; the force is `forceVector` (its length) or defaultExplosionForce.
    void Explode(std::optional<glm::vec3> forceVector = std::nullopt);
};
