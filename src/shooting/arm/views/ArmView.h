#pragma once
// ArmView: a gun whose weapon model's animator holds the whole cycle (ready, aim, fire, reload,
// fill with a bullet count, lay down and up). Everything acts on `gunAnimator`.
//
// Frame watch, in this order: "Fill_Before" fires the fill-enter callback; "Fill_After" sets
// "CostBullets" to 0 and fires the fill-exit callback; "Idle" sets "CostBullets" to 0, resets the
// triggers "Idle" and "Fill" and fires the idle callback (every frame spent there); "Ready" fires
// the fill-after-ready callback with (gunAnimator, "Ready"), then the ready callback; "Reload"
// fires the reload callback. Without a weapon animator the watch does nothing.
//
// A rig without a weapon model has no weapon animator: Idle and the speed setters then do
// nothing, the other commands do nothing and log one error line each.

#include "shooting/arm/BaseArmView.h"

class ArmView : public BaseArmView {
public:
    void OnAwake() override { testNewModel = true; }
    void UpdateAnimState() override;
    void Idle(Callback onIdleOnce) override;
    void Ready(Callback onceCallback, ReadyCallback onFillAfterReady) override;
    void Aim() override;
    void Fire() override;
    void Reload(Callback onceCallback) override;
    void Relax() override;
    void Fill(int costBullets, Callback onEnterOnce, Callback onExitOnce) override;
    void LayDown() override;
    void LayUp() override;
    void LayDownIdle() override;
    void LayUpIdle() override;
    // Weapon state Aim, Fire or Reload.
    bool isAiming() const override;
    // Weapon state Aim, Reload or Idle.
    bool isManualFill() const override;
    bool isFiring() const override;
    bool isIdle() const override;
    // Length of the first clip of that name in the weapon animator's controller; 0 when none.
    float GetAnimLen(std::string_view clipName) const override;
    // "MulSpeed" and "FireSpeed": set only for a speed above 0.
    void SetFillWeaponSpeed(float speed) override;
    void SetFireSpeed(float speed) override;

private:
    // The weapon animator, or null after one error line naming the command.
    km::Animator* Gun(const char* command) const;
};
