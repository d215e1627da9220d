/*
 * Throws an ejected shell and schedules its return and its sound. Both SpawnFromWeapon forms place
 * the object, then pass a force to Configure, which resets the body, applies the push and the
 * spin, and ends in RemoveShell. Awake must have run before Configure, because it records the node
 * that Configure moves back to the origin. A pooled shell is used again, so Configure has to set
 * afresh whatever the last throw changed.
 */
#include "shooting/effects/GunShellController.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundController.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/ObjectPools.h"

namespace {

using Qel::Sound::MuteType;
using Qel::Sound::SoundManager;

glm::vec3 Force(const km::GameObject& outer, bool isDisorderly) {
    km::Random& rnd = km::Random::Global();
    // With a base of 25, f lies in [18.75, 31.25], which is about 0.42 to 0.69 after the division
    // by 45.
    const float f =
        rnd.Range(0.75f * GunShellController::shelloutForce, 1.25f * GunShellController::shelloutForce);
    const glm::vec3 force =
        isDisorderly ? glm::vec3(f, 0.0f, rnd.Range(-5.0f, 35.0f)) : outer.GetTransform().Forward() * f;
    return force / GunShellController::kForceDivisor;
}

}  // namespace

void GunShellController::Awake() {
    if (km::Rigidbody* body = shellRigi.Get()) shellTrans = body->GetGameObject()->GetHandle();
}

km::GameObject* GunShellController::SpawnFromWeapon(km::GameObject* shellOuter,
                                                    const km::TemplateRef& shellObj, bool isDisorderly) {
    // Tested before any draw, so a skipped ejection takes nothing from the shared random source.
    if (!shellObj || !shellOuter) return nullptr;
    const glm::quat rotation = km::Random::Global().RotationUniform();
    km::GameObject* obj = corvane::ObjectPools::GetObject(ObjectTemplate::FromAsset(shellObj),
                                                          shellOuter->GetTransform().GetPosition(), rotation);
    GunShellController* shell = obj ? obj->GetComponent<GunShellController>() : nullptr;
    if (shell) shell->Configure(Force(*shellOuter, isDisorderly));
    return obj;
}

km::GameObject* GunShellController::SpawnFromWeapon(km::GameObject* shellOuter,
                                                    const km::TemplateRef& shellObj) {
    if (!shellObj || !shellOuter) return nullptr;
    const glm::quat rotation = km::Random::Global().RotationUniform();
    km::GameObject* obj = km::Instantiate(*shellObj);
    if (!obj) return nullptr;
    obj->GetTransform().SetPosition(shellOuter->GetTransform().GetPosition());
    obj->GetTransform().SetRotation(rotation);
    if (GunShellController* shell = obj->GetComponent<GunShellController>())
        shell->Configure(Force(*shellOuter, false));
    return obj;
}

void GunShellController::Configure(const glm::vec3& outForce) {
    km::Rigidbody* body = shellRigi.Get();
    if (!body) return;
    if (km::GameObject* node = shellTrans.Get()) {
        // The body's node travels away from the shell's root during a throw; without this reset a
        // reused shell would start where the last flight ended.
        node->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        node->GetTransform().SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    body->SetUseGravity(true);
    body->SetKinematic(false);
    // The cap is set before the spin so that the new limit applies to it; 2.5 is well below the
    // smallest cap of 26.
    body->SetMaxAngularVelocity(km::Random::Global().Range(26.0f, 38.0f));
    body->SetAngularVelocity(glm::vec3(0.0f, 2.5f, 0.0f));
    body->SetVelocity(glm::vec3(0.0f, 2.5f, 0.0f));
    body->SetConstraints(km::kFreezeNone);
    // An impulse changes the velocity at once, so it comes after the velocity is set: the shell
    // leaves at (0, 2.5, 0) plus the impulse over its mass.
    body->AddForce(outForce, km::ForceMode::Impulse);
    AddTorque(km::Random::Global().Range(-0.25f, 0.4f));
    RemoveShell();
}

void GunShellController::AddTorque(float value) {
    km::Rigidbody* body = shellRigi.Get();
    if (!body) return;
    km::Random& rnd = km::Random::Global();
    const float r = rnd.Value();
    const glm::vec3 euler = km::math::EulerAngles(rnd.RotationUniform());
    // The sign is flipped for about half of the throws. The value passed in may itself be
    // negative, so either sign can result.
    body->AddRelativeTorque(euler * (r > 0.5f ? value : -value));
}

void GunShellController::RemoveShell() {
    // The delayed call holds a handle, not `this`, so it does nothing if the shell is destroyed
    // within the 0.5 s.
    const km::Handle<GunShellController> self = GetHandleAs<GunShellController>();
    corvane::Game::DelayedCall(
        [self] {
            if (GunShellController* s = self.Get()) s->ReturnObjToPool();
        },
        kReturnDelay, this);
    // Comes after the return is scheduled, so a silent shell still goes back. The test is made at
    // the throw, not when the sound starts: shells thrown at 0 s and 0.1 s can both pass and sound
    // at 0.2 s and 0.3 s.
    if (!SoundController::IsSoundOn() || SoundManager::Instance().IsPlaying(kCasingSound, MuteType::SoundEff))
        return;
    corvane::Game::DelayedCall(
        [] { SoundManager::Instance().Play(kCasingSound, MuteType::SoundEff, false, 1.0f); }, kSoundDelay,
        this);
}

void GunShellController::ReturnObjToPool() {
    // Unpooled shells end here too, since both spawn forms go through Configure.
    corvane::ObjectPools::Destroy(GetGameObject());
}

// Only the body is registered; shellTrans is derived from it in Awake.
KM_COMPONENT(GunShellController, "GunShellController",
             km::Field("shellRigi", &GunShellController::shellRigi));
