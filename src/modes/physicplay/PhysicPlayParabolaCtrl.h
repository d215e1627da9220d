#pragma once
// PhysicPlayParabolaCtrl: a released body that leaps. On its body's object; the breakable or
// bottle it belongs to calls OnOpenBezier when "OPEN_ALL_RIGIBODY" releases that body.
//
// Released, it waits until it has moved more than 0.5 from where it stood at start, then flies:
// kinematic and without gravity, along the quadratic curve from there through the point halfway
// across at height flyHeight (world y) to endPos, in distance / mFlySpeed seconds of game time,
// spinning by randomRot. Closer than 0.5 to endPos it lands: a dynamic body with gravity again,
// struck down by explosionForce. A flight time that is 0 or less or not finite (a speed of 0, or
// endPos where it starts) lands it at once at endPos. It flies once per release; a later release
// of a body lying away from its start makes it fly again at once, from where it lies.
// Trace: `physics fly <row>` when a flight begins, `physics land <row>` when it lands (the row of
// the TargetData above it, 0 without one). Main thread only.

#include <optional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "frame/util/Bezier.h"

namespace km {
class Rigidbody;
}

class PhysicPlayParabolaCtrl : public km::Component {
public:
    float mFlySpeed = 10.0f;
    float flyHeight = 80.0f;
    glm::vec3 endPos{0.0f};
    float explosionForce = 9000.0f;
    km::Handle<km::Rigidbody> mRigi;
    glm::vec3 mOriginPos{0.0f};
    std::optional<Qel::Util::Bezier> mBezier;
    bool IsUpdate = false;
    bool IsRiseUp = false;
    glm::vec3 mStartPos{0.0f};
    glm::vec3 mMiddlePos{0.0f};
    float mStartTime = 0.0f;
    float mSetpTime = 0.0f;
    glm::vec3 randomRot{0.0f};

    void OnOpenBezier();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Begin();
    void Land();
};
