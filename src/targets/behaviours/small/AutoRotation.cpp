/*
 * Runs a pick-up's life from growth to grant on a single clock, mHideDletaTime. InitData supplies
 * the size and fly-to point, Start opens the gate mBeginUpdate, Update advances the clock, and
 * PickUp closes the gate and hands the object to tweens and a delayed call. InitData belongs
 * before the first Update, since mScale is zero until then.
 */
#include "targets/behaviours/small/AutoRotation.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/events/Messenger.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ObjectTemplate.h"
#include "targets/manager/TargetManager.h"

void AutoRotation::InitData(int32_t itemID, float scale, km::Canvas* c, const glm::vec3& destPos,
                            TargetManager* targetMgr, const glm::vec3& pos) {
    mItemID = itemID;
    mScale = scale;
    mCanvas = c;
    mdest = destPos;
    mTargetMgr = targetMgr;
    mPos = pos;
}

void AutoRotation::Start() {
    const TemplateRef effect = TemplateLoader::Load("Prefabs/Effect/" + mDisplayEffectName);
    if (!effect) {
        km::Log::Error("AutoRotation effectPrefab is null !!!");
        return;
    }
    if (km::GameObject* fx = effect->Instantiate(nullptr, GetGameObject()->GetTransform().GetPosition())) {
        fx->GetTransform().SetLocalScale(glm::vec3(1.0f));
        mEffect = fx->GetHandle();
    }
    mBeginUpdate = true;
}

void AutoRotation::Update() {
    if (!mBeginUpdate) return;
    const float dt = static_cast<float>(km::Time::DeltaTime());
    mHideDletaTime += dt;
    if (mHideDletaTime > mHideTime) {
        PickUp();
        if (mTargetMgr) mTargetMgr->RemoveDropItem(this);
    }
    // PickUp resets the clock to zero, so this return keeps the expiry frame from writing a scale
    // and rotation over the tweens just started.
    if (mHideDletaTime <= 0.0f) return;
    km::Transform& t = GetTransform();
    // With mScaleTime 2, a clock of 0.5 s gives a quarter of mScale; from 2 s on, min holds the
    // full size.
    t.SetLocalScale(glm::vec3(mScale * std::min(mHideDletaTime / mScaleTime, 1.0f)));
    t.SetRotation(
        km::math::AngleAxis(-static_cast<float>(mAutoRotationSpeed) * dt, glm::vec3(0.0f, 1.0f, 0.0f)) *
        t.GetRotation());
}

void AutoRotation::PickUp() {
    mHideDletaTime = 0.0f;
    mBeginUpdate = false;
    km::GameObject* self = GetGameObject();
    move_ = km::Tweens::Move(self, mPos, kFlySeconds);
    shrink_ = km::Tweens::Scale(self, glm::vec3(0.1f), kFlySeconds);
    const km::Handle<km::GameObject> h = self->GetHandle();
    const int32_t item = mItemID;
    // A second PickUp within the flight replaces the pending call, so the item is granted once,
    // counted from the later call.
    corvane::Game::CancelCall(grant_);
    grant_ = corvane::Game::DelayedCall(
        [h, item] {
            if (km::GameObject* go = h.Get()) km::GameObject::Destroy(go);
            // Sent from the captured id, so it does not depend on the object still existing.
            km::Messenger::Broadcast<int32_t>(kAddPlayerBuff, item);
        },
        kFlySeconds);
}

void AutoRotation::OnDestroy() {
    if (km::GameObject* fx = mEffect.Get()) km::GameObject::Destroy(fx);
}

KM_COMPONENT(AutoRotation, "AutoRotation", km::Field("mAutoRotationSpeed", &AutoRotation::mAutoRotationSpeed),
             km::Field("mHideTime", &AutoRotation::mHideTime),
             km::Field("mDisplayEffectName", &AutoRotation::mDisplayEffectName),
             km::Field("mScaleTime", &AutoRotation::mScaleTime),
             km::Field("mItemID", &AutoRotation::mItemID));
