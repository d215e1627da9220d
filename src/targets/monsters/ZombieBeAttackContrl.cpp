/*
 * Handles what damage does to a zombie: it counts hits per body part, drops a limb whose count
 * reaches its limit, and offers the separate steps of a death, such as score, effects, sounds and
 * colliders. A hit runs from StaticAtkCount through SetAttackCount to AttackedDropDown. Start
 * records the inner root's direct children, and OtherExplode throws those recorded parts, so
 * before Start it has none to throw. Apart from the hits, Update runs a timer that makes the
 * zombie groan. death and MonsterDeadByType are separate entry points, and neither calls the other
 * directly.
 */
#include "targets/monsters/ZombieBeAttackContrl.h"

#include <algorithm>

#include "battle/match/ShootMediator.h"
#include "battle/view/PracticeShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/SoundController.h"
#include "frame/util/TarvoUtils.h"
#include "shooting/player/PlayerInfo.h"
#include "targets/behaviours/burst/BlastingPromptCtrl.h"
#include "targets/behaviours/burst/PartsBurst.h"
#include "targets/lifebars/LifebarManager.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/ColliderInfo.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "targets/monsters/MonsterAnimController.h"
#include "targets/monsters/SkillBulletController.h"
#include "targets/monsters/SkillController.h"
#include "ui/effects/HpManager.h"

KM_COMPONENT(ZombieBeAttackContrl, "ZombieBeAttackContrl",
             km::Field("partsOuterRoot", &ZombieBeAttackContrl::partsOuterRoot),
             km::Field("partsInnerRoot", &ZombieBeAttackContrl::partsInnerRoot),
             km::Field("splashSounds", &ZombieBeAttackContrl::splashSounds),
             km::Field("explodeSound", &ZombieBeAttackContrl::explodeSound),
             km::Field("attackedSound", &ZombieBeAttackContrl::attackedSound),
             km::Field("mAudioClips", &ZombieBeAttackContrl::mAudioClips),
             km::Field("zombieYell", &ZombieBeAttackContrl::zombieYell),
             km::Field("defaultExplosionForce", &ZombieBeAttackContrl::defaultExplosionForce),
             km::Field("deathFx", &ZombieBeAttackContrl::deathFx),
             km::Field("useBreakEffect", &ZombieBeAttackContrl::useBreakEffect),
             km::Field("woodScale", &ZombieBeAttackContrl::woodScale),
             km::Field("timeLimit", &ZombieBeAttackContrl::timeLimit));

namespace {

using Tag = ZombieBeAttackContrl::ColliderTag;

// A null target or a controller that is gone counts as no monster.
bool IsMonster(const TargetObject* target) {
    const corvane::TargetController* ctrl = target ? target->targetCtrl.Get() : nullptr;
    return ctrl && ctrl->TcType == corvane::TargetController::ObstacleType::CSMonster;
}

}  // namespace

int ZombieBeAttackContrl::legAttackLimit() const {
    // The whole `&&` test is the condition: a boss limb takes 4 hits, while another type, or no
    // target at all, gives 1.
    return targetObj && targetObj->monsterType() == Global::MonsterType::ZombieBoss ? 4 : 1;
}

int ZombieBeAttackContrl::armAttackLimit() const {
    return legAttackLimit();
}

void ZombieBeAttackContrl::Start() {
    if (km::GameObject* inner = partsInnerRoot.Get()) {
        // The poses are keyed by raw transform pointers, so a part has to outlive its entries.
        for (km::Transform* part : corvane::DirectChildren(&inner->GetTransform())) {
            mOrigPositions[part] = part->GetLocalPosition();
            mOrigRotations[part] = part->GetLocalRotation();
        }
    }
    // Max is an exclusive end, matching the range check in SetAttackCount.
    for (int i = static_cast<int>(Tag::Head); i < static_cast<int>(Tag::Max); ++i)
        beAttackedCount[static_cast<Tag>(i)] = 0;
    // The random start spreads the groans of several zombies. With a timeLimit of 5 the draw lies
    // between 0 and 8: a draw of 2 waits about 3 s, and one of 5 or more reaches the limit at the
    // first Update.
    timer = km::Random::Global().Range(0.0f, timeLimit + 3.0f);
}

void ZombieBeAttackContrl::Update() {
    timer += km::Time::DeltaTime();
    if (timer >= timeLimit) {
        Groan();
        // Restarts even if Groan stayed silent, so the next try comes a full timeLimit later.
        timer = 0.0f;
    }
}

void ZombieBeAttackContrl::OnDestroy() {
    beAttackedCount.clear();
}

void ZombieBeAttackContrl::Groan() {
    if (mAudioClips.empty() || !targetObj || !targetObj->IsActivated()) return;
    km::AudioSource* yell = zombieYell.Get();
    if (!yell) return;
    const int n = static_cast<int>(mAudioClips.size());
    const km::AudioClipRef& clip = mAudioClips[static_cast<size_t>(km::Random::Global().Range(0, n))];
    // The clip is swapped only while the source is idle. PlaySound also refuses a source that is
    // playing, so a running groan is left to finish.
    if (yell->GetClip() != clip && !yell->IsPlaying()) yell->SetClip(clip);
    PlaySound(yell);
}

void ZombieBeAttackContrl::PlaySound(km::AudioSource* mAudio) {
    if (!mAudio || !SoundController::IsSoundOn() || !mAudio->GetClip() || mAudio->IsPlaying()) return;
    mAudio->Play();
}

float ZombieBeAttackContrl::death(ShootResult*, ShootData*) {
    // Other kinds of target get the same 0.8 s but none of the clean-up below.
    if (!IsMonster(targetObj)) return 0.8f;
    if (corvane::UI::HpManager* bar = targetObj->hpManger.Get()) bar->OnDie();
    if (EnemyController* walker = targetObj->EnemyCtrl.Get()) walker->OnDie();
    // Ends the remembered attack effects now instead of leaving them to their timers.
    if (SkillController* skills = targetObj->SkillCtrl.Get()) skills->DestroyAll();
    if (BlastingPromptCtrl* tip = targetObj->blastTipCtrl.Get()) tip->OnExplode();
    tarvo::Utils::PlayEffectWithName(ResourcePaths::GoldExplodEffect, GetTransform().GetPosition(), 0.0f);
    return 0.8f;
}

void ZombieBeAttackContrl::StaticAtkCount(ShootResult* sr) {
    km::Collider* collider = sr ? sr->hitCollider.Get() : nullptr;
    if (!collider) return;
    // A collider counts only if its own object carries a ColliderInfo, which says which body part
    // it is.
    const ColliderInfo* info = collider->GetGameObject()->GetComponent<ColliderInfo>();
    if (!info) return;
    SetAttackCount(info->mCollider, collider);
}

void ZombieBeAttackContrl::SetAttackCount(ColliderTag colliderTag, km::Collider* collider) {
    // Must precede the count, because indexing with an unknown tag would add an entry for it.
    if (colliderTag < Tag::Head || colliderTag >= Tag::Max) return;
    const int count = ++beAttackedCount[colliderTag];
    int limit = 0;
    if (colliderTag == Tag::LegLeft || colliderTag == Tag::LegRight)
        limit = legAttackLimit();
    else if (colliderTag == Tag::ArmLeft || colliderTag == Tag::ArmRight)
        limit = armAttackLimit();
    else
        return;  // the head and the chest have no limit
    // Left and right limbs count separately. For a boss leg the fourth hit drops it, and the test
    // stays true after that, so a fifth hit would run the drop again.
    if (count >= limit && collider) AttackedDropDown(&collider->GetGameObject()->GetTransform());
}

void ZombieBeAttackContrl::AttackedDropDown(km::Transform* trans) {
    if (!trans) return;
    PlaySound(explodeSound.Get());
    km::GameObject* limb = trans->GetGameObject();
    // A kinematic body ignores forces, so it is released before the push. A limb without a body
    // stays where it is until it is hidden.
    if (auto* body = limb->GetComponent<km::Rigidbody>()) {
        body->SetKinematic(false);
        body->AddForce(glm::vec3(0.0f, 0.0f, 1000.0f));
    }
    const km::Handle<km::GameObject> h = limb->GetHandle();
    // The limb is deactivated after one second, not destroyed, so pointers to its transform stay
    // valid. The handle covers the case that the limb goes away sooner.
    km::Tweens::DelayedCall(1.0, [h] {
        if (km::GameObject* o = h.Get()) o->SetActive(false);
    });
}

void ZombieBeAttackContrl::MonsterDeadByType(ShootResult* sr, ShootData* data) {
    ShootMediator* mediator = targetObj ? targetObj->mediator() : nullptr;
    if (mediator && mediator->CurPlayer) mediator->CurPlayer->kill += 1;
    BaseShootView* view = mediator ? mediator->baseView.Get() : nullptr;
    // The cast gives null for a missing view or one of another type, so the head shot is reported
    // to a practice view only.
    if (sr && sr->hitScore == 1)
        if (auto* practice = dynamic_cast<PracticeShootView*>(view)) practice->OnHeadShot();
    if (!hasBeenBoomKilled && view)
        if (LifebarManager* bars = view->lifeBarManager.Get()) bars->CreatFloatText(sr, data, targetObj);
    if (MonsterAnimController* anim = targetObj ? targetObj->AnimCtrl.Get() : nullptr) anim->PlayDeath();
    // Sent last, so listeners find the kill already counted. It goes out even without a target or
    // a mediator.
    km::Messenger::Broadcast("CHECK_MATCHEND");
}

void ZombieBeAttackContrl::DestroyChildShield(int round) {
    SkillBulletController::DestroyChildShield(targetObj, round);
}

void ZombieBeAttackContrl::Explode() {
    if (SoundController::IsSoundOn()) corvane::PlayOneAtRandom(splashSounds, draw);
}

void ZombieBeAttackContrl::OtherExplode(float force) {
    std::vector<km::Transform*> pieces;
    // Only the recorded transforms are needed here, not their saved poses.
    for (const auto& entry : mOrigPositions)
        pieces.push_back(entry.first);
    km::GameObject* inner = partsInnerRoot.Get();
    const glm::vec3 axis = inner ? inner->GetTransform().Up() : GetTransform().Up();
    // The one number serves as both the strength and the z component of the push: a force of 300
    // passes 300 and (0, 0, 300).
    corvane::BurstParts(pieces, corvane::ModelTransform(targetObj, *GetGameObject()), axis, force,
                        glm::vec3(0.0f, 0.0f, force), corvane::PieceCollider::SwitchOn, draw);
}

void ZombieBeAttackContrl::PlayDeathEffect(float delayTime) {
    if (deathFx.Get()) corvane::PlayDeathEffect(deathFx, delayTime);
}

void ZombieBeAttackContrl::StopSoundOnDie() {
    // The splash sounds are not in this list, so one started by Explode plays on.
    for (km::AudioSource* s : {explodeSound.Get(), attackedSound.Get(), zombieYell.Get()})
        if (s) s->Stop();
}

void ZombieBeAttackContrl::CloseColliderOnDie() {
    corvane::TargetController* ctrl = targetObj ? targetObj->targetCtrl.Get() : nullptr;
    if (!ctrl) return;
    // Covers the zones listed in the target controller; they are disabled, not removed, so the
    // list stays usable.
    for (const corvane::TargetColliderEntity& zone : ctrl->colliders)
        if (km::Collider* c = zone.collider.Get()) c->SetEnabled(false);
}

km::Canvas* ZombieBeAttackContrl::GetUICanvas() const {
    ShootMediator* mediator = targetObj ? targetObj->mediator() : nullptr;
    // Casting a null view gives null, so the result is null unless a practice view with a canvas
    // is current.
    auto* view = mediator ? dynamic_cast<PracticeShootView*>(mediator->baseView.Get()) : nullptr;
    return view ? view->GetGameObject()->GetComponentInChildren<km::Canvas>(true) : nullptr;
}
