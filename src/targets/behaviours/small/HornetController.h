#pragma once
// HornetController: a hornet swarm released by a target. InitData stores its arguments, plays the buzz
// (beeFlying) while sound effects are on, plays the swarm effect at the world point (0, 8, 30) for 8 s
// (or its longest particle system) and asks for the buff once a second, the first time 1 s later, for
// 8 s; then the buzz stops (sound effects on) and so do the asks. Destroying the object ends them early.
// Each ask hands the living enemies of the player's current round (TargetManager::GetRemainEnemyList)
// to BuffAttachManager::AttachBuff, which attaches nothing. Nothing in the game calls InitData. The
// manager is not owned. Main thread only.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"

class TargetManager;
class TargetObject;

class HornetController : public km::Component {
public:
    static constexpr float kSwarmSeconds = 8.0f;

    km::TemplateRef effectAttack;
    // Nothing reads it.
    km::Handle<km::GameObject> effectHide;
    km::Handle<km::AudioSource> beeFlying;
    int32_t mTrigerBuffID = 0;
    TargetManager* mTargetMgr = nullptr;
    int32_t mRound = 0;
    // Nothing reads it.
    std::vector<TargetObject*> mTargets;
    int32_t mPlayerAttack = 0;
    int32_t mBuffID = 0;
    TargetObject* mEmitter = nullptr;
    // How many times the swarm has asked for the buff.
    int32_t buffAsks = 0;

    void InitData(TargetObject* emitter, TargetManager* targetMgr, int32_t buffID, int32_t round,
                  int32_t playerAttack);
    void AddBuff();
    void OnDestroy() override;

private:
    void StopSwarm();
    km::RoutineHandle swarm_;
};
