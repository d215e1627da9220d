/*
 * Runs a gas cloud whose life is set by its particle effect. InitData has to be called first,
 * because Update returns at once until mUpdate is set. PlayEffect then schedules one delayed call
 * that ends everything together: the effect instance, the updates, the sound and the controller's
 * object. Timing in Update uses the real-time clock, not the frame time.
 */
#include "targets/monsters/N2Controller.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundController.h"
#include "modes/rooms/BuffManager.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

KM_COMPONENT(N2Controller, "N2Controller", km::Field("effectPrefab", &N2Controller::effectPrefab),
             km::Field("gasSound", &N2Controller::gasSound));

void N2Controller::InitData(TargetManager* targetMgr, float radius, int32_t buffID, int32_t round) {
    mTargetMgr = targetMgr;
    mAttackRadius = radius;
    mTrigerBuffID = buffID;
    mRound = round;
    km::AudioSource* gas = gasSound.Get();
    if (gas && SoundController::IsSoundOn()) gas->Play();
    PlayEffect();
    mUpdate = true;
    // Starting from now makes the first look wait for more than a full second.
    mLastUpdate = km::Time::RealTime();
}

void N2Controller::PlayEffect() {
    TemplateRef effect = ObjectTemplate::FromAsset(effectPrefab);
    km::GameObject* cloud = effect ? effect->Instantiate(nullptr, GetTransform().GetPosition()) : nullptr;
    // Stays 0 when there is no effect or no particle system, so the clean-up is then scheduled
    // with no delay.
    float longest = 0.0f;
    km::Handle<km::GameObject> cloudHandle;
    if (cloud) {
        std::vector<km::ParticleSystem*> systems;
        cloud->GetComponentsInChildren<km::ParticleSystem>(systems);
        for (km::ParticleSystem* ps : systems) {
            ps->Play(false);
            // Durations of 1.5 and 4 give 4, so the shorter system is not cut off and the longer
            // one sets the end.
            longest = std::max(longest, ps->main.duration);
        }
        cloudHandle = cloud->GetHandle();
    }
    const km::Handle<N2Controller> self = GetHandleAs<N2Controller>();
    // Handles are captured instead of pointers, because the cloud or the controller may be
    // destroyed before the call runs.
    corvane::Game::DelayedCall(
        [self, cloudHandle] {
            // Done before the controller is looked up, so the cloud goes even when the controller
            // is already gone.
            if (km::GameObject* c = cloudHandle.Get()) km::GameObject::Destroy(c);
            N2Controller* n2 = self.Get();
            if (!n2) return;
            n2->mUpdate = false;
            km::AudioSource* gas = n2->gasSound.Get();
            if (gas && SoundController::IsSoundOn()) gas->Stop();
            km::GameObject::Destroy(n2->GetGameObject());
        },
        longest);
}

void N2Controller::Update() {
    if (!mUpdate) return;
    const double now = km::Time::RealTime();
    // An elapsed time of exactly 1.0 still waits. The clock then restarts from now, so a stall of
    // 3.5 s leads to one pass, not three.
    if (now - mLastUpdate <= 1.0) return;
    mLastUpdate = now;
    if (mTargetMgr) {
        // How a monster is chosen is not settled: the remaining enemies are looked at, none taken.
        (void)mTargetMgr->GetRemainEnemyList(mRound);
    }
    if (mTarget && !mTarget->IsDead) {
        if (BuffManager* buffs = mTarget->BuffMgr.Get()) buffs->AddBuff(mTrigerBuffID, 0);
    }
}
