/*
 * Drives a timed series of buff requests with a looping routine. InitData stores the inputs and
 * starts Swarm, which calls AddBuff each second through a handle; OnDestroy ends both routine and
 * buzz through StopSwarm.
 */
#include "targets/behaviours/small/HornetController.h"

#include "battle/match/ShootMediator.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundController.h"
#include "frame/util/TarvoUtils.h"
#include "modes/rooms/BuffAttachManager.h"
#include "targets/manager/TargetManager.h"

namespace {

constexpr glm::vec3 kSwarmPoint{0.0f, 8.0f, 30.0f};

// Takes a handle because the component may be destroyed while the routine is suspended; it is
// resolved again after each wait.
km::Routine Swarm(km::Handle<HornetController> self) {
    // The wait comes first, so the eight asks fall at 1, 2, ... 8 s and none at 0 s.
    for (int i = 0; i < static_cast<int>(HornetController::kSwarmSeconds); ++i) {
        co_await km::WaitSeconds{1.0};
        if (HornetController* h = self.Get()) h->AddBuff();
    }
    if (HornetController* h = self.Get())
        if (km::AudioSource* a = h->beeFlying.Get(); a && SoundController::IsSoundOn()) a->Stop();
}

}  // namespace

void HornetController::InitData(TargetObject* emitter, TargetManager* targetMgr, int32_t buffID,
                                int32_t round, int32_t playerAttack) {
    mEmitter = emitter;
    mTargetMgr = targetMgr;
    mTrigerBuffID = mBuffID = buffID;
    mRound = round;
    mPlayerAttack = playerAttack;
    if (km::AudioSource* a = beeFlying.Get(); a && SoundController::IsSoundOn()) a->Play();
    // Stops a swarm still running from an earlier InitData; otherwise two routines would ask in
    // parallel.
    km::Routines::Stop(swarm_);
    swarm_ = km::Routines::Start(GetGameObject(), Swarm(GetHandleAs<HornetController>()), "HornetSwarm");
    if (effectAttack)
        tarvo::Utils::PlayEffect(ObjectTemplate::FromAsset(effectAttack), kSwarmPoint, kSwarmSeconds);
}

void HornetController::AddBuff() {
    ++buffAsks;
    const ShootMediator* m = mTargetMgr ? mTargetMgr->mediator : nullptr;
    // The round is read afresh at each ask, so the targets follow the player's progress and not
    // the stored mRound. Without a mediator or current player it falls back to 0.
    const int32_t round = m && m->CurPlayer ? m->CurPlayer->curRound : 0;
    const TargetManager::TargetList enemies =
        mTargetMgr ? mTargetMgr->GetRemainEnemyList(round) : TargetManager::TargetList{};
    BuffAttachManager::AttachBuff(mBuffID, enemies, mEmitter, mPlayerAttack);
}

void HornetController::OnDestroy() {
    StopSwarm();
}

void HornetController::StopSwarm() {
    km::Routines::Stop(swarm_);
    if (km::AudioSource* a = beeFlying.Get(); a && SoundController::IsSoundOn()) a->Stop();
}

KM_COMPONENT(HornetController, "HornetController", km::Field("effectAttack", &HornetController::effectAttack),
             km::Field("effectHide", &HornetController::effectHide),
             km::Field("beeFlying", &HornetController::beeFlying));
