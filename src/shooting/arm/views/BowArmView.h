#pragma once
// BowArmView: a bow, whose arm and weapon animators move together.
//
// Frame watch on the arm animator, only while both animators exist: "Idle" resets the trigger
// "Idle" on both and fires the idle callback; "Ready" fires the fill-after-ready callback with
// (gunAnimator, "Ready"), resets "Ready" on both and fires the ready callback. The state tests and
// GetAnimLen read the weapon animator. Reload and Fill are not the bow's: they do nothing and never
// fire their callbacks. A command that finds an animator missing does nothing and logs one error
// line.

#include <vector>

#include "engine/scene/GameObject.h"
#include "shooting/arm/BaseArmView.h"

class BowArmView : public BaseArmView {
public:
    km::Handle<km::GameObject> bowArrow;  // not used by the view

    void OnAwake() override { testNewModel = true; }
    void UpdateAnimState() override;
    void Idle(Callback onIdleOnce) override;
    void Ready(Callback onceCallback, ReadyCallback onFillAfterReady) override;
    void Aim() override;
    // Resets "Aim" and sets "Fire" on both, then sends "STOP_BREATH_NOISE".
    void Fire() override;
    // Trigger "Idle" on both.
    void Relax() override;
    bool isAiming() const override;
    bool isFiring() const override;
    bool isIdle() const override;
    float GetAnimLen(std::string_view clipName) const override;

private:
    // True when both animators exist; else one error line naming the command.
    bool Both(const char* command, km::Animator*& arm, km::Animator*& gun) const;
    km::Animator* Gun(const char* command) const;
};
