#pragma once
// SkillBulletController: the behaviour of a monster's skill bullet (a target of the kind
// CSMonsterBullet). A hit does nothing (0 s); a death broadcasts "CHECK_MATCHEND" (nothing
// listens in target practice) and lasts 0 s. No bullet is a defence bullet, none flies or hurts.
//
// When created it records the local pose of each direct child of `partsInnerRoot` (the broken
// parts) and shows the first of `bulletStats`, hiding the others. Explode breaks the bullet once:
// outer root hidden, inner root shown, every recorded part thrown (after one of `splashSounds`).
//
// The effect helpers load "Prefabs/Effect/<name>", place an unparented instance, play all its
// particle systems and destroy it after their longest duration; a missing name, template or
// attach point gives no effect and no log.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class AudioSource;
class GameObject;
class Transform;
}  // namespace km

// What a skill bullet carries; nothing creates one.
class SkillBulletObj {
public:
    int32_t bulletDamage = 0;
    std::vector<int32_t> bulletDefanceList;
    glm::vec3 TargetPlayerPos{0.0f};

    // The bullet is within 1 of the player's point or has passed it (a lower z).
    bool AttackPlayer(const km::Transform& bullet) const;
    // The sum of the defences (0 without any).
    int32_t GetMaxDefence() const;
};

class SkillBulletController : public AnimationPlayer {
public:
    // The bullet's payload; nothing assigns it.
    SkillBulletObj* BulletObj = nullptr;
    std::vector<km::Handle<km::GameObject>> bulletStats;
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    std::vector<km::Handle<km::AudioSource>> splashSounds;
    km::Handle<km::AudioSource> hitSounds;
    km::Handle<km::AudioSource> flySounds;
    std::map<km::Transform*, glm::vec3> mOrigPositions;
    std::map<km::Transform*, glm::quat> mOrigRotations;
    float defaultExplosionForce = 300.0f;
    bool mHasExploded = false;

    void Awake() override;
    float hit(ShootResult* sr, ShootData* data, int life) override { return 0.0f; }
    float death(ShootResult* sr, ShootData* data) override;

    // Plays `flySounds` when set and sound effects are on.
    void PlayFlySound();
    void FlyBullet(int damage) {}
    int Dead(int round, float gunDamage, float baseDamage) { return 0; }
    bool IsDefenceBullet() const { return false; }
    // Breaks the bullet once; the force is `forceVector` (its length) or defaultExplosionForce.
    void Explode(std::optional<glm::vec3> forceVector = std::nullopt);

    // Plays `soundName` (sound effects on, name set) and the effect `effectName` at the world
    // position of the first object named `attachName` under `targetTrans` (depth first).
    static void HiddenBulletEffect(const std::string& soundName, const std::string& effectName,
                                   const std::string& attachName, km::Transform* targetTrans);
    // The effect `skillEffect` at the world position of `effectAttach`.
    void PlayHitEffect(const std::string& skillEffect, km::Transform* effectAttach);
    // Kills the living defence bullets of `owner` among round `round`'s targets (picked first:
    // a kill can change the round's list).
    static void DestroyChildShield(TargetObject* owner, int round);
};
