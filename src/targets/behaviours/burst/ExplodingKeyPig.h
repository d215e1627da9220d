#pragma once
// ExplodingKeyPig: a piggy bank built like the exploding fruit that, when it dies, bursts and drops
// the level key at the hit collider (the level view's OnDropKey with its table row id; the
// practice view drops none). `hit` only answers 10 s; `death` bursts and answers 10 s.
//
// The burst happens once: with splash sounds and sound on, AwakeSound stops and one random splash
// sound plays; own renderer, collider, "Parts outer" and extra_simple_c off, "Parts inner" shown;
// the pieces ("Parts inner" then "Parts common" children) go through the shared parts burst with
// the pig's model as reference, the up of "Parts inner" as torque axis, the vector's length as
// magnitude and the vector as base force (magnitude defaultExplosionForce and no base without one);
// splashEffect's particle systems play where it is. `draw` replaces the random source (tests).

#include <map>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class ExplodingKeyPig : public AnimationPlayer {
public:
    float destroyAfterSeconds = 4.0f;
    float defaultExplosionForce = 300.0f;
    km::Handle<km::GameObject> splashEffect;
    float stateTime = 0.0f;
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    km::Handle<km::GameObject> partsCommonRoot;
    std::vector<km::Handle<km::AudioSource>> splashSounds;
    bool hasExploded = false;
    std::vector<km::Transform*> pieces;
    std::map<km::Transform*, glm::vec3> origPositions;
    std::map<km::Transform*, glm::quat> origRotations;
    km::Handle<km::Collider> extra_simple_c;
    std::vector<km::Handle<km::Collider>> ExtraCollider;
    km::Handle<km::Rigidbody> ExtraBody;
    km::Handle<km::AudioSource> AwakeSound;
    corvane::BurstDraw draw;

    void Awake() override;
    void Start() override;
    float hit(ShootResult* sr, ShootData* data, int life) override { return 10.0f; }
    float death(ShootResult* sr, ShootData* data) override;

    void Explode(std::optional<glm::vec3> forceVector);
};
