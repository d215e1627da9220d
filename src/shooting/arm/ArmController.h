#pragma once
// ArmController: the arm and weapon in hand, on the blank-weapon object under the aim pivot. So
// far a stand-in: the values the shooter reads (the delay before the zoom, the projectile's
// speed, whether the arm is aiming or has a scope, the scope's screen) and the calls it makes,
// which do nothing yet.

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "shooting/arm/BaseArmView.h"
#include "shooting/shooter/ShootStates.h"

class AimController;
class ShootData;
class Shooter;

class ArmController : public km::Component {
public:
    static constexpr float kZoomInCallDelay = 0.75f;
    // Seconds from an accepted draw to the zoom call.
    float ZoomInCallDelay = kZoomInCallDelay;
    // Projectile speed in units per second.
    float bulletSpeed = 1000.0f;
    bool isAiming = false;
    bool hasScope = false;
    // The scope's screen: the tilted scope turns about its axes.
    km::Handle<km::GameObject> scopeScreen;

    // ---- set by the rig template and the battle loader ----
    // The arm view; the arm model is mounted under its object.
    km::Handle<BaseArmView> armView;
    // Where the muzzle effects play (a node of the mounted model), or none.
    km::Handle<km::GameObject> muzzleEffectPos;
    km::Handle<Shooter> mShooter;
    km::Handle<km::GameObject> scopeCam;

    // Length in seconds of the arm's ready animation.
    float GetAnimReadyLen() const { return 0.0f; }
    void OnShootingPrepared(const glm::vec3& startPos, bool reload) {}
    void OnIdle(std::function<void()> done) {}
    void OnRelax() {}
    void OnBattleReset(AimController* aim, Shoot_Status previous, bool isCancelShoot) {}
    // The arm plays the shot.
    void OnShootGo(const std::shared_ptr<ShootData>& data, AimController* aim) {}
    // Stand-ins the battle loader calls while it assembles the rig.
    void LoadMuzzleEffect(int weaponId) {}
    void InitPreDataCrosshairInfo(int fov) {}
    void SetScopeVisible(bool visible) {}
};
