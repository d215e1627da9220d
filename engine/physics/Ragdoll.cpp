/*
 * Start and Update form a small state machine over the bones: Start releases them and opens a
 * fall, and Update times that fall, closes it and runs the events. falling_ and down_ are the
 * state they share, and both must be false before Start accepts a new fall.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace km {

Rigidbody* Ragdoll::Bone(int part) const {
    if (part < 0 || static_cast<size_t>(part) >= bones.size()) return nullptr;
    return bones[static_cast<size_t>(part)].Get();
}

bool Ragdoll::Start(const std::vector<int>& parts, const glm::vec3& force) {
    if (bones.empty() || IsFullRagdoll()) return false;
    // Must come before the pushes below, since forces on a kinematic body are ignored.
    for (const Handle<Rigidbody>& h : bones)
        if (Rigidbody* b = h.Get()) b->SetKinematic(false);
    for (int part : parts) {
        if (Rigidbody* b = Bone(part)) {
            b->AddForce(force, ForceMode::Impulse);
        } else {
            Log::Warningf("Ragdoll '{}': no bone for body part {}", GetGameObject()->GetName(), part);
        }
    }
    falling_ = true;
    down_ = false;
    fallTime_ = restFor_ = 0.0f;
    onHit.Invoke();
    return true;
}

void Ragdoll::Update() {
    if (!falling_) return;
    const float dt = static_cast<float>(Time::DeltaTime());
    fallTime_ += dt;
    bool still = true;
    for (const Handle<Rigidbody>& h : bones) {
        const Rigidbody* b = h.Get();
        if (b &&
            (glm::length(b->GetVelocity()) >= restSpeed || glm::length(b->GetAngularVelocity()) >= restSpeed))
            still = false;
    }
    // One moving frame discards the rest gathered so far: 0.4 s still, then a twitch, starts again
    // from 0.
    restFor_ = still ? restFor_ + dt : 0.0f;
    if (restFor_ < restTime && fallTime_ < maxFallTime) return;
    falling_ = false;
    down_ = true;
    // A handler may destroy this component, so the handle is tested after each event before any
    // member is read.
    const Handle<Ragdoll> self = GetHandleAs<Ragdoll>();
    onLastEvent.Invoke();
    if (!self.Get() || !getUpEnabled || !down_) return;
    onGetUpStart.Invoke();
    if (!self.Get() || !down_) return;
    down_ = false;
    for (const Handle<Rigidbody>& h : bones)
        if (Rigidbody* b = h.Get()) b->SetKinematic(true);
}

}  // namespace km
