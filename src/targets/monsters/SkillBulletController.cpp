/*
 * Controls a monster's bullet as a shootable target: its looks, its sounds and effects, and its
 * break-up into parts. Awake records the inner parts, and Explode later pushes exactly those
 * recorded parts, so it depends on Awake having run. Effects are placed at a world position
 * without a parent and do not follow the bullet or its target. DestroyChildShield works on the
 * owner's round as a whole and needs no bullet instance.
 */
#include "targets/monsters/SkillBulletController.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/OrvexUtils.h"
#include "frame/util/TarvoUtils.h"
#include "targets/behaviours/burst/PartsBurst.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

void SkillBulletController::DestroyChildShield(TargetObject* owner, int round) {
    TargetManager* mgr = owner ? owner->GetTargetMgr() : nullptr;
    if (!mgr) return;
    const int32_t ownId = owner->ID();
    // The shields are collected first and killed afterwards, so that a kill cannot disturb the
    // round's target list while it is being walked.
    std::vector<TargetObject*> shields;
    for (TargetObject* item : mgr->GetRoundTargets(round)) {
        const corvane::TargetController* ctrl = item->targetCtrl.Get();
        const SkillBulletController* bullet = item->GetSkillBulletController();
        if (!item->IsActivated() || !ctrl ||
            ctrl->TcType != corvane::TargetController::ObstacleType::CSMonsterBullet)
            continue;
        // IDs are compared, so only defence bullets fathered by this owner go; shields of other
        // monsters in the round stay.
        if (bullet && bullet->IsDefenceBullet() && item->FatherObj && item->FatherObj->ID() == ownId)
            shields.push_back(item);
    }
    for (TargetObject* item : shields)
        item->Killed(0, round, item->Life());
}

KM_COMPONENT(SkillBulletController, "SkillBulletController",
             km::Field("bulletStats", &SkillBulletController::bulletStats),
             km::Field("partsOuterRoot", &SkillBulletController::partsOuterRoot),
             km::Field("partsInnerRoot", &SkillBulletController::partsInnerRoot),
             km::Field("splashSounds", &SkillBulletController::splashSounds),
             km::Field("hitSounds", &SkillBulletController::hitSounds),
             km::Field("flySounds", &SkillBulletController::flySounds),
             km::Field("defaultExplosionForce", &SkillBulletController::defaultExplosionForce));

namespace {

// The effect "Prefabs/Effect/<name>" unparented at `pos`, destroyed after its longest particle
// duration; nothing (and no log) for an empty name or a missing template.
void PlayEffectAt(const std::string& effectName, const glm::vec3& pos) {
    if (effectName.empty()) return;
    TemplateRef effect = TemplateLoader::Load("Prefabs/Effect/" + effectName);
    if (effect) tarvo::Utils::PlayEffect(effect, pos, 0.0f);
}

}  // namespace

bool SkillBulletObj::AttackPlayer(const km::Transform& bullet) const {
    const glm::vec3 pos = bullet.GetPosition();
    // A fast bullet can cross the 1-unit sphere between two checks, so passing the target on z
    // counts as well. With the target at z 2, a bullet at z 1.9 counts even when it is 5 units off
    // to the side. This assumes flight toward smaller z.
    return glm::distance(pos, TargetPlayerPos) <= 1.0f || pos.z < TargetPlayerPos.z;
}

int32_t SkillBulletObj::GetMaxDefence() const {
    // The entries are added up, not compared: 10, 20 and 30 give 60, and an empty list gives 0.
    int32_t sum = 0;
    for (int32_t d : bulletDefanceList)
        sum += d;
    return sum;
}

void SkillBulletController::Awake() {
    if (km::GameObject* inner = partsInnerRoot.Get()) {
        const km::Transform& root = inner->GetTransform();
        // Only direct children are recorded, keyed by their transform pointers. The map does not
        // own them, so the parts have to stay alive until Explode has used them.
        for (int i = 0; i < root.GetChildCount(); ++i) {
            km::Transform* part = root.GetChild(i);
            mOrigPositions[part] = part->GetLocalPosition();
            mOrigRotations[part] = part->GetLocalRotation();
        }
    }
    // Exactly the first look starts visible; empty entries are skipped without shifting the
    // others.
    for (size_t i = 0; i < bulletStats.size(); ++i)
        if (km::GameObject* look = bulletStats[i].Get()) look->SetActive(i == 0);
}

float SkillBulletController::death(ShootResult* sr, ShootData* data) {
    // The hit data plays no part here; each call sends the message.
    km::Messenger::Broadcast("CHECK_MATCHEND");
    return 0.0f;
}

void SkillBulletController::PlayFlySound() {
    km::AudioSource* fly = flySounds.Get();
    if (fly && SoundController::IsSoundOn()) fly->Play();
}

void SkillBulletController::HiddenBulletEffect(const std::string& soundName, const std::string& effectName,
                                               const std::string& attachName, km::Transform* targetTrans) {
    // Sound and effect are independent: a missing effect name, target or attach point does not
    // silence the sound.
    if (SoundController::IsSoundOn() && !soundName.empty())
        Qel::Sound::SoundManager::Instance().Play(soundName, Qel::Sound::MuteType::SoundEff, false, 1.0f);
    if (effectName.empty() || !targetTrans) return;
    km::Transform* attach = OrvexUtils::FindChild(targetTrans, attachName);
    if (attach) PlayEffectAt(effectName, attach->GetPosition());
}

void SkillBulletController::PlayHitEffect(const std::string& skillEffect, km::Transform* effectAttach) {
    if (effectAttach) PlayEffectAt(skillEffect, effectAttach->GetPosition());
}

void SkillBulletController::Explode(std::optional<glm::vec3> forceVector) {
    // Parts are pushed once; later calls do nothing, not even play the sound.
    if (mHasExploded) return;
    if (!splashSounds.empty() && SoundController::IsSoundOn()) corvane::PlayOneAtRandom(splashSounds, {});
    // A given vector sets both the strength and a shared push: (0, 3, 4) gives f = 5 and base (0,
    // 3, 4). Without one, base is zero and f is the default force. A zero vector gives no push at
    // all.
    const float f = forceVector ? glm::length(*forceVector) : defaultExplosionForce;
    const glm::vec3 base = forceVector ? *forceVector : glm::vec3(0.0f);
    if (km::GameObject* outer = partsOuterRoot.Get()) outer->SetActive(false);
    km::GameObject* inner = partsInnerRoot.Get();
    // The inner root is switched on before the loop, so the parts are active when their bodies
    // receive forces.
    if (inner) inner->SetActive(true);
    const km::Transform& shape = GetTransform();
    const glm::vec3 innerUp = inner ? inner->GetTransform().Up() : glm::vec3(0, 1, 0);
    km::Random& rnd = km::Random::Global();
    for (const auto& [part, pos] : mOrigPositions) {
        km::GameObject* o = part->GetGameObject();
        if (!o) continue;
        if (auto* c = o->GetComponent<km::Collider>()) c->SetEnabled(true);
        // Drawn for every recorded part, with or without a body, so the shared random sequence
        // advances by two draws per part.
        const float u = rnd.Range(0.4f, 0.8f);
        const float v = rnd.Range(-0.9f, 0.9f);
        // The direction leans forward and upward with a sideways spread and is not normalised: its
        // length runs from about 1.08 (u 0.4, v 0) to 1.57 (u 0.8, v 0.9), so parts fly at
        // different strengths.
        const glm::vec3 d = shape.Forward() + u * shape.Up() + v * shape.Right();
        if (auto* body = o->GetComponent<km::Rigidbody>()) {
            // A kinematic body ignores forces, so this comes first; the velocities are then
            // cleared so that only the explosion moves the part.
            body->SetKinematic(false);
            body->SetVelocity(glm::vec3(0.0f));
            body->SetAngularVelocity(glm::vec3(0.0f));
            body->AddForce(base + d * f);
            // The torque axis is perpendicular to both the inner root's up and the flight
            // direction, so parts tumble along their path. It is not scaled by f, so a stronger
            // blast does not add spin.
            body->AddTorque(glm::cross(innerUp, d));
        }
    }
    mHasExploded = true;
}
