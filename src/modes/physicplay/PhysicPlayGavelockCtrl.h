#pragma once
// PhysicPlayGavelockCtrl: a physics-play gate or lever whose swinging part (`modelRigi`) turns on a
// hinge set up on the template.
//
// - A hit while at rest plays its sound and effect, broadcasts its own release list and pushes the
//   swinging part along the world forward axis (turnForce, a force applied once). While it swings a
//   hit does nothing.
// - Every frame: above speed 1 the part counts as swinging; once swinging and at 0.5 or less it
//   stops, turns back to the rotation (0, 0, 0) over 2 s and plays its turn sound; it reacts to
//   hits again from then on. A hinged part turns back about its hinge; while it turns back its speed
//   is not read, and it ends at rest.
// - Its contact handler pushes every body on the layer "Target" that the swinging part touches
//   (hitForce along the contact, away from the part).
// Both hit and death answer displayTime; death does nothing else. Main thread only.

#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "targets/behaviours/AnimationPlayer.h"

namespace km {
class AudioSource;
class GameObject;
class HingeJoint;
class Rigidbody;
}  // namespace km
class DelayDisable;

class PhysicPlayGavelockCtrl : public AnimationPlayer {
public:
    static constexpr float kTurnBackSeconds = 2.0f;

    float displayTime = 2.0f;
    km::Handle<km::GameObject> hitEffect;
    km::Handle<km::AudioSource> turnAroundSound;
    km::Handle<km::AudioSource> shootSound;
    km::Handle<DelayDisable> mHitEffect;
    km::Handle<km::Rigidbody> modelRigi;
    km::Handle<km::HingeJoint> hinge;  // the swinging part's joint, set up on the template
    bool isRotate = false;
    float turnForce = 1000.0f;
    float hitForce = 50.0f;

    float hit(ShootResult* sr, ShootData* data, int life) override;
    float death(ShootResult* sr, ShootData* data) override { return displayTime; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    km::TweenHandle TurnBack(km::Rigidbody& body);
    km::TweenHandle turnBack_;
};

// On the swinging part: pushes the targets it touches.
class PhysicPlayGavelockCollusionHandler : public km::Component {
public:
    km::Handle<PhysicPlayGavelockCtrl> gavelockCtrl;
    void OnContactEnter(const km::ContactInfo& info) override;
};
