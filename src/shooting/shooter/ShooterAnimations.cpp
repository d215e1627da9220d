// The scope and shot animations. Stand-ins so far: the zoom and the firing animation start
// nothing (so an aim stays at Aim_ZoomIn and no projectile is launched), the pose reset, the
// scope camera and the crosshair do nothing.
#include "shooting/shooter/Shooter.h"

km::RoutineHandle Shooter::CameraZoomIn(km::Camera*, float) {
    return {};
}

km::RoutineHandle Shooter::BowShootAnim(std::shared_ptr<ShootData>) {
    return {};
}

void Shooter::ResetAvatarPose() {}

void Shooter::InitScopeCam(int) {}

void Shooter::PlayBowAnimation(Bow_Anim) {}
