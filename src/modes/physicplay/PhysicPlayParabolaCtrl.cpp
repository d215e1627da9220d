/*
 * Takes a released body out of the physics simulation, flies it along a curve to endPos and hands
 * it back with a downward blow. OnOpenBezier only raises IsRiseUp; Update waits for the body to
 * leave its starting place and then calls Begin, which fixes the path and the flight time. From
 * the next frame Update places the body until Land ends the flight. IsRiseUp means waiting to fly
 * and IsUpdate means flying.
 */
#include "modes/physicplay/PhysicPlayParabolaCtrl.h"

#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/util/UtilitySources.h"
#include "targets/model/TargetData.h"

namespace {

// Used both for leaving the starting place and for reaching endPos.
constexpr float kNear = 0.5f;

void Trace(const km::Component& c, std::string_view what) {
    if (!km::Trace::Enabled()) return;
    const TargetData* data = c.GetGameObject()->GetComponentInParent<TargetData>(true);
    km::Trace::Emit("physics", what, std::to_string(data ? data->targetDataID : 0));
}

}  // namespace

void PhysicPlayParabolaCtrl::Start() {
    if (km::Rigidbody* b = GetGameObject()->GetComponent<km::Rigidbody>())
        mRigi = b->GetHandleAs<km::Rigidbody>();
    mOriginPos = GetGameObject()->GetTransform().GetPosition();
}

void PhysicPlayParabolaCtrl::OnOpenBezier() {
    IsRiseUp = true;
}

void PhysicPlayParabolaCtrl::OnDestroy() {
    IsUpdate = false;
    IsRiseUp = false;
    mBezier.reset();
}

void PhysicPlayParabolaCtrl::Begin() {
    km::Transform& t = GetGameObject()->GetTransform();
    // Lowered first, so one release gives one flight.
    IsRiseUp = false;
    if (km::Rigidbody* b = mRigi.Get()) {
        b->SetUseGravity(false);
        b->SetKinematic(true);
    }
    mStartPos = t.GetPosition();
    mStartTime = static_cast<float>(km::Time::FrameGameTime());
    // The time comes from the straight distance, not the length of the curve: from (0, 0, 0) to
    // (30, 0, 40) at speed 10 it is 5 seconds. With flyHeight 80 the middle point is (15, 80, 20),
    // whatever the height of the two ends.
    mSetpTime = glm::distance(endPos, mStartPos) / mFlySpeed;
    mMiddlePos = glm::vec3((endPos.x + mStartPos.x) * 0.5f, flyHeight, (endPos.z + mStartPos.z) * 0.5f);
    randomRot =
        glm::vec3(corvane::UtilitySources::Range(0.0f, 10.0f), corvane::UtilitySources::Range(0.0f, 10.0f),
                  corvane::UtilitySources::Range(0.0f, 10.0f));
    // Drops the curve of an earlier flight; Update builds a new one from the points set above.
    mBezier.reset();
    IsUpdate = true;
    Trace(*this, "fly");
    // No time to fly (no speed, or already there): it lands where it was going, now.
    if (!(mSetpTime > 0.0f) || !std::isfinite(mSetpTime)) {
        t.SetPosition(endPos);
        Land();
    }
}

void PhysicPlayParabolaCtrl::Land() {
    IsUpdate = false;
    if (km::Rigidbody* b = mRigi.Get()) {
        b->SetUseGravity(true);
        // The body has to be dynamic before the impulse, because a kinematic body does not respond
        // to forces.
        b->SetKinematic(false);
        b->AddForce(glm::vec3(0.0f, -1.0f, 0.0f) * explosionForce, km::ForceMode::Impulse);
    }
    Trace(*this, "land");
}

void PhysicPlayParabolaCtrl::Update() {
    km::Transform& t = GetGameObject()->GetTransform();
    if (IsUpdate) {
        if (!mBezier) mBezier.emplace(mStartPos, mMiddlePos, endPos);
        // The cap keeps a late frame from asking for a point past the end of the curve.
        const float k =
            std::min(1.0f, (static_cast<float>(km::Time::FrameGameTime()) - mStartTime) / mSetpTime);
        t.SetPosition(mBezier->GetPointAtTime(k));
        // Degrees for this frame: a randomRot.x of 10 at a frame time of 0.02 gives -1 degree, or
        // 50 degrees a second. Multiplying on the left turns the body about the world axes.
        const glm::vec3 spin = randomRot * static_cast<float>(km::Time::DeltaTime()) * -5.0f;
        const glm::quat turn = glm::quat(glm::radians(spin));
        t.SetRotation(turn * t.GetRotation());
        if (glm::distance(t.GetPosition(), endPos) < kNear) Land();
    }
    // This also holds in mid-flight: a new release then restarts the curve from the current
    // position.
    if (IsRiseUp && glm::distance(t.GetPosition(), mOriginPos) > kNear) Begin();
}

KM_COMPONENT(PhysicPlayParabolaCtrl, "PhysicPlayParabolaCtrl",
             km::Field("mFlySpeed", &PhysicPlayParabolaCtrl::mFlySpeed),
             km::Field("flyHeight", &PhysicPlayParabolaCtrl::flyHeight),
             km::Field("endPos", &PhysicPlayParabolaCtrl::endPos),
             km::Field("explosionForce", &PhysicPlayParabolaCtrl::explosionForce));
