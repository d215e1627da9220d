#pragma once
// TargetHoneyFlyingEffect: the behaviour of the bee-hive target. Shot, it bursts into its pieces;
// killed, it also sends a swarm from the hit point to the head of the round's protected figure,
// which is stung to death three seconds after the swarm arrives.
//
// hit(sr, data, life): the burst with (0, 0, defaultExplosionForce); no swarm. 10.
// death(sr, data): the burst (skipped when a hit already burst it), ExplodeEffect shown for 1 s, the
// victim chosen in the shot's round (FindFlyingEndPos); with one the swarm (HoneyAttackEffect) starts
// at the hit point and the buzz plays again, else the buzz stops. 10.
//
// Burst, once: one splash sound, the shell off (own renderer, "Parts outer", BlockColliders), "Parts
// inner" shown, and every piece ("Parts inner" then "Parts common" children) thrown by the parts
// burst along the model's axes, torque about the inner root's up; the surround swarm stops.
//
// Victim: the first of the round's obstacle targets, in list order, of controller type Woman, alive,
// with a figure behaviour; it is marked IsAttackedByBee at once and the swarm flies to its head.
//
// Flight, every frame: FlyingSpeed units a second towards the end point; within 0.1 it has arrived.
// Arrived at a living victim: BeeAction, the sting effect (AttachDisappear_long) at its BeePos, the
// buzz stops and the sting goes after 6.5 s, and after 3 s the victim is stung to death: life 1, then
// one synthetic hit on its first score collider through MultiOnCollider. Arrived otherwise: the fade-
// out (AttackDisappear_short) at the end point for 2.5 s, the swarm removed after 2 s. Those timers run
// on game time whether or not the hive still exists.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class TargetHoneyFlyingEffect : public AnimationPlayer {
public:
    float defaultExplosionForce = 300.0f;
    km::Handle<km::GameObject> SurroundEffect;
    km::TemplateRef HoneyAttackEffect;
    km::Handle<km::GameObject> ExplodeEffect;
    km::Handle<km::GameObject> BloodEffect;
    km::TemplateRef AttackDisappear_long;
    km::TemplateRef AttackDisappear_short;
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    km::Handle<km::GameObject> partsCommonRootTransform;
    std::vector<km::Handle<km::AudioSource>> splashSounds;
    bool hasExploded = false;
    std::vector<km::Transform*> pieces;
    std::map<km::Transform*, glm::vec3> origPositions;
    std::map<km::Transform*, glm::quat> origRotations;
    std::vector<km::Handle<km::Collider>> BlockColliders;
    km::Handle<km::GameObject> honeyFlyingGo;
    glm::vec3 FlyingEndPos{0.0f};
    int FlyingSpeed = 5;
    bool Flying = false;
    // The victim, found again by round and id whenever it is needed (it may be gone by then).
    TargetObject* woman = nullptr;
    int32_t womanId = 0;
    int curRound = 0;
    km::Handle<km::AudioSource> BeeFlying;
    corvane::BurstDraw draw;

    void Awake() override;
    void Start() override;
    void Update() override;
    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;

    void Explode(std::optional<glm::vec3> forceVector = std::nullopt);
    void FindFlyingEndPos(int round);
    void PlayHitEffect(const glm::vec3& hitPos);
    km::GameObject* PlayDisappearAttachHead(km::Transform* father);
    km::GameObject* PlayDisappearEffect();
    void StopSound();
    void StopSurroundEffect();
    void WomanDeadByBeeAttack();

private:
    void Arrive();
};
