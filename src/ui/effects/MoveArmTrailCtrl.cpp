/*
 * Turns the begin and stop events into the shown or hidden state of one arm object and its trail.
 * Awake subscribes, Start looks up the trail and sets the idle state, and the two handlers switch
 * between the states. Each handler resolves its handles anew, so a missing arm or trail skips only
 * its own step.
 */
#include "ui/effects/MoveArmTrailCtrl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"

void MoveArmTrailCtrl::Awake() {
    km::Messenger::MarkAsPermanent(kBegin);
    km::Messenger::MarkAsPermanent(kStop);
    // The listeners capture a handle instead of this, so an event that finds the component gone
    // does nothing.
    const km::Handle<MoveArmTrailCtrl> me = GetHandleAs<MoveArmTrailCtrl>();
    begin_ = km::Subscription(km::Messenger::AddListener(kBegin, [me] {
        if (MoveArmTrailCtrl* c = me.Get()) c->OnBeginMoveArm();
    }));
    stop_ = km::Subscription(km::Messenger::AddListener(kStop, [me] {
        if (MoveArmTrailCtrl* c = me.Get()) c->OnStopMoveArm();
    }));
}

void MoveArmTrailCtrl::Start() {
    km::GameObject* arm = armTran.Get();
    if (!arm) return;
    km::TrailRenderer* trail = arm->GetComponentInChildren<km::TrailRenderer>(true);
    mTrail = trail ? trail->GetHandleAs<km::TrailRenderer>() : km::Handle<km::TrailRenderer>();
    if (trail) trail->SetEmitting(false);
    arm->SetActive(false);
}

void MoveArmTrailCtrl::OnBeginMoveArm() {
    mIsMove = true;
    if (km::GameObject* arm = armTran.Get()) arm->SetActive(true);
    if (km::TrailRenderer* trail = mTrail.Get()) trail->SetEmitting(true);
}

void MoveArmTrailCtrl::OnStopMoveArm() {
    mIsMove = false;
    if (km::TrailRenderer* trail = mTrail.Get()) {
        trail->Clear();
        trail->SetEmitting(false);
    }
    if (km::GameObject* arm = armTran.Get()) arm->SetActive(false);
}

KM_COMPONENT(MoveArmTrailCtrl, "MoveArmTrailCtrl", km::Field("armTran", &MoveArmTrailCtrl::armTran));
