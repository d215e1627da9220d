/*
 * Drives the blur length in a shared material from the same two events that control the arm trail.
 * Start fetches the material and writes length 0, a begin event arms the swing, Update shrinks the
 * length frame by frame, and a stop event writes 0 again.
 */
#include "ui/effects/MoveBlurCtrl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "ui/effects/MoveArmTrailCtrl.h"

void MoveBlurCtrl::Awake() {
    km::Messenger::MarkAsPermanent(MoveArmTrailCtrl::kBegin);
    km::Messenger::MarkAsPermanent(MoveArmTrailCtrl::kStop);
    const km::Handle<MoveBlurCtrl> me = GetHandleAs<MoveBlurCtrl>();
    begin_ = km::Subscription(km::Messenger::AddListener(MoveArmTrailCtrl::kBegin, [me] {
        if (MoveBlurCtrl* c = me.Get()) c->OnBeginMoveArm();
    }));
    stop_ = km::Subscription(km::Messenger::AddListener(MoveArmTrailCtrl::kStop, [me] {
        if (MoveBlurCtrl* c = me.Get()) c->OnStopMoveArm();
    }));
}

glm::vec4 MoveBlurCtrl::WithLength(float w) const {
    // The direction is read from the material on each call, so a start or stop replaces only w;
    // without a material it is zero.
    const glm::vec4 d = armMat ? armMat->GetVector(kDirection) : glm::vec4(0.0f);
    return {d.x, d.y, d.z, w};
}

void MoveBlurCtrl::Start() {
    km::GameObject* arm = armTran.Get();
    km::Renderer* r = arm ? arm->GetComponent<km::Renderer>() : nullptr;
    armMat = r ? r->GetSharedMaterial() : nullptr;
    mDirection = WithLength(0.0f);
    if (armMat) armMat->SetVector(kDirection, mDirection);
}

void MoveBlurCtrl::OnBeginMoveArm() {
    mDirection = WithLength(shadowLen);
    mIsMove = true;
}

void MoveBlurCtrl::Update() {
    if (!mIsMove) return;
    mDirection.w -= static_cast<float>(km::Time::DeltaTime());
    // With shadowLen 0.4 and frames of 0.15 s, 0.25 and 0.10 are written, while -0.05 is not.
    if (mDirection.w > 0.0f && armMat) armMat->SetVector(kDirection, mDirection);
}

void MoveBlurCtrl::OnStopMoveArm() {
    mIsMove = false;
    mDirection = WithLength(0.0f);
    if (armMat) armMat->SetVector(kDirection, mDirection);
}

KM_COMPONENT(MoveBlurCtrl, "MoveBlurCtrl", km::Field("armTran", &MoveBlurCtrl::armTran),
             km::Field("shadowLen", &MoveBlurCtrl::shadowLen));
