#pragma once
// PhysicPlayEnemyCtrl: a physics-play enemy figure; a living one holds its round open (the round
// check counts it alive until its target is dead).
//
// Its main body is held (kinematic, no gravity) and its main collider off from creation. It falls
// over (OnCrashDeath: the body dynamic with gravity, the collider on, the animator's trigger
// "Death") when a shot kills it (`death`, which then releases every prop) or when the first
// contact its handler sees comes from a body faster than 0.3. A fall from a contact leaves the
// target alive: only a kill through the target marks it dead. Both hit and death answer
// displayTime. Main thread only.

#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class Animator;
class Collider;
class Rigidbody;
class Transform;
}  // namespace km

class PhysicPlayEnemyCtrl : public AnimationPlayer {
public:
    km::Handle<km::Animator> anim;
    float explosionForce = 300.0f;  // not used
    float displayTime = 2.0f;
    bool mCollision = false;  // not used
    km::Handle<km::GameObject> model;
    std::vector<km::Handle<km::Collider>> mColliders;  // not used
    km::Handle<km::Rigidbody> mainRigi;
    km::Handle<km::Collider> mainCol;

    float hit(ShootResult* sr, ShootData* data, int life) override { return displayTime; }
    float death(ShootResult* sr, ShootData* data) override;
    void OnCrashDeath();
    // Fallen over (by a shot or a contact).
    bool IsFallen() const { return fallen_; }

    void Start() override;

private:
    void Hold();
    bool held_ = false;
    bool fallen_ = false;
};

// On the enemy's body: only the first contact counts; a body faster than 0.3 knocks it over.
class PhysicPlayEnemyCollusionHandler : public km::Component {
public:
    km::Handle<PhysicPlayEnemyCtrl> enemy;
    bool mCollision = false;
    std::string mColName;  // not used
    void OnContactEnter(const km::ContactInfo& info) override;
};
