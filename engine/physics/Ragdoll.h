#pragma once
// Ragdoll: a stand-in for the ragdoll simulation of a human figure. Its bones are rigid bodies
// (kinematic while the figure is animated), `bones[i]` being body part i; each bone's collider
// carries a RagdollBodyPart with that index.
//
// Start(parts, force): every bone turns dynamic (the figure falls as a whole: a full ragdoll) and
// each listed part is pushed by `force` (an impulse on its bone); a part that names no bone is
// passed over with one warning. False, and nothing happens, without bones or while already down.
// The hit event runs at once.
//
// The fall, counted per frame on game time:
//   - rest: every bone's speed is below `restSpeed` (units per second) and its spin below
//     `restSpeed` (radians per second) for `restTime` seconds in a row;
//   - cap: the fall ends `maxFallTime` seconds after the start, at rest or not.
// When it ends the last event runs; then, when `getUpEnabled`, the get-up starts in the same frame:
// its event runs while the bones are still dynamic (IsFullRagdoll true), and then every bone turns
// kinematic again, ready for the next Start. Without a get-up the figure stays down.
//
// IsFullRagdoll: true from Start until the get-up turns the bones kinematic again.
// Events may start the ragdoll again or destroy the object; main thread only.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/CallbackList.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {

class Ragdoll : public Component {
public:
    std::vector<Handle<Rigidbody>> bones;
    bool getUpEnabled = false;
    float restSpeed = 0.05f;
    float restTime = 0.5f;
    float maxFallTime = 5.0f;

    CallbackList<> onHit;
    CallbackList<> onLastEvent;
    CallbackList<> onGetUpStart;

    bool Start(const std::vector<int>& parts, const glm::vec3& force);
    bool IsFullRagdoll() const { return falling_ || down_; }
    // Bone `part`, or null when there is none.
    Rigidbody* Bone(int part) const;

    void Update() override;

private:
    bool falling_ = false;  // counting towards rest
    bool down_ = false;     // fall over, no get-up: lying
    float fallTime_ = 0.0f;
    float restFor_ = 0.0f;
};

}  // namespace km
