/*
 * Moves a zombie along a field route by chaining tweens, then keeps it attacking. idle starts two
 * independent chains: walk for the clip and the walk sounds, and moveToPlayer for the travel,
 * where each finished move calls moveComplete to begin the next. Apart from the two delayed starts
 * of the first activation, tweens and delayed calls are bound to the game object, so one
 * Tweens::Kill ends them together. Delayed callbacks carry a handle instead of `this`, since the
 * zombie may be gone when they fire.
 */
#include "targets/monsters/Zombie.h"

#include "battle/StaticObjectManager.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Resettable.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "frame/sound/SoundManager.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "targets/fields/FactoryPlugin.h"
#include "targets/model/TargetObject.h"

KM_COMPONENT(Zombie, "Zombie", km::Field("ctrlAni", &Zombie::ctrlAni));

const std::vector<std::string> Zombie::WalkSounds = {"SE_ZOMBIE_WALK1", "SE_ZOMBIE_WALK2", "SE_ZOMBIE_WALK3"};
const std::vector<std::string> Zombie::AttackSounds = {"SE_ZOMBIE_ATTACK02", "SE_ZOMBIE_ATTACK03",
                                                       "SE_ZOMBIE_ATTACK04", "SE_ZOMBIE_ATTACK05",
                                                       "SE_ZOMBIE_ATTACK06"};
const std::vector<std::string> Zombie::HitSounds = {"SE_ZOMBIE_HIT01", "SE_ZOMBIE_HIT02", "SE_ZOMBIE_HIT03",
                                                    "SE_ZOMBIE_HIT04", "SE_ZOMBIE_HIT05"};
const std::vector<std::string> Zombie::DeathSounds = {"SE_ZOMBIE_DEATH01", "SE_ZOMBIE_DEATH02",
                                                      "SE_ZOMBIE_DEATH03"};

namespace {

struct ClipNames {
    std::string walk = Zombie::WalkAniNames[0];
    std::string hit = Zombie::HitAniNames[0];
    std::string death = Zombie::DeathAniNames[0];
};

// The static is built at the first call, so it does not depend on the initialisation order of
// other globals. The accessors return references into it, so a write through one is seen by every
// zombie.
ClipNames& Names() {
    static km::Resettable<ClipNames> names("Zombie.clipNames", km::ResetLayer::Game);
    return *names;
}

template <size_t N>
std::string Draw(const std::array<const char*, N>& names) {
    // The index relies on the integer Range excluding its upper bound: the five walk names need 0
    // to 4.
    return names[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(N)))];
}

float Clamped(float from, float to) {
    return km::Random::Global().Range(from, to);
}

}  // namespace

std::string& Zombie::WalkAniName() {
    return Names().walk;
}
std::string& Zombie::HitAniName() {
    return Names().hit;
}
std::string& Zombie::DeathAniName() {
    return Names().death;
}

void Zombie::Awake() {
    // A zombie that is already walking keeps its running clip; the new shared name matters to it
    // at its next cross-fade.
    WalkAniName() = Draw(WalkAniNames);
    HitAniName() = Draw(HitAniNames);
    DeathAniName() = Draw(DeathAniNames);
}

FactoryPlugin* Zombie::mField() {
    if (!fieldLooked_) {
        // Set before the lookup, so a miss is remembered as well. The first call therefore has to
        // come after the field is loaded.
        fieldLooked_ = true;
        if (km::GameObject* field = StaticObjectManager::goField().Get())
            if (auto* plugin = field->GetComponent<FactoryPlugin>())
                field_ = plugin->GetHandleAs<FactoryPlugin>();
    }
    return field_.Get();
}

const std::vector<km::Handle<km::GameObject>>& Zombie::route() {
    if (routeChosen_) return route_;
    FactoryPlugin* plugin = mField();
    // Leaves routeChosen_ false, so a later call tries again, although the plugin lookup itself is
    // not repeated.
    if (!plugin || plugin->EnemyRoutes().empty()) return route_;
    routeChosen_ = true;
    const auto& routes = plugin->EnemyRoutes();
    // The node list is copied, so the zombie keeps its route even if the plugin's list changes
    // later.
    route_ = routes[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(routes.size())))];
    km::Transform& t = GetTransform();
    if (!route_.empty())
        if (km::GameObject* first = route_[0].Get()) t.SetPosition(first->GetTransform().GetPosition());
    if (route_.size() >= 2)
        if (km::GameObject* next = route_[1].Get()) t.LookAt(next->GetTransform().GetPosition());
    // Node 0 is where the zombie has just been placed, so travel begins at node 1. With a route of
    // one node, 1 >= 1 sends moveToPlayer straight to the attack.
    routeNodeIdx = 1;
    return route_;
}

bool Zombie::StopAnimation() {
    km::Tweens::Kill(GetGameObject());
    return false;
}

// The tweens are killed, not suspended. routeNodeIdx is kept, so a later idle that is not the
// first resumes the clips and sets off from the current position to the same node.
bool Zombie::PauseAnimation() {
    km::Tweens::Kill(GetGameObject());
    OrvexAnimUtility::SafePause(ctrlAni.Get());
    return false;
}

float Zombie::idle() {
    float length = 0.0f;
    if (km::ClipPlayer* clips = ctrlAni.Get()) {
        OrvexAnimUtility::SafeResume(clips);
        length = clips->GetStateLength(WalkAniName());
    }
    // route() has to run before any movement, because choosing the route also places and turns the
    // zombie. Later activations must not wait or be placed again and go on at once.
    if (isFirstMove) {
        route();
        const float scale = targetObj ? targetObj->m_targetData.Scale : 1.0f;
        GetTransform().SetLocalScale(glm::vec3(scale));
        // Free delayed calls: a cancel of the zombie does not reach them.
        const km::Handle<Zombie> self = GetHandleAs<Zombie>();
        // For a walk clip of 2 s the delay falls between 0 and 2 s, which staggers zombies
        // activated together. Without a clip player the length is 0 and so is the delay.
        km::Tweens::DelayedCall(Clamped(0.0f, length), [self] {
            if (Zombie* z = self.Get()) z->walk();
        });
        const float start = targetObj ? targetObj->m_targetData.CtrlAniStartDelay : 0.0f;
        km::Tweens::DelayedCall(start, [self] {
            if (Zombie* z = self.Get()) z->moveToPlayer();
        });
    } else {
        walk();
        moveToPlayer();
    }
    isFirstMove = false;
    return length;
}

float Zombie::hit(ShootResult*, ShootData*, int) {
    km::ClipPlayer* clips = ctrlAni.Get();
    if (!clips) return 0.0f;
    playRandomHitSound();
    Qel::Sound::SoundManager::Instance().Play(GetGameObject()->GetName(), Qel::Sound::MuteType::SoundEff,
                                              false, 1.0f);
    OrvexAnimUtility::SafeResume(clips);
    clips->CrossFade(HitAniName());
    const float length = clips->GetStateLength(HitAniName());
    const km::Handle<Zombie> self = GetHandleAs<Zombie>();
    // The delay equals the clip's length, so the idle clip follows when the hit clip has run out.
    // Being bound to the object, the call is dropped by a stop, a pause or the start of the
    // attack.
    km::Tweens::DelayedCall(GetGameObject(), length, [self] {
        if (Zombie* z = self.Get()) z->playIdleAni();
    });
    return length;
}

float Zombie::death(ShootResult*, ShootData*) {
    km::ClipPlayer* clips = ctrlAni.Get();
    if (!clips) return 0.0f;
    playRandomDeathSound();
    OrvexAnimUtility::SafeResume(clips);
    clips->CrossFade(DeathAniName());
    // Nothing is scheduled after the death clip; the caller gets its length and decides what
    // follows.
    return clips->GetStateLength(DeathAniName());
}

void Zombie::walk() {
    km::ClipPlayer* clips = ctrlAni.Get();
    if (!clips) return;
    const km::Handle<Zombie> self = GetHandleAs<Zombie>();
    // The first walk sound comes 0 to 5 s after the walk starts; from then on playWalkSoundLoop
    // spaces them 3 to 7 s apart.
    km::Tweens::DelayedCall(GetGameObject(), Clamped(0.0f, 5.0f), [self] {
        if (Zombie* z = self.Get()) z->playWalkSoundLoop();
    });
    clips->CrossFade(WalkAniName());
}

// The loop has no end condition of its own: each run schedules the next until the bound call is
// killed, as attack does, or the zombie is gone.
void Zombie::playWalkSoundLoop() {
    playRandomWalkSound();
    const km::Handle<Zombie> self = GetHandleAs<Zombie>();
    km::Tweens::DelayedCall(GetGameObject(), Clamped(3.0f, 7.0f), [self] {
        if (Zombie* z = self.Get()) z->playWalkSoundLoop();
    });
}

void Zombie::moveToPlayer() {
    const auto& nodes = route();
    // A route of four nodes gives the targets 1, 2 and 3; at index 4 the zombie attacks. A node
    // whose object is gone ends the walk early in the same way.
    if (nodes.empty() || routeNodeIdx >= static_cast<int>(nodes.size())) {
        attack();
        return;
    }
    km::GameObject* node = nodes[static_cast<size_t>(routeNodeIdx)].Get();
    if (!node) {
        attack();
        return;
    }
    km::GameObject* self = GetGameObject();
    km::Transform& t = GetTransform();
    const glm::vec3 to = node->GetTransform().GetPosition();
    const glm::vec3 from = t.GetPosition();
    glm::vec3 dir = to - from;
    // Normalising a vector of zero length would give NaN angles, so a zombie already standing on
    // the node keeps its heading.
    if (glm::length(dir) > 1e-6f) {
        const glm::vec3 euler = km::math::EulerAngles(km::math::LookRotation(glm::normalize(dir)));
        km::Tweens::Rotate(self, euler, 0.2);
    }
    const km::Handle<Zombie> handle = GetHandleAs<Zombie>();
    // The time grows with the distance, which keeps the speed constant: 6 units take 3 s and 1
    // unit takes 0.5 s.
    km::Tweens::Move(self, to, glm::distance(from, to) * 0.5).OnComplete([handle] {
        if (Zombie* z = handle.Get()) z->moveComplete();
    });
}

void Zombie::moveComplete() {
    // The index advances when a move completes, so an interrupted leg is later repeated toward the
    // same node.
    ++routeNodeIdx;
    moveToPlayer();
}

void Zombie::attack() {
    // Ends the walk sound loop and other bound calls. It must come before playRandomAttack, or it
    // would cancel the timer that keeps the attack going.
    km::Tweens::Kill(GetGameObject());
    playRandomAttack();
}

void Zombie::playRandomAttack() {
    playRandomAttackAni();
    playRandomAttackSound();
}

void Zombie::playRandomAttackAni() {
    km::ClipPlayer* clips = ctrlAni.Get();
    // Without a clip player no timer is set, so the attack amounts to one sound and does not
    // repeat.
    if (!clips) return;
    const std::string name = Draw(AttackAniNames);
    clips->CrossFade(name);
    const km::Handle<Zombie> self = GetHandleAs<Zombie>();
    // Runs playRandomAttack again when this clip ends, so clip and sound are drawn anew each time:
    // a clip of 1.5 s gives the next attack 1.5 s later.
    km::Tweens::DelayedCall(GetGameObject(), clips->GetStateLength(name), [self] {
        if (Zombie* z = self.Get()) z->playRandomAttack();
    });
}

void Zombie::playIdleAni() {
    if (km::ClipPlayer* clips = ctrlAni.Get()) clips->CrossFade(IdleAniName);
}

void Zombie::playRandomAttackSound() {
    playRandomSound(AttackSounds, 1.0f);
}
void Zombie::playRandomHitSound() {
    playRandomSound(HitSounds, 1.0f);
}
void Zombie::playRandomDeathSound() {
    playRandomSound(DeathSounds, 1.0f);
}
void Zombie::playRandomWalkSound() {
    playRandomSound(WalkSounds, 0.7f);
}

void Zombie::playRandomSound(const std::vector<std::string>& sounds, float vol) {
    // An empty list has no valid index to draw, so this must come before the draw.
    if (sounds.empty()) return;
    const std::string& name =
        sounds[static_cast<size_t>(km::Random::Global().Range(0, static_cast<int>(sounds.size())))];
    Qel::Sound::SoundManager::Instance().Play(name, Qel::Sound::MuteType::SoundEff, false, vol);
}
