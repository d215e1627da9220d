#pragma once
// KnifeArmView: a rig driven by the arm animator alone (a bow without weapon model is such a
// rig). It also starts and stops the arm-swing effects: "BEGIN_MOVE_ARM" at a fire,
// "STOP_MOVE_ARM" at an aim and every frame the "Fire" state runs past 10 % of its length.
//
// Frame watch, only with the arm animator: "Idle" resets "Idle" and "Ready" and fires the idle
// callback; "Ready" fires the fill-after-ready callback with (gunAnimator, "Ready"), resets
// "Ready" and "Reload" and fires the ready callback. Reload sets its trigger and drops the
// callback; Fill and Relax are not the knife's. Without the arm animator the other commands do
// nothing and log one error line each.

#include <vector>

#include "engine/scene/GameObject.h"
#include "shooting/arm/BaseArmView.h"

class KnifeArmView : public BaseArmView {
public:
    std::vector<km::Handle<km::GameObject>> knifes;  // not used by the view

    void OnAwake() override { testNewModel = true; }
    void UpdateAnimState() override;
    // Stores the callback; trigger "Idle", reset "Fire".
    void Idle(Callback onIdleOnce) override;
    void Ready(Callback onceCallback, ReadyCallback onFillAfterReady) override;
    void Aim() override;
    // Only while isAiming(): reset "Aim", set "Fire", send "BEGIN_MOVE_ARM" then
    // "STOP_BREATH_NOISE". Otherwise nothing.
    void Fire() override;
    void Reload(Callback onceCallback) override;
    bool isAiming() const override;
    bool isFiring() const override;
    bool isIdle() const override;
    float GetAnimLen(std::string_view clipName) const override;

private:
    km::Animator* Arm(const char* command) const;
};
