/*
 * Prepares the splash sound and the list of loose pieces once in Start, then answers two separate
 * events: death, which acts on the target's controller type, and OtherExplode, which throws the
 * pieces. Start has to run before OtherExplode, because the burst works on the list that Start
 * filled.
 */
#include "targets/behaviours/BeAttackController.h"

#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundController.h"
#include "frame/util/TarvoUtils.h"
#include "targets/behaviours/BlastingPromptCtrl.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

void BeAttackController::Start() {
    if (splashSounds.size() >= 2 && SoundController::IsSoundOn())
        if (km::AudioSource* s = splashSounds[1].Get()) s->Play();
    // The pieces are the direct children present at this moment; a child added to the inner root
    // later is not part of the burst.
    km::GameObject* inner = partsInnerRoot.Get();
    if (inner && inner->GetTransform().GetChildCount() > 0)
        pieces = corvane::DirectChildren(&inner->GetTransform());
    else
        useBreakEffect = true;
}

float BeAttackController::death(ShootResult*, ShootData*) {
    corvane::TargetController* ctrl = targetObj ? targetObj->targetCtrl.Get() : nullptr;
    // A behaviour with no bound target or no controller leaves here too, so targetObj can be used
    // below without another check.
    if (!ctrl || ctrl->TcType != corvane::TargetController::ObstacleType::CSMonster) return 2.0f;
    if (BlastingPromptCtrl* tip = targetObj->blastTipCtrl.Get()) tip->OnExplode();
    tarvo::Utils::PlayEffectWithName("Prefabs/Effect/GoldExplodEffect",
                                     GetGameObject()->GetTransform().GetPosition(), 0.0f);
    return 2.0f;
}

// Without an inner root the torque axis falls back to this object's own up. The force is used
// twice: 300 goes in as the strength and also as the base vector (0, 0, 300).
void BeAttackController::OtherExplode(float force) {
    km::GameObject* inner = partsInnerRoot.Get();
    const glm::vec3 axis = inner ? inner->GetTransform().Up() : GetGameObject()->GetTransform().Up();
    corvane::BurstParts(pieces, corvane::ModelTransform(targetObj, *GetGameObject()), axis, force,
                        glm::vec3(0.0f, 0.0f, force), corvane::PieceCollider::SwitchOn, draw);
}

KM_COMPONENT(BeAttackController, "BeAttackController",
             km::Field("woodBreakSound", &BeAttackController::woodBreakSound),
             km::Field("partsOuterRoot", &BeAttackController::partsOuterRoot),
             km::Field("partsInnerRoot", &BeAttackController::partsInnerRoot),
             km::Field("splashSounds", &BeAttackController::splashSounds),
             km::Field("defaultExplosionForce", &BeAttackController::defaultExplosionForce),
             km::Field("deathFx", &BeAttackController::deathFx),
             km::Field("useBreakEffect", &BeAttackController::useBreakEffect),
             km::Field("woodScale", &BeAttackController::woodScale));
