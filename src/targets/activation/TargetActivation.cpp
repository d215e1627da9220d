// Activation of a target for its round, its clip entry points, the switching of its score zones
// and the ways it is killed without a hit (TargetObject's operations of that concern).

#include <array>

#include "battle/match/ShootMediator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "frame/util/OrvexUtils.h"
#include "targets/behaviours/AnimationPlayer.h"
#include "targets/behaviours/burst/TimeBombTarget.h"
#include "targets/lifebars/RoleHaemalStrandCtrl.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"

namespace {

using Type = corvane::TargetController::ObstacleType;

// A missing controller matches no type, not even None.
bool IsType(const corvane::TargetController* ctrl, Type type) {
    return ctrl && ctrl->TcType == type;
}

void Show(km::GameObject* obj, bool shown) {
    if (obj) obj->SetActive(shown);
}

// The names are looked up by the enumerator's number, so their order must follow
// TargetObjAniState. A value outside the table, a negative one included, gives an empty name.
std::string_view StateName(TargetObjAniState anim) {
    static constexpr std::array<std::string_view, 5> kNames = {"idle", "reaction", "hit", "death", "wait"};
    const auto i = static_cast<size_t>(anim);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

// A start delay this close to 0 starts the control clip at once.
constexpr float kNoDelay = 0.01f;

}  // namespace

// Step 1 settles IsDead and the later steps act on it, so the order matters. It can run many times
// for one target: animFirstPlay, animPlayed and destoryTimerEnable keep the first-time work from
// being repeated.
void TargetObject::Activate() {
    // The first two cases compare the whole value, so a combination of flags falls through to the
    // RebornNextRound test.
    const int32_t flags = m_targetData.Attrib;
    km::GameObject* obj = m_objShape.Get();
    corvane::TargetController* ctrl = targetCtrl.Get();

    // 1. Visibility and life.
    if (flags == static_cast<int32_t>(TargetAttribs::ExistByRound)) {
        // Activation ends such a target: step 2 applies its DieRule, and the clip and countdown
        // steps pass it by.
        IsDead = true;
        Show(obj, false);
    } else if (flags == static_cast<int32_t>(TargetAttribs::ExistAlways)) {
        // A dead monster or monster bullet stays dead; other targets of this kind are revived
        // here, without m_life being refilled.
        const bool monster = IsType(ctrl, Type::CSMonster) || IsType(ctrl, Type::CSMonsterBullet);
        if (!(monster && IsDead)) {
            IsDead = false;
            Show(obj, true);
        }
    } else if (TargetAttriExt::check(flags, TargetAttribs::RebornNextRound)) {
        // animFirstPlay lets the first activation fill in the life as well, even though the target
        // isn't dead.
        if (IsDead || animFirstPlay) {
            IsDead = false;
            m_life = m_targetData.Life;
            Show(obj, true);
        }
    } else if (!isDelayInactiving) {
        Show(obj, !IsDead);
    }

    // 2. A living monster starts walking; a dead target hands over by its DieRule.
    if (!IsDead) {
        EnemyController* walker = EnemyCtrl.Get();
        if (IsType(ctrl, Type::CSMonster) && walker) {
            if (mMonsterType == Global::MonsterType::Box || mMonsterType == Global::MonsterType::Blast)
                walker->BoxActive();
            else
                walker->MonsterActive();
        }
    } else if (m_targetData.DieRule == 2 && nextTarObj) {
        // Both links are cut before the successor is activated. With prevTarObj still set its clip
        // would not start and its countdown would stay disabled; with nextTarObj still set,
        // another activation of this dead target would start it again.
        TargetObject* next = nextTarObj;
        nextTarObj = nullptr;
        next->prevTarObj = nullptr;
        const corvane::LevelDefine* level = FieldLevel(mediator());
        next->PlaceByRow(level ? level->fov : 0);
        next->Activate();
    } else if (m_targetData.DieRule == 4 && mTargetMgr) {
        km::GameObject* parent = m_objShapeParent.Get();
        CreateChild(m_targetData.ReID, parent ? &parent->GetTransform() : nullptr);
    }

    // 3. The control clip; a successor still waiting is never started.
    km::ClipPlayer* player = m_aniEventCtrl.Get();
    const std::string ctrlName = getCtrlAnimName();
    if (player && !IsDead && !prevTarObj && !OrvexUtils::isNullOrEmprty(ctrlName)) {
        if (animFirstPlay) {
            OrvexAnimUtility::ResetPlay(player, ctrlName);
            const float delay = m_targetData.CtrlAniStartDelay;
            // A delay of 0.005 starts the clip now; 0.01 itself already takes the delayed path.
            if (delay > -kNoDelay && delay < kNoDelay) {
                AniEventCtrlPlay(ctrlName);
            } else {
                OrvexAnimUtility::SafePause(player);
                // The callback holds a raw this, so the weak pointer is what tells it whether the
                // target still exists.
                std::weak_ptr<char> alive = alive_;
                m_ctrlDelayCall = km::Tweens::DelayedCall(delay, [alive, this] {
                    if (!alive.expired()) DelayPlayEventAnim();
                });
            }
            animFirstPlay = false;
        } else {
            if (TargetAttriExt::check(flags, TargetAttribs::RebornNextRound))
                OrvexAnimUtility::ResetPlay(player, ctrlName);
            // Picks up a start delay that was paused before it ran out. If the clip hasn't started
            // yet, animPlayed is false and DelayPlayEventAnim will set the speed later.
            km::Tweens::Resume(m_ctrlDelayCall);
            if (animPlayed) AniEventCtrlPlay(ctrlName);
        }
        AnimationPlayer* behaviour = aniPlayer.Get();
        // The argument is a speed factor, as in SetAniPauseOrStart: 0 pauses and 1 runs.
        if (IsType(ctrl, Type::Woman) && behaviour && behaviour->IsAnimPause())
            behaviour->PauseAnimation(1.0f);
    }

    // 4. A target that waits after a hit stands idle again.
    if (IsWait) {
        PlayAnimation(TargetObjAniState::idle, nullptr, nullptr, 0);
        IsWait = false;
    }

    // 5. The countdown that takes the target out once its control clip has played.
    if (ctrl && ctrl->autoDestoryOnAnimEnd && !IsDead && !ctrl->destoryTimerEnable) {
        // Playing time plus start delay: a clip of 4 s at speed 2, ratio 1 and delay 0.5 gives 4 /
        // 2 + 0.5 = 2.5 s.
        const float t =
            GetAniLenth() / (m_targetData.CtrlAniSpeed * animSpeedRatio) + m_targetData.CtrlAniStartDelay;
        originalDestroyTime = t;
        std::weak_ptr<char> alive = alive_;
        ctrl->DestoryDelay(t, [alive, this] {
            if (!alive.expired()) OnDestroyDelayEnd();
        });
        // A successor still waiting gets its countdown set up but not enabled. As the flag stays
        // false, its activation at the handover passes the test above and sets the countdown up
        // afresh.
        ctrl->destoryTimerEnable = prevTarObj == nullptr;
    }

    // 6.
    if (auto* bomb = dynamic_cast<TimeBombTarget*>(aniPlayer.Get())) bomb->PauseAnimation(1.0f);
}

// IsDead is set before Activate so that step 2 can hand over by the DieRule, unless step 1 revives
// the target.
void TargetObject::OnDestroyDelayEnd() {
    corvane::TargetController* ctrl = targetCtrl.Get();
    // A target that died before its countdown ran out is not reported to the match.
    if (IsDead && ctrl) ctrl->OnAutoDestory = nullptr;
    IsDead = true;
    Activate();
}

// A behaviour, when there is one, takes over the animation and its length is returned. Otherwise
// the hit and death player runs the clip named after the state, and the result is 0 without a
// player.
float TargetObject::PlayAnimation(TargetObjAniState anim, ShootResult* sr, ShootData* data, int32_t life) {
    corvane::TargetController* ctrl = targetCtrl.Get();
    const bool isHit = anim == TargetObjAniState::hit;
    if (isHit && ctrl && ctrl->TcType != Type::None)
        if (RoleHaemalStrandCtrl* bar = roleHaemalStrandCtrl.Get()) bar->OnBeingHit(m_life);
    km::ClipPlayer* hitDeath = m_aniHitDeath.Get();
    // For a monster or a target with GetFeituDrop, this clip plays alongside the behaviour's own
    // hit animation.
    if (isHit && hitDeath && ctrl && (ctrl->TcType == Type::CSMonster || GetFeituDrop()))
        OrvexAnimUtility::SafePlay(hitDeath, "hit");
    if (AnimationPlayer* behaviour = aniPlayer.Get()) return behaviour->PlayAnimation(anim, sr, data, life);
    if (!hitDeath) return 0.0f;
    const float length = OrvexAnimUtility::SafePlay(hitDeath, StateName(anim));
    // Reached only without a behaviour. The flag makes the next Activate put the target back to
    // idle.
    if (isHit && bWaitWhenHited) IsWait = true;
    return length;
}

void TargetObject::StopAnimation() {
    AnimationPlayer* behaviour = aniPlayer.Get();
    // A true result means the behaviour has dealt with the stop itself, so the clip players are
    // left alone.
    if (behaviour && behaviour->StopAnimation()) return;
    OrvexAnimUtility::SafeStop(m_aniEventCtrl.Get());
    OrvexAnimUtility::SafeStop(m_aniHitDeath.Get());
}

void TargetObject::PauseAnimation() {
    AnimationPlayer* behaviour = aniPlayer.Get();
    if (behaviour && behaviour->PauseAnimation()) return;
    OrvexAnimUtility::SafePause(m_aniEventCtrl.Get());
    // The pending start is paused too, or the control clip could begin in the middle of the pause.
    km::Tweens::Pause(m_ctrlDelayCall);
}

// Before the clip has started only the ratio is stored, and AniEventCtrlPlay applies it later.
// With CtrlAniSpeed 1.5 and ratio 0.5 the clip runs at 0.75.
void TargetObject::ChangeAnimationSpeed(float ratio) {
    animSpeedRatio = ratio;
    if (animPlayed)
        OrvexAnimUtility::SetSpeed(m_aniEventCtrl.Get(), m_targetData.CtrlAniFileName,
                                   m_targetData.CtrlAniSpeed * ratio);
}

// The factor is multiplied in but not stored, so animSpeedRatio outlasts a pause: 0 halts the clip
// and 1 brings back its former speed.
void TargetObject::SetAniPauseOrStart(float pauseFacto) {
    if (animPlayed)
        OrvexAnimUtility::SetSpeed(m_aniEventCtrl.Get(), m_targetData.CtrlAniFileName,
                                   animSpeedRatio * m_targetData.CtrlAniSpeed * pauseFacto);
    if (pauseFacto != 0.0f)
        km::Tweens::Resume(m_ctrlDelayCall);
    else
        km::Tweens::Pause(m_ctrlDelayCall);
    if (auto* bomb = dynamic_cast<TimeBombTarget*>(aniPlayer.Get())) bomb->PauseAnimation(pauseFacto);
}

void TargetObject::ChangeDestoryDelay() {
    if (corvane::TargetController* ctrl = targetCtrl.Get())
        ctrl->OnSpeedChanged(animSpeedRatio, originalDestroyTime, m_targetData.CtrlAniStartDelay);
}

// Affects only what is still to come, the delayed clip start and the countdown; a clip already
// playing runs on.
void TargetObject::PauseDelayTarget(bool isPause) {
    if (isPause)
        km::Tweens::Pause(m_ctrlDelayCall);
    else
        km::Tweens::Resume(m_ctrlDelayCall);
    if (corvane::TargetController* ctrl = targetCtrl.Get()) ctrl->destoryTimerEnable = !isPause;
}

// Brings the target back as alive and visible without touching m_life. IsWait stays set until the
// next Activate returns it to idle.
void TargetObject::Wait() {
    IsWait = true;
    IsDead = false;
    Show(m_objShape.Get(), true);
    PlayAnimation(TargetObjAniState::wait, nullptr, nullptr, 0);
}

void TargetObject::DelayPlayEventAnim() {
    // The call has fired, so its handle is dropped and later pauses and resumes have nothing to
    // act on.
    m_ctrlDelayCall = {};
    AniEventCtrlPlay(getCtrlAnimName());
}

// Sets only the speed, since Activate has already put the clip on with ResetPlay. animPlayed
// becomes true even for an empty name.
void TargetObject::AniEventCtrlPlay(std::string_view ctrlAniName) {
    animPlayed = true;
    if (!ctrlAniName.empty())
        OrvexAnimUtility::SetSpeed(m_aniEventCtrl.Get(), ctrlAniName,
                                   m_targetData.CtrlAniSpeed * animSpeedRatio);
}

std::string TargetObject::getCtrlAnimName() const {
    const km::ClipPlayer* player = m_aniEventCtrl.Get();
    if (!player) return {};
    std::string name = m_targetData.CtrlAniFileName;
    if (OrvexUtils::isNullOrEmprty(name) && player->GetClip()) name = player->GetClip()->Name();
    // Keeps what follows the last '@' or '#': "hero@walk" gives "walk" and "hero@walk#fast" gives
    // "fast". A name without either is returned whole.
    const size_t cut = name.find_last_of("@#");
    return cut == std::string::npos ? name : name.substr(cut + 1);
}

// With no player or no name the length is 0, so the countdown in Activate shrinks to the start
// delay alone.
float TargetObject::GetAniLenth() const {
    const std::string name = getCtrlAnimName();
    const km::ClipPlayer* player = m_aniEventCtrl.Get();
    return name.empty() || !player ? 0.0f : player->GetStateLength(name);
}

void TargetObject::ActivateCollider(bool enable) {
    if (IsDead) return;
    // A target out of life can't have its zones switched on unless it is immortal; switching them
    // off is still allowed.
    if (enable && m_life <= 0 && !m_isImmortal) return;
    if (corvane::TargetController* ctrl = targetCtrl.Get()) {
        // A figure's and a monster's zones are only ever switched on.
        if (!enable && (ctrl->TcType == Type::Woman || ctrl->TcType == Type::CSMonster)) return;
        ctrl->ActiveCollider(enable);
        return;
    }
    for (const auto& [collider, index] : m_dicScoreColliders)
        if (km::Collider* c = collider.Get()) c->SetEnabled(enable);
}

// Looks in the same place that ActivateCollider switches: the controller's list if there is a
// controller, otherwise the score colliders. The two are never combined.
bool TargetObject::FindCollider(const km::Collider* collider) const {
    if (!collider) return false;
    if (const corvane::TargetController* ctrl = targetCtrl.Get()) {
        for (const auto& entry : ctrl->colliders)
            if (entry.collider.Get() == collider) return true;
        return false;
    }
    return m_dicScoreColliders.contains(collider->GetHandleAs<km::Collider>());
}

void TargetObject::DestroyTarget(bool removeRef) {
    m_life = 0;
    IsDead = true;
    Show(m_objShape.Get(), false);
    // Removal from the manager comes last, after the target's own state is settled, and no member
    // is used after it.
    if (removeRef && mTargetMgr) mTargetMgr->RemoveTree(mShootRound, this);
}

// The target counts as dead at once and its clips stop; only hiding the object waits for the
// delay.
void TargetObject::DestroyTargetDelay(float delay) {
    m_life = 0;
    IsDead = true;
    OrvexAnimUtility::SafeStop(m_aniEventCtrl.Get());
    OrvexAnimUtility::SafeStop(m_aniHitDeath.Get());
    // Written as a negation so that NaN also hides the object at once.
    if (!(delay > 0.0f)) {
        Show(m_objShape.Get(), false);
        return;
    }
    // Only the object's handle is captured, so the delayed hide doesn't depend on this target
    // still existing.
    km::Handle<km::GameObject> obj = m_objShape;
    corvane::Game::DelayedCall([obj] { Show(obj.Get(), false); }, delay);
}

void TargetObject::Reborn() {
    // Gives a single point of life, not the Life of the target's data, and doesn't show the
    // object; the caller has to see to that.
    m_life = 1;
    IsDead = false;
}

namespace {

// The wait and the hide of delayInactive; the record is held weakly.
Fiber HideAfter(std::weak_ptr<char> alive, TargetObject* target, float t) {
    if (alive.expired()) co_return;
    target->isDelayInactiving = true;  // for good: later activations leave the object's visibility alone
    if (km::GameObject* obj = target->m_objShape.Get()) {
        km::Transform* parent = obj->GetTransform().GetParent();
        // Detaching keeps a moving parent from carrying the object along during the wait. The
        // parent is remembered because DieRule 4 places the new child under it.
        if (parent && parent->GetGameObject()->GetName() != "TargetGroup") {
            target->m_objShapeParent = parent->GetGameObject()->GetHandle();
            obj->GetTransform().SetParent(nullptr, true);
        }
    }
    if (const TargetData* shape = target->m_shape.Get())
        if (km::GameObject* node = shape->shape.EventNodeName.Get())
            OrvexAnimUtility::SafeStop(node->GetComponent<km::ClipPlayer>());
    co_yield t;
    // Tested again because the target or its object may have gone during the wait.
    if (alive.expired() || !target->m_objShape.Get()) co_return;
    corvane::TargetController* ctrl = target->targetCtrl.Get();
    // A monster bullet is destroyed and taken out of the manager; any other target is only hidden,
    // with its life and IsDead unchanged.
    if (ctrl && ctrl->TcType == Type::CSMonsterBullet)
        target->DestroyTarget(true);
    else
        target->m_objShape.Get()->SetActive(false);
}

}  // namespace

// Handing alive_ over as a weak pointer lets the fiber notice that the target has gone without
// keeping it alive.
Fiber TargetObject::delayInactive(float t, km::GameObject* go) {
    return HideAfter(alive_, this, t);
}
