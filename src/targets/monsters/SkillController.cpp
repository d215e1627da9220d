/*
 * Switches a monster into its attack state on a broadcast and keeps track of the timed effects its
 * attacks spawn. Awake subscribes the component, and OnDestroy has to drop that same listener
 * because the callback captures the raw `this`. PlayAttackEffect appends one effect handle and one
 * destroy timer together, so equal indices belong together, and DestroyAll walks those pairs to
 * end the effects early.
 */
#include "targets/monsters/SkillController.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ObjectTemplate.h"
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
    // The broadcast names no sender, so each controller filters by its own monster's state. Once
    // accepted, a repeated broadcast changes nothing until mUpdateCheck is cleared and the ready
    // mark is set again.
    if (anim && anim->mCurType == MonsterAnimController::MonsterAnimType::Move && !mMonster->IsDead &&
        !mUpdateCheck && isReadyToAttack) {
        mUpdateCheck = true;
        isReadyToAttack = false;
    }
}

void SkillController::PlayAttackEffect(const std::string& skillEffect, km::Transform* effectAttach,
                                       float durtion) {
    if (skillEffect.empty()) return;
    TemplateRef effect = TemplateLoader::Load("Prefabs/Effect/" + skillEffect);
    if (!effect) return;
    km::GameObject* fx = effect->Instantiate(effectAttach);
    if (!fx) return;
    fx->GetTransform().SetLocalScale(glm::vec3(1.0f));
    std::vector<km::ParticleSystem*> systems;
    fx->GetComponentsInChildren<km::ParticleSystem>(systems);
    float longest = 0.0f;
    for (km::ParticleSystem* ps : systems) {
        ps->Play(false);
        longest = std::max(longest, ps->main.duration);
    }
    const km::Handle<km::GameObject> h = fx->GetHandle();
    mEffects.push_back(h);
    // The timer holds a handle, so an effect that is already gone is skipped. With `durtion` 0.5
    // and a longest system of 2.0 it fires after 2.0 s.
    mCalls.push_back(corvane::Game::DelayedCall(
        [h] {
            if (km::GameObject* o = h.Get()) km::GameObject::Destroy(o);
        },
        std::max(durtion, longest)));
}

void SkillController::DestroyAll() {
    mUpdateCheck = false;
    mCoolTimeDelta = 0.0f;
    mCurSkill = nullptr;
    // Testing before the decrement lets the unsigned index reach 0 without wrapping, and an empty
    // list skips the loop.
    for (size_t i = mEffects.size(); i-- > 0;) {
        if (i < mCalls.size()) corvane::Game::CancelCall(mCalls[i]);
        if (km::GameObject* fx = mEffects[i].Get()) km::GameObject::Destroy(fx);
    }
    for (const std::string& sound : mSounds)
        Qel::Sound::SoundManager::Instance().Stop(sound, Qel::Sound::MuteType::SoundEff);
}
