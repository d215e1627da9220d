/*
 * Bursts the hive when it is shot and, when it is killed, runs a chain that ends in a second
 * death. Control passes from death, which picks the victim and starts the flight, to Update, which
 * moves the swarm frame by frame, and then to Arrive, which leaves the rest to timers. The timers
 * capture handles and plain values instead of the hive, so they still work after it is destroyed.
 * The victim is kept as round and id and looked up again at each later stage, because it may die
 * or vanish in between.
 */
#include "targets/behaviours/TargetHoneyFlyingEffect.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/sound/SoundController.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace {

constexpr float kArrived = 0.1f;
constexpr float kExplodeShown = 1.0f;
// Both sting times count from the arrival: the victim is hit at 3 s, and the sting effect and the
// buzz last 3.5 s beyond that, to 6.5 s.
constexpr float kStingDelay = 3.0f;
constexpr float kStingShown = 6.5f;
constexpr float kFadeShown = 2.5f;
// Shorter than kFadeShown, so the swarm disappears while the fade-out still covers it for another
// 0.5 s.
constexpr float kSwarmAfterFade = 2.0f;

// The victim's figure behaviour while it is alive and its model has one.
TargetExplodEffect* LivingFigure(TargetObject* t) {
    // A dead target gives null just like a missing one, so callers need a single test for a victim
    // that can still be stung.
    if (!t || t->IsDead) return nullptr;
    const TargetData* shape = t->m_shape.Get();
    if (!shape) return nullptr;
    // The cast also gives null when the model has no behaviour or one of another type.
    return dynamic_cast<TargetExplodEffect*>(shape->shape.aniPlayer.Get());
}

// The round's target `id` in the current registry (null when it or the registry is gone).
TargetObject* FindTarget(int32_t round, int32_t id) {
    // Id 0 stands for no victim, which is the value womanId starts with.
    if (id == 0) return nullptr;
    const std::shared_ptr<TargetManager> mgr = TargetManager::Instance();
    return mgr ? mgr->FindObject(round, id) : nullptr;
}

void StopBuzz(const km::Handle<km::AudioSource>& buzz) {
    km::AudioSource* s = buzz.Get();
    if (s && SoundController::IsSoundOn()) s->Stop();
}

void DestroyLater(const km::Handle<km::GameObject>& obj, float seconds) {
    // The lambda holds a copy of the handle and resolves it only when the timer fires, so an
    // object already destroyed by then is skipped.
    corvane::Game::DelayedCall(
        [obj] {
            if (km::GameObject* g = obj.Get()) km::GameObject::Destroy(g);
        },
        seconds);
}

// Stings the victim to death by one synthetic hit on its first score collider; the swarm goes in
// every case.
void StingToDeath(int32_t round, int32_t id, glm::vec3 endPos, const km::Handle<km::GameObject>& swarm) {
    TargetObject* victim = FindTarget(round, id);
    // Checked again here because the victim may have died during the delay; it then gets no second
    // death, but the swarm below is still removed.
    if (LivingFigure(victim)) {
        ShootData shot =
            ShootData::GetData(glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), glm::vec3(0.0f), 0.0f,
                               EnvMaterials::None, HitObjectType::None, round);
        km::Collider* first = nullptr;
        // The list is tested before front() is called, since front() on an empty vector is
        // undefined.
        if (const corvane::TargetController* ctrl = victim->targetCtrl.Get();
            ctrl && !ctrl->colliders.empty())
            first = ctrl->colliders.front().collider.Get();
        ShootResult hit = ShootResult::GetData(victim->ID(), {0, 1, 0}, endPos, 0.0f, -1, 0, first);
        // The result is entered in the shot's own list first, so the shot already carries it when
        // MultiOnCollider runs.
        shot.listResults->push_back(hit);
        // Cuts whatever life is left down to one, so that the single hit that follows finds a
        // victim on its last life.
        victim->Life(1);
        victim->MultiOnCollider(shot, hit, 0);
    }
    if (km::GameObject* g = swarm.Get()) km::GameObject::Destroy(g);
}

// Accepts null and hands its argument back, so the result of an instantiation can be played and
// returned in one expression.
km::GameObject* PlayAllParticles(km::GameObject* obj) {
    if (obj) corvane::PlayParticles(*obj);
    return obj;
}

}  // namespace

void TargetHoneyFlyingEffect::Awake() {
    // FindPartRoots fills all three roots, and GatherPieces below reads them, so the roots must be
    // found first.
    km::Handle<km::GameObject> common;
    corvane::FindPartRoots(*GetGameObject(), partsOuterRoot, partsInnerRoot, common);
    partsCommonRootTransform = common;
    splashSounds = corvane::AudioSourcesBelow(*GetGameObject());
    corvane::GatherPieces(partsInnerRoot, partsCommonRootTransform, pieces, origPositions, origRotations);
    // Hidden until death shows it.
    if (km::GameObject* fx = ExplodeEffect.Get()) fx->SetActive(false);
}

void TargetHoneyFlyingEffect::Start() {
    if (km::AudioSource* s = BeeFlying.Get(); s && SoundController::IsSoundOn()) s->Play();
}

float TargetHoneyFlyingEffect::hit(ShootResult*, ShootData*, int) {
    Explode(glm::vec3(0.0f, 0.0f, defaultExplosionForce));
    return 10.0f;
}

float TargetHoneyFlyingEffect::death(ShootResult* sr, ShootData* data) {
    Explode(glm::vec3(0.0f, 0.0f, defaultExplosionForce));
    // Outside Explode on purpose of order: a hive already burst by an earlier hit skips the burst
    // but still shows this effect and sends its swarm.
    if (km::GameObject* fx = ExplodeEffect.Get()) fx->SetActive(true);
    FindFlyingEndPos(data ? data->round : 0);
    // FindFlyingEndPos sets Flying only when it has found a victim, so it has to run before this
    // test.
    if (Flying) {
        PlayHitEffect(sr ? sr->hitRealPos : GetTransform().GetPosition());
        if (km::AudioSource* s = BeeFlying.Get(); s && SoundController::IsSoundOn()) s->Play();
    } else {
        StopSound();
    }
    const km::Handle<km::GameObject> fx = ExplodeEffect;
    corvane::Game::DelayedCall(
        [fx] {
            if (km::GameObject* g = fx.Get()) g->SetActive(false);
        },
        kExplodeShown);
    return 10.0f;
}

// The force gives both the strength and the base direction: (0, 0, 300) yields magnitude 300 with
// that vector as base. Without a vector, defaultExplosionForce is the magnitude and the base is
// zero.
void TargetHoneyFlyingEffect::Explode(std::optional<glm::vec3> forceVector) {
    if (hasExploded) return;
    if (!splashSounds.empty() && SoundController::IsSoundOn()) corvane::PlayOneAtRandom(splashSounds, draw);
    const float magnitude = forceVector ? glm::length(*forceVector) : defaultExplosionForce;
    const glm::vec3 base = forceVector.value_or(glm::vec3(0.0f));
    if (km::Renderer* r = GetGameObject()->GetComponent<km::Renderer>()) r->SetEnabled(false);
    if (km::GameObject* outer = partsOuterRoot.Get()) outer->SetActive(false);
    for (const km::Handle<km::Collider>& c : BlockColliders)
        if (km::Collider* col = c.Get()) col->SetEnabled(false);
    km::GameObject* inner = partsInnerRoot.Get();
    // Switched on before the burst, so the pieces under it are active when they are thrown.
    if (inner) inner->SetActive(true);
    const km::Transform& model = corvane::ModelTransform(targetObj, *GetGameObject());
    // Without an inner root the hive's own up direction serves as the torque axis.
    const glm::vec3 axis = inner ? inner->GetTransform().Up() : GetTransform().Up();
    corvane::BurstParts(pieces, model, axis, magnitude, base, corvane::PieceCollider::MakeConvex, draw);
    StopSurroundEffect();
    hasExploded = true;
}

void TargetHoneyFlyingEffect::FindFlyingEndPos(int round) {
    const std::shared_ptr<TargetManager> mgr = TargetManager::Instance();
    if (!mgr) return;
    for (TargetObject* t : mgr->FoundObstacleTarget(round)) {
        const corvane::TargetController* ctrl = t->targetCtrl.Get();
        if (!ctrl || ctrl->TcType != corvane::TargetController::ObstacleType::Woman) continue;
        TargetExplodEffect* figure = LivingFigure(t);
        if (!figure) continue;
        woman = t;
        womanId = t->ID();
        figure->IsAttackedByBee = true;
        // The end point is read once, here, and Update does not refresh it: the swarm flies to
        // where the head was at the kill, even if the figure moves on. A figure without a head
        // point is approached at its own position.
        const km::GameObject* head = figure->head.Get();
        FlyingEndPos = head ? head->GetTransform().GetPosition() : figure->GetTransform().GetPosition();
        curRound = round;
        Flying = true;
        return;
    }
}

void TargetHoneyFlyingEffect::PlayHitEffect(const glm::vec3& hitPos) {
    // Without a template no swarm is made; Flying stays true, and the next Update goes straight to
    // the arrival.
    if (!HoneyAttackEffect) return;
    km::GameObject* swarm = km::Instantiate(*HoneyAttackEffect, hitPos, glm::identity<glm::quat>());
    honeyFlyingGo = swarm->GetHandle();
    PlayAllParticles(swarm);
}

void TargetHoneyFlyingEffect::Update() {
    if (!Flying) return;
    km::GameObject* swarm = honeyFlyingGo.Get();
    // A swarm that is missing or already destroyed counts as arrived, so the victim's fate does
    // not hang on the effect.
    if (swarm) {
        const glm::vec3 pos = swarm->GetTransform().GetPosition();
        const glm::vec3 to = FlyingEndPos - pos;
        // The distance test also keeps normalize away from a zero vector. At speed 5, a frame of
        // 0.02 s moves the swarm 0.1 units.
        if (glm::length(to) > kArrived) {
            swarm->GetTransform().SetPosition(pos + glm::normalize(to) *
                                                        static_cast<float>(km::Time::DeltaTime()) *
                                                        static_cast<float>(FlyingSpeed));
            return;
        }
    }
    // Cleared before Arrive, so one flight leads to one arrival and one set of timers.
    Flying = false;
    Arrive();
}

void TargetHoneyFlyingEffect::Arrive() {
    // The pointer stored at the kill may be stale after the flight, so it is replaced by a fresh
    // lookup before use.
    woman = FindTarget(curRound, womanId);
    const km::Handle<km::AudioSource> buzz = BeeFlying;
    if (TargetExplodEffect* figure = LivingFigure(woman)) {
        figure->BeeAction();
        // Parented to the figure's BeePos, or to the figure itself when it has none.
        km::GameObject* beePos = figure->BeePos.Get();
        km::GameObject* sting =
            PlayDisappearAttachHead(beePos ? &beePos->GetTransform() : &figure->GetTransform());
        const km::Handle<km::GameObject> stingHandle =
            sting ? sting->GetHandle() : km::Handle<km::GameObject>();
        corvane::Game::DelayedCall(
            [buzz, stingHandle] {
                StopBuzz(buzz);
                if (km::GameObject* g = stingHandle.Get()) km::GameObject::Destroy(g);
            },
            kStingShown);
        // Copied out of the members so that the delayed sting needs nothing from the hive.
        const int32_t round = curRound, id = womanId;
        const glm::vec3 endPos = FlyingEndPos;
        const km::Handle<km::GameObject> swarm = honeyFlyingGo;
        corvane::Game::DelayedCall([round, id, endPos, swarm] { StingToDeath(round, id, endPos, swarm); },
                                   kStingDelay);
        return;
    }
    // Reached when the victim died or vanished during the flight; nobody is stung, and swarm,
    // fade-out and buzz are just wound up.
    DestroyLater(honeyFlyingGo, kSwarmAfterFade);
    km::GameObject* fade = PlayDisappearEffect();
    const km::Handle<km::GameObject> fadeHandle = fade ? fade->GetHandle() : km::Handle<km::GameObject>();
    corvane::Game::DelayedCall(
        [buzz, fadeHandle] {
            StopBuzz(buzz);
            if (km::GameObject* g = fadeHandle.Get()) km::GameObject::Destroy(g);
        },
        kFadeShown);
}

km::GameObject* TargetHoneyFlyingEffect::PlayDisappearAttachHead(km::Transform* father) {
    if (!AttackDisappear_long) return nullptr;
    km::GameObject* sting = km::Instantiate(*AttackDisappear_long, father);
    // Zero offset and no turn relative to the parent, so the effect sits exactly on it and moves
    // along with it.
    sting->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    sting->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
    return PlayAllParticles(sting);
}

km::GameObject* TargetHoneyFlyingEffect::PlayDisappearEffect() {
    if (!AttackDisappear_short) return nullptr;
    return PlayAllParticles(
        km::Instantiate(*AttackDisappear_short, FlyingEndPos, glm::identity<glm::quat>()));
}

void TargetHoneyFlyingEffect::StopSound() {
    StopBuzz(BeeFlying);
}

void TargetHoneyFlyingEffect::StopSurroundEffect() {
    if (km::GameObject* s = SurroundEffect.Get())
        if (km::ParticleSystem* ps = s->GetComponent<km::ParticleSystem>()) ps->Stop();
}

// The same sting without the delay, using the victim and swarm currently stored in the members.
void TargetHoneyFlyingEffect::WomanDeadByBeeAttack() {
    StingToDeath(curRound, womanId, FlyingEndPos, honeyFlyingGo);
}

KM_COMPONENT(TargetHoneyFlyingEffect, "TargetHoneyFlyingEffect",
             km::Field("defaultExplosionForce", &TargetHoneyFlyingEffect::defaultExplosionForce),
             km::Field("SurroundEffect", &TargetHoneyFlyingEffect::SurroundEffect),
             km::Field("HoneyAttackEffect", &TargetHoneyFlyingEffect::HoneyAttackEffect),
             km::Field("ExplodeEffect", &TargetHoneyFlyingEffect::ExplodeEffect),
             km::Field("BloodEffect", &TargetHoneyFlyingEffect::BloodEffect),
             km::Field("AttackDisappear_long", &TargetHoneyFlyingEffect::AttackDisappear_long),
             km::Field("AttackDisappear_short", &TargetHoneyFlyingEffect::AttackDisappear_short),
             km::Field("BlockColliders", &TargetHoneyFlyingEffect::BlockColliders),
             km::Field("FlyingSpeed", &TargetHoneyFlyingEffect::FlyingSpeed),
             km::Field("BeeFlying", &TargetHoneyFlyingEffect::BeeFlying));
