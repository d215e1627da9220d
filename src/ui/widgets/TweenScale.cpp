/*
 * Drives an object's scale by polling: Play and PlayReverse only set flags and a start time, and
 * Update does the waiting, tweening and stopping from them.
 */
#include "ui/widgets/TweenScale.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"

namespace tarvo {

namespace {
float Now() {
    return static_cast<float>(km::Time::RealTime());
}
}  // namespace

void TweenScale::Awake() {
    GetGameObject()->GetTransform().SetLocalScale(from);
    if (playOnAwake) Play();
}

void TweenScale::Play() {
    mDoUpdate = true;
    mReverse = false;
    mLastUpdateTime = Now();
}

void TweenScale::PlayReverse() {
    mDoUpdate = true;
    mReverse = true;
    mLastUpdateTime = Now();
}

void TweenScale::Update() {
    if (during <= 0.0f || !mDoUpdate) return;
    if (delay > 0.0f) {
        if (Now() - mLastUpdateTime <= delay) return;
        // The clock restarts here so that `during` counts from the end of the wait; zeroing
        // `delay` keeps later frames from waiting again.
        mLastUpdateTime = Now();
        delay = 0.0f;
    }
    // The previous frame's tween is dropped first, so that two of them never pull at the scale
    // together.
    tween_.Kill();
    tween_ = km::Tweens::Scale(GetGameObject(), mReverse ? from : to, during);
    if (Now() - mLastUpdateTime > during) mDoUpdate = false;
}

}  // namespace tarvo

KM_COMPONENT(tarvo::TweenScale, "TweenScale", km::Field("from", &tarvo::TweenScale::from),
             km::Field("to", &tarvo::TweenScale::to), km::Field("during", &tarvo::TweenScale::during),
             km::Field("playOnAwake", &tarvo::TweenScale::playOnAwake),
             km::Field("delay", &tarvo::TweenScale::delay));
