#pragma once
// DropDownController: a target whose shell breaks into pieces when it is hit, killed or lands.
//
// - Start: the children of partsInnerRoot become its pieces, with their local positions and rotations.
// - Crushing: the landing sound (dropDownSound) while sound effects are on; mIsOnGround set; the shell
//   (partsOuterRoot) hidden when hidePartOuterAndChild, else its renderer and collider off and its body
//   kinematic; the inner root shown; every piece's collider on and its body released under gravity
//   with no velocity, pushed by d x explosionForce, d = F + u1 U + u2 R of the target's model (u1 in
//   [0.2, 0.5], u2 in [-0.5, 0.5]), and turned by cross(up of the inner root, d).
// - hit and death break it (every time) and answer displayTime; the first contact with the layer
//   "Ground" breaks it once, later contacts do nothing.
// Main thread only.

#include <map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/PartsBurst.h"

class DropDownController : public AnimationPlayer {
public:
    km::Handle<km::GameObject> partsOuterRoot;
    km::Handle<km::GameObject> partsInnerRoot;
    std::map<km::Transform*, glm::vec3> mOrigPositions;
    std::map<km::Transform*, glm::quat> mOrigRotations;
    float explosionForce = 200.0f;
    bool mIsOnGround = false;
    km::Handle<km::AudioSource> dropDownSound;
    float displayTime = 2.0f;
    bool hidePartOuterAndChild = true;
    // The random source of the throws (empty: the game's).
    corvane::BurstDraw draw;

    void Start() override;
    void OnContactEnter(const km::ContactInfo& contact) override;
    float hit(ShootResult*, ShootData*, int) override {
        Crushing();
        return displayTime;
    }
    float death(ShootResult*, ShootData*) override {
        Crushing();
        return displayTime;
    }
    void Crushing();

private:
    // The pieces in child order (the maps' keys), so the draws follow the same order every run.
    std::vector<km::Handle<km::GameObject>> pieces_;
};
