#pragma once
// BaseArmView: the view of the arm and weapon in hand, on the arm-view node of the blank weapon.
// It turns the arm controller's commands into triggers and parameters of up to three animators
// (the mounted weapon model's, the mounted arm model's and the shell's) and keeps the caller's
// one-shot callbacks: each fires when its animator state is seen by the frame watch and is then
// cleared; a new command replaces a stored callback. The watch runs in the per-frame hooks, so
// it reads the state the previous frame's animation phase set: a callback fires one frame after
// the animator entered its state.
//
// This base does nothing for every command (false, 0 for the queries) and never fires the
// callbacks handed to a command it does not override. The views:
//   ArmView          a gun whose weapon animator holds the whole cycle;
//   BowArmView       a bow: arm and weapon animators move together;
//   KnifeArmView     a rig driven by the arm animator alone, with the arm-swing events;
//   NewModelArmView  the arm controller plays the shot with its clip player; the view only plays
//                    the reload and idle states.
// `testNewModel` tells the arm controller to send Ready and Fire to the view (set by the first
// three when they wake) rather than to play its legacy clips. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class BaseArmView : public km::Component {
public:
    using Callback = std::function<void()>;
    using ReadyCallback = std::function<void(km::Animator*, const std::string&)>;

    // The mounted weapon model's and arm model's first animators (set by the battle loader) and
    // the shell's (on the rig template, may be absent).
    km::Handle<km::Animator> gunAnimator;
    km::Handle<km::Animator> armAnimator;
    km::Handle<km::Animator> shellAnimator;
    Callback onShootIdleOnce;
    Callback onReadyOnce;
    // Fired with the weapon animator and "Ready", before onReadyOnce.
    ReadyCallback onFillAfterReady;
    Callback onShootReloadOnce;
    Callback onFillEnterOnce;
    Callback onFillExitOnce;
    bool testNewModel = false;

    virtual void OnAwake() {}
    virtual void UpdateAnimState() {}
    virtual void PlayReloadAnim(float speed) {}
    virtual void PlayIdleAnim() {}
    virtual void Idle(Callback onIdleOnce) {}
    virtual void Ready(Callback onceCallback, ReadyCallback onFillAfterReady) {}
    virtual void Aim() {}
    virtual void Fire() {}
    virtual void Reload(Callback onceCallback) {}
    virtual void Relax() {}
    virtual void Fill(int costBullets, Callback onEnterOnce, Callback onExitOnce) {}
    virtual void LayDown() {}
    virtual void LayUp() {}
    virtual void LayDownIdle() {}
    virtual void LayUpIdle() {}
    virtual bool isAiming() const { return false; }
    virtual bool isManualFill() const { return false; }
    virtual bool isFiring() const { return false; }
    virtual bool isIdle() const { return false; }
    virtual float GetAnimLen(std::string_view clipName) const { return 0.0f; }
    virtual void SetFillWeaponSpeed(float speed) {}
    virtual void SetFireSpeed(float speed) {}

    void Awake() override { OnAwake(); }
    void Update() override { UpdateAnimState(); }

protected:
    // Runs the stored callback, when set, and clears it first (so it may store a new one).
    static void FireOnce(Callback& cb);
    static void FireOnce(ReadyCallback& cb, km::Animator* animator, const std::string& state);
    // The animator's current state on layer 0 is `state`; false without the animator.
    static bool InState(const km::Animator* animator, std::string_view state);
};
