#include "targets/monsters/SkillController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundManager.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/MonsterAnimController.h"

KM_COMPONENT(SkillController, "SkillController");

void SkillController::Awake() {
    km::Messenger::MarkAsPermanent("ZOMBIE_READY_TO_ATTACK");
    mReadyListener = km::Messenger::AddListener("ZOMBIE_READY_TO_ATTACK", [this] { OnZombieWalkToAttack(); });
}

void SkillController::OnDestroy() {
    km::Messenger::RemoveListener(mReadyListener);
}

void SkillController::OnZombieWalkToAttack() {
    if (!mMonster) return;
    MonsterAnimController* anim = mMonster->AnimCtrl.Get();
    if (anim && anim->mCurType == MonsterAnimController::MonsterAnimType::Move && !mMonster->IsDead &&
        !mUpdateCheck && isReadyToAttack) {
        mUpdateCheck = true;
        isReadyToAttack = false;
    }
}

void SkillController::DestroyAll() {
    mUpdateCheck = false;
    mCoolTimeDelta = 0.0f;
    mCurSkill = nullptr;
    for (size_t i = mEffects.size(); i-- > 0;) {
        if (i < mCalls.size()) corvane::Game::CancelCall(mCalls[i]);
        if (km::GameObject* fx = mEffects[i].Get()) km::GameObject::Destroy(fx);
    }
    for (const std::string& sound : mSounds)
        Qel::Sound::SoundManager::Instance().Stop(sound, Qel::Sound::MuteType::SoundEff);
}
