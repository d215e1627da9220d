/*
 * Drives one animator through named states and keeps track of the move effect and move sound, so
 * that StopMove can end both. The play methods start a state on layer 0 and record its type in
 * mCurType. The skill events pass through BoundAlive first and are then handed to the monster's
 * SkillController. Awake has to run before the emit message can arrive, and OnDestroy undoes that
 * subscription.
 */
#include "targets/monsters/MonsterAnimController.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/SkillController.h"

KM_COMPONENT(MonsterAnimController, "MonsterAnimController",
             km::Field("mAnimator", &MonsterAnimController::mAnimator));

void MonsterAnimController::Awake() {
    mClipDuring.clear();
    if (!mAnimator.Get()) FindAnimator();
    mCurType = MonsterAnimType::Idle;
    km::Messenger::MarkAsPermanent("ZOMBIE_Emit_Bullet");
    // The lambda holds a bare this, so the listener must not outlive the component; OnDestroy
    // removes it through the stored handle.
    mEmitListener = km::Messenger::AddListener("ZOMBIE_Emit_Bullet", [this] { SkillAttackEvt(); });
}

void MonsterAnimController::OnDestroy() {
    km::Messenger::RemoveListener(mEmitListener);
}

km::Animator* MonsterAnimController::FindAnimator() {
    // An assigned animator wins; otherwise the first one found among the children is stored, so
    // later calls skip the search.
    if (km::Animator* a = mAnimator.Get()) return a;
    km::Animator* found = GetGameObject()->GetComponentInChildren<km::Animator>(true);
    if (found) mAnimator = found->GetHandleAs<km::Animator>();
    return found;
}

bool MonsterAnimController::BoundAlive() const {
    return Monster && !Monster->IsDead;
}

bool MonsterAnimController::MHasWalkAnim() {
    // Cleared first, so a missing animator or a changed clip set gives false rather than the
    // previous answer.
    mHasWalkAnim = false;
    if (km::Animator* a = FindAnimator()) {
        for (const auto& clip : a->GetClips())
            if (clip && clip->Name() == Anim_name_walk) mHasWalkAnim = true;
    }
    return mHasWalkAnim;
}

void MonsterAnimController::Play(const std::string& name, bool replay) {
    if (km::Animator* a = mAnimator.Get()) a->Play(name, 0, 0.0f);
}

void MonsterAnimController::PlayIdle() {
    mCurType = MonsterAnimType::Idle;
    if (km::Animator* a = mAnimator.Get()) a->Play(Anim_name_idle, 0, 0.0f);
}

bool MonsterAnimController::PlayMove() {
    // The type becomes Move even when the method answers false for want of an animator or a walk
    // clip.
    mCurType = MonsterAnimType::Move;
    km::Animator* a = mAnimator.Get();
    if (!a || !MHasWalkAnim()) return false;
    float start = 0.0f;
    const auto kind = Monster ? Monster->monsterType() : Global::MonsterType::Enemy;
    if (kind != Global::MonsterType::Zombie && kind != Global::MonsterType::ZombieBoss) {
        // Varied starts keep a group of monsters from walking in step. An unbound monster counts
        // as Enemy and so gets a random start too.
        start = km::Random::Global().Range(0.0f, 0.5f);
        if (start >= 0.5f) start = 0.0f;  // the upper end is excluded
    }
    a->Play(Anim_name_walk, 0, start);
    return true;
}

void MonsterAnimController::PlayDeath() {
    mCurType = MonsterAnimType::Death;
    if (km::Animator* a = mAnimator.Get()) {
        a->Play(Anim_name_death, 0, 0.0f);
        // A monster killed while paused has speed 0 and would freeze on the first death frame
        // without this.
        a->SetSpeed(1.0f);
    }
}

void MonsterAnimController::PlayAttack(const std::string& animName) {
    km::Animator* a = mAnimator.Get();
    if (!a || animName.empty()) return;
    mCurType = MonsterAnimType::Attack;
    a->Play(animName, 0, 0.0f);
}

void MonsterAnimController::StopMove() {
    // PlayMoveEffect loads only while this is empty, so dropping the template lets the next move
    // use a different effect.
    mEffectPrefab.reset();
    if (km::GameObject* fx = mMoveEffect.Get()) km::GameObject::Destroy(fx);
    mMoveEffect = {};
    if (!mMoveSoundName.empty()) {
        Qel::Sound::SoundManager::Instance().Stop(mMoveSoundName, Qel::Sound::MuteType::SoundEff);
        mMoveSoundName.clear();
    }
}

void MonsterAnimController::PauseAction() {
    km::Animator* a = mAnimator.Get();
    if (!a) return;
    // With speed 1.5, the first pause saves 1.5 and sets 0. A second pause reads 0 and saves
    // nothing, so ResumeAction still restores 1.5.
    if (a->GetSpeed() > 0.0f) mPreSpeed = a->GetSpeed();
    a->SetSpeed(0.0f);
}

void MonsterAnimController::ResumeAction() {
    km::Animator* a = mAnimator.Get();
    // Expects an earlier PauseAction that saved a speed, as mPreSpeed starts at 0. A dead monster
    // is left as it is, so the speed set by PlayDeath stands.
    if (a && BoundAlive()) a->SetSpeed(mPreSpeed);
}

void MonsterAnimController::PlayAnimSound(const std::string& soundName) {
    if (!SoundController::IsSoundOn() || soundName.empty()) return;
    Qel::Sound::SoundManager& sounds = Qel::Sound::SoundManager::Instance();
    // Returning here leaves mMoveSoundName unchanged, so StopMove does not stop a sound that this
    // call did not start.
    if (sounds.IsPlaying(soundName, Qel::Sound::MuteType::SoundEff)) return;
    mMoveSoundName = soundName;
    sounds.Play(soundName, Qel::Sound::MuteType::SoundEff, false, 1.0f);
}

void MonsterAnimController::PlayMoveEffect(const std::string& skillEffect, km::Transform* effectAttach) {
    if (skillEffect.empty() || !effectAttach) return;
    // The loaded template is kept until StopMove; until then a different effect name still uses
    // the first template.
    if (!mEffectPrefab) mEffectPrefab = TemplateLoader::Load("Prefabs/Effect/" + skillEffect);
    // The handle turns empty once the effect object is gone, which allows a new one to start.
    if (!mEffectPrefab || mMoveEffect.Get()) return;
    if (km::GameObject* fx = mEffectPrefab->Instantiate(effectAttach)) {
        fx->GetTransform().SetLocalScale(glm::vec3(1.0f));
        mMoveEffect = fx->GetHandle();
    }
}

void MonsterAnimController::SkillEffectEvt(const std::string& effectName) {
    if (!BoundAlive() || effectName.empty()) return;
    if (SkillController* skills = Monster->SkillCtrl.Get()) skills->PlaySkillEffect(effectName);
}

void MonsterAnimController::SkillSoundEvt(const std::string& soundName) {
    if (!BoundAlive() || soundName.empty()) return;
    if (SkillController* skills = Monster->SkillCtrl.Get())
        skills->PlaySkillSound(soundName);
    else
        PlayAnimSound(soundName);
}

void MonsterAnimController::SkillAttackEvt() {
    if (!BoundAlive()) return;
    // Reached through the shared emit message, which carries no sender, so every bound, living
    // monster with a skill controller emits.
    if (SkillController* skills = Monster->SkillCtrl.Get()) skills->EmitBullet();
}
