#pragma once
// PhysicPlayBottleCtrl: a physics-play bottle or can standing on a structure, held (its body
// kinematic) until "OPEN_ALL_RIGIBODY" names it or names nobody.
//
// - A shot in the air (`death` before it touched the ground): broadcasts its own release list,
//   then shatters: a can throws its pieces away from the hit point, a bottle forward and up.
// - Its contact handler (PhysicPlayBottleCollusionHandler) calls KilledByDropDown on its first
//   contact with the layer "Ground": the target is killed by a synthetic shot of its remaining life,
//   and `death` takes the ground branch: the pieces drop (dropForce, dropMass), the bottle scores
//   (AddScore) and asks the match whether it ends (ShootMediator::MatchEndForBottle).
// - "BOOM_DESTROY": a live, real, intact bottle first releases every prop; closer than the range it
//   scores, is dead, hides after displayTime and its pieces get the blast (strength 50, upward 10,
//   as a change of velocity; the blast's power is not used).
// - AddScore adds the score of the controller's first zone (nothing for 0 or less), refreshes the
//   practice view's score and floats a yellow "+<score>" at the bottle's body.
// Both hit and death answer displayTime. Main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Handle.h"
#include "modes/physicplay/PhysicPlayEvents.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace km
class DelayDisable;

class PhysicPlayBottleCtrl : public AnimationPlayer {
public:
    bool isCanned = false;
    float cannedRealExploreRate = 0.5f;
    float cannedMinUp = 0.3f;
    float cannedMaxUp = 0.5f;
    float ExplosionForce = 200.0f;
    float dropForce = 500.0f;
    float displayTime = 8.0f;
    bool mIsOnGround = false;
    km::Handle<km::GameObject> hitEffect;
    km::Handle<km::AudioSource> dropDownSound;
    km::Handle<km::AudioSource> shootSound;
    float dropMass = 1.0f;
    km::Handle<km::GameObject> model;
    km::Handle<km::Rigidbody> mModelRigi;
    km::Handle<km::GameObject> partsModel;
    std::vector<km::Handle<km::GameObject>> parts;
    km::Handle<DelayDisable> mHitEffect;

    float hit(ShootResult* sr, ShootData* data, int life) override { return displayTime; }
    float death(ShootResult* sr, ShootData* data) override;
    void KilledByDropDown();
    void AddScore(TargetObject* target);
    void OnOpenRigibody(const physicplay::RigiBodyList& list);
    void OnBoomDestroy(const glm::vec3& position, float range, float power);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool ModelShown() const;
    void BreakEffect();
    void Crushing(const ShootResult* sr);
    void Collect();
    bool collected_ = false;
    km::Subscription open_;
    km::Subscription boom_;
};

// On the bottle's body: its first contact with the ground breaks it there.
class PhysicPlayBottleCollusionHandler : public km::Component {
public:
    km::Handle<PhysicPlayBottleCtrl> bottleCtrl;
    void OnContactEnter(const km::ContactInfo& info) override;
};
