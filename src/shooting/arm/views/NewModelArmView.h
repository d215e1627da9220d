#pragma once
// NewModelArmView: a rig whose draw and shot the arm controller plays with its legacy clip
// player; the view plays only the "Reload" and "Idle" states of the weapon, arm and shell
// animators (each when it exists) with the bool "IsReloading". Every other command is the base's.

#include "shooting/arm/BaseArmView.h"

class NewModelArmView : public BaseArmView {
public:
    void OnAwake() override { testNewModel = false; }
    // Weapon, arm and shell animators in that order: "IsReloading" true, play "Reload", animator
    // speed = speed.
    void PlayReloadAnim(float speed) override;
    // Weapon animator: enabled, "IsReloading" false, play "Idle"; arm and shell: "IsReloading"
    // false, play "Idle". Speeds stay as they are.
    void PlayIdleAnim() override;
};
