#pragma once
// FeituDropArmController: a figure whose arms and hands can be shot off; a hit on its gun takes the
// right hand. The hit collider's name is compared with the drop colliders' in this order, and the
// first match decides:
//   left arm            left animator off; a loose left hand (only while the left hand's object is
//                       still active in the hierarchy), then a loose left arm; the left arm hidden
//   left hand           left animator off; a loose left hand; the left hand hidden
//   right arm           as the left arm, on the right
//   right hand or gun   right animator off; a loose right hand (on every such hit); the right hand
//                       hidden
// Any other collider, or no hit record, changes nothing. `hit` answers displayTime.
//
// A loose limb (DropPartOfBody) is an instance of "Prefabs/Targets/<name>" at the limb's place, its
// body released under gravity with no velocity and pushed by (F + u1 U + u2 R) x ExplosionForce of
// the target's model (u1 in [0.4, 0.6], u2 in [-0.4, 0.4]), its collider on; it is destroyed 3 s
// later. A name without a template drops nothing. At creation the animators are taken from the arm
// colliders' objects and the gun collider is switched on. Main thread only.

#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

namespace km {
class Transform;
}

class FeituDropArmController : public AnimationPlayer {
public:
    static constexpr float kLimbSeconds = 3.0f;

    float ExplosionForce = 200.0f;
    float displayTime = 2.0f;
    km::Handle<km::Collider> dropLeftArmCol;
    km::Handle<km::Collider> dropLeftHandCol;
    km::Handle<km::Collider> dropRightArmCol;
    km::Handle<km::Collider> dropRightHandCol;
    km::Handle<km::Collider> gunHitCol;
    km::Handle<km::Animator> mLeftArmAnim;
    km::Handle<km::Animator> mRightArmAnim;
    std::string leftArmPrefab;
    std::string leftHandPrefab;
    std::string rightArmPrefab;
    std::string rightHandPrefab;
    // The random source of the throws (empty: the game's).
    corvane::BurstDraw draw;

    void Awake() override;
    float hit(ShootResult* sr, ShootData* data, int life) override;
    // True when the collider's object has the name of one of the five drop colliders.
    bool IsHitDropPart(const km::Collider* col) const;
    // The loose copy of one limb at `partsTran`; the instance made, or null.
    km::GameObject* DropPartOfBody(std::string_view partsName, const km::Transform* partsTran);
};
