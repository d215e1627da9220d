#pragma once
// ExplodingFruit: a fruit whose shell ("Parts outer") vanishes and whose pieces ("Parts inner",
// plus the always-there "Parts common") fly off under physics forces, with its splash sound and
// effect. The explosion happens once: the first hit explodes it whatever life is left (10 s), the
// death explodes it when no hit did and returns `destoryTime`, the delay before the dead fruit is
// hidden. A second hit adds no force and plays no sound.
//
// Explode: ExplodeSound when set (else, with splash sounds, AwakeSound off and one random splash
// sound), each only while sound is on; own renderer, collider, "Parts outer" and extra_simple_c
// off, "Parts inner" shown; every piece's mesh collider convex, body woken with no velocity, force
// (Fref + r1 U + r2 R) x F with r1 in [0.2, 0.5], r2 in [-0.5, 0.5], relative torque
// Fown x (-20) x r3 with r3 in [-5, 5]. Fref is the forward of the father target's model when
// there is one, else of its own; U, R, Fown are its own model's axes. F is the vector's length.
//
// `FallDown` (a holding figure died) wakes ExtraBody and the extra colliders. `Reset` returns to
// intact; nothing in play calls it. `draw` replaces the random source (tests).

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

class ExplodingFruit : public AnimationPlayer {
public:
    float destroyAfterSeconds = 4.0f;
    float defaultExplosionForce = 300.0f;
    km::Handle<km::GameObject> splashEffect;
    float destoryTime = 1.0f;
    float stateTime = 0.0f;
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    km::Handle<km::GameObject> partsCommonRoot;
    std::vector<km::Handle<km::AudioSource>> splashSounds;
    bool hasExploded = false;
    // Pieces in order ("Parts inner" children, then "Parts common" children) with their local pose.
    std::vector<km::Transform*> pieces;
    std::map<km::Transform*, glm::vec3> origPositions;
    std::map<km::Transform*, glm::quat> origRotations;
    km::Handle<km::Collider> extra_simple_c;
    std::vector<km::Handle<km::Collider>> ExtraCollider;
    km::Handle<km::Rigidbody> ExtraBody;
    km::Handle<km::GameObject> goldCollison;
    km::Handle<km::AudioSource> AwakeSound;
    km::Handle<km::AudioSource> ExplodeSound;
    km::Handle<km::GameObject> attchArrowRoot;
    corvane::BurstDraw draw;

    void Awake() override;
    void Start() override;
    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override;

    void Explode(std::optional<glm::vec3> forceVector);
    void FallDown();
    void Reset();
    void Deactivate() {}
};
