#pragma once
// ArmController: the arm and weapon in hand, on the blank-weapon object under the aim pivot. So
// far a stand-in: the values the shooter reads (the delay before the zoom, the projectile's
// speed, whether the arm is aiming or has a scope) and the calls it makes, which do nothing yet.

#include <functional>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "shooting/shooter/ShootStates.h"

class AimController;

class ArmController : public km::Component {
public:
    static constexpr float kZoomInCallDelay = 0.75f;
    // Seconds from an accepted draw to the zoom call.
    float ZoomInCallDelay = kZoomInCallDelay;
    // Projectile speed in units per second.
    float bulletSpeed = 1000.0f;
    bool isAiming = false;
    bool hasScope = false;

    // Length in seconds of the arm's ready animation.
    float GetAnimReadyLen() const { return 0.0f; }
    void OnShootingPrepared(const glm::vec3& startPos, bool reload) {}
    void OnIdle(std::function<void()> done) {}
    void OnRelax() {}
    void OnBattleReset(AimController* aim, Shoot_Status previous, bool isCancelShoot) {}
};
