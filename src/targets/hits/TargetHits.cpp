// The hit pipeline of a target: damage, death, its sounds and effects, and the dormant decal.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Math.h"
#include "engine/events/Messenger.h"
#include "engine/res/Resources.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/DelayDisable.h"
#include "frame/util/UtilitySources.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/behaviours/burst/ExplodingFruit.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/SkillController.h"

namespace {

using Type = corvane::TargetController::ObstacleType;

// The delay of a chain's or shot's score sound per place in it.
constexpr double kSequenceDelay = 0.12;
// The head zone's score and its damage factor.
constexpr int32_t kHeadScore = 1;
constexpr double kHeadFactor = 1.5;

// Without a controller the type is None, which lands in HandleDamage's default case of one point
// per hit.
Type ControllerType(const TargetObject& t) {
    const corvane::TargetController* ctrl = t.targetCtrl.Get();
    return ctrl ? ctrl->TcType : Type::None;
}

void PlaySound(const TargetAudioPool::Ref& clip) {
    if (clip)
        Qel::Sound::SoundManager::Instance().PlayClip(clip->Clip(), false, Qel::Sound::MuteType::SoundEff);
}

// Moves an effect to `pos` and shows it; a DelayDisable on it plays there.
void ShowEffect(km::GameObject* fx, const glm::vec3& pos) {
    if (!fx) return;
    fx->GetTransform().SetPosition(pos);
    fx->SetActive(true);
    if (auto* delay = fx->GetComponent<DelayDisable>()) {
        delay->SetEnabled(true);
        delay->PlayEff(pos, nullptr, false);
    }
}

}  // namespace

// Takes a hit from announcement to death: listeners hear of it first, then come sound and effect,
// damage, and the hit or death animation. Real shots and the synthetic ones of the area kills
// share this path. A target that is not activated ignores the hit entirely.
void TargetObject::MultiOnCollider(ShootData& data, ShootResult& sr, int seqence) {
    if (!IsActivated()) return;
    km::Messenger::Broadcast<TargetObject*, const ShootResult*>("TARGET_BE_HIT", this, &sr);
    const int32_t scoreIdx = data.getHited() ? data.listResults->back().hitScoreIndex + 1 : 1;
    playEffect(TargetEffStatus::Hit, sr.hitRealPos, scoreIdx, seqence);

    const Type type = ControllerType(*this);
    AnimationPlayer* behaviour = aniPlayer.Get();
    const bool fruit = dynamic_cast<ExplodingFruit*>(behaviour) != nullptr;
    const bool takesLife = type == Type::CSMonster || type == Type::CSMonsterBullet ||
                           TargetAttriExt::check(m_targetData.Attrib, TargetAttribs::IsPenetrative) ||
                           TargetAttriExt::check(m_targetData.Attrib, TargetAttribs::DeadNextRound) ||
                           fruit || dynamic_cast<TargetExplodEffect*>(behaviour) != nullptr;
    // Targets outside these kinds only play their hit animation; their life is left untouched and
    // they cannot die here.
    if (!takesLife) {
        PlayAnimation(TargetObjAniState::hit, &sr, &data, 0);
        return;
    }
    // AttackFly monsters lose no life on this path, so they reach the death branch only if IsDead
    // was already set elsewhere.
    if (mMonsterType != Global::MonsterType::AttackFly) {
        HandleDamage(data, sr);
        if (m_life <= 0) {
            IsDead = true;
            mShootRound = data.round;
        }
    }
    if (!IsDead) {
        PlayAnimation(TargetObjAniState::hit, &sr, &data, m_life);
        return;
    }
    km::Messenger::Broadcast<TargetObject*, const ShootResult*>("TARGET_DEAD", this, &sr);
    const float t = PlayAnimation(TargetObjAniState::death, &sr, &data, 0);
    // IsDead is already set at this point, so another drum set off by this explosion does not
    // choose this one as its victim in turn.
    if (type == Type::OilDrum) BoomAllTarget(0, data.round);
    // The death animation's length is the delay before the object is switched off; a length of 0
    // schedules nothing.
    if ((CanDestroy() || fruit) && t > 0.0f)
        if (MonoAsyncTask* queue = MonoAsyncTask::Instance())
            queue->addCoroutine(delayInactive(t, m_objShape.Get()));
    // An obstacle is revived at once with life 1, so the next hit takes it to 0 and plays its
    // death again.
    if (type == Type::CSObstacle) {
        m_life = 1;
        IsDead = false;
    }
}

void TargetObject::HandleDamage(ShootData& data, const ShootResult& sr) {
    switch (ControllerType(*this)) {
        case Type::CSMonster: {
            const SkillController* skills = SkillCtrl.Get();
            // Returns before any roll, so an invincible monster neither loses life nor marks the
            // shot as dodged or critical.
            if (skills && skills->IsInvincible()) return;
            if (sr.hitScore == kHeadScore) {
                // Rounded up after the crit: 15 becomes 22.5 and so 23, while a crit makes it 30
                // first and then 45. A dodged shot stays 0.
                const auto damage = static_cast<int32_t>(std::ceil(GetAttackDamage(data) * kHeadFactor));
                data.hitDamage = damage;
                m_life -= damage;
            } else {
                m_life -= GetAttackDamage(data);
            }
            return;
        }
        case Type::CSMonsterBullet:
            m_life -= GetAttackDamage(data);
            return;
        default:
            // The shot's damage plays no part here; life is simply the number of hits the target
            // stands.
            m_life -= 1;
    }
}

int32_t TargetObject::GetAttackDamage(ShootData& data) {
    // The chance in percent is the dodge left over after accuracy: 30 against 20 leaves 10. With
    // accuracy equal or higher it is 0, and no roll from 0 upward falls below that.
    const float dodge = std::clamp(CurDodge - data.hitAccuracy, 0.0f, 100.0f);
    if (corvane::UtilitySources::Range(0.0f, 100.0f) < dodge) {
        data.isDodge = true;
        return 0;
    }
    // Reached only when the dodge failed, so a dodged shot is never critical.
    int32_t damage = data.hitDamage;
    if (corvane::UtilitySources::Range(0.0f, 100.0f) < data.hitCrit) {
        damage *= 2;
        data.isCrit = true;
    }
    data.hitDamage = damage;
    return damage;
}

bool TargetObject::CanDestroy() const {
    const Type type = ControllerType(*this);
    const bool penetrable = TargetAttriExt::check(m_targetData.Attrib, TargetAttribs::IsPenetrative);
    // Obstacles are kept out even when penetrative, which fits MultiOnCollider reviving them after
    // death.
    return (penetrable && (!targetCtrl.Get() || type != Type::CSObstacle)) || type == Type::CSMonster ||
           type == Type::CSMonsterBullet;
}

void TargetObject::playEffect(TargetEffStatus status, const glm::vec3& pos, int32_t scoreIdx,
                              int32_t sequnce) {
    if (const auto* clips = audioPool.getTargetEffect(status))
        for (const TargetAudioPool::Ref& clip : *clips)
            PlaySound(clip);
    // The two statuses borrow from each other: HitBase adds a random Hit clip, while Hit adds the
    // HitBase clip of its score index.
    if (status == TargetEffStatus::HitBase) {
        PlaySound(audioPool.getRandomTargetEffect(TargetEffStatus::Hit));
    } else if (status == TargetEffStatus::Hit) {
        TargetAudioPool::Ref clip = audioPool.getTargetEffect(TargetEffStatus::HitBase, scoreIdx);
        if (sequnce == 0) {
            PlaySound(clip);
        } else if (clip) {
            // Place 3 in a chain sounds after 0.36 s, so the score sounds follow one another. The
            // callback holds its own copy of the clip reference until then.
            if (MonoAsyncTask* queue = MonoAsyncTask::Instance())
                queue->QueueOnMainThread([clip] { PlaySound(clip); }, sequnce * kSequenceDelay);
        }
    }
    if (status == TargetEffStatus::Hit || status == TargetEffStatus::HitBase) {
        ShowEffect(fxPool.getFxList(TargetEffStatus::Hit, scoreIdx), pos);
    } else if (const TargetFx::FxList* list = fxPool.getFxList(status)) {
        for (const km::Handle<km::GameObject>& fx : *list)
            ShowEffect(fx.Get(), pos);
    }
}

// The parameters are taken by value because the routine suspends during the load, when references
// to the caller's variables could dangle.
km::Routine TargetObject::LoadingDecal(std::string decalName, glm::vec3 hitPos, glm::vec3 hitNormal) {
    auto request = km::Resources::LoadAsync("Prefabs/Decal/" + decalName);
    if (!request) co_return;
    co_await km::WaitAsync{request};
    const auto decal = std::dynamic_pointer_cast<const km::Template>(request->GetAsset());
    if (!decal) co_return;
    const float roll = static_cast<float>(corvane::UtilitySources::Range(0, 180));
    // The right-hand factor applies first: the decal rolls about its own forward axis and is then
    // turned to the normal, so the random roll does not tilt it off the surface.
    const glm::quat rot = km::math::FromToRotation(km::math::kForward, hitNormal) *
                          km::math::AngleAxis(roll, km::math::kForward);
    km::Instantiate(*decal, hitPos, rot);
}
