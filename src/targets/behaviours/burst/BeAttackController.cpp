/*
 * Shuts down what hangs on a monster target when it dies, and offers ways to break its model up
 * and spawn things around it. Start decides how a break-up looks: either the inner root's children
 * become the pieces that OtherExplode throws, or useBreakEffect makes Explode use wood splinters
 * instead. death does not call Explode, so the two paths are independent. Most steps reach through
 * targetObj to optional parts and skip those that are absent.
 */
#include "targets/behaviours/burst/BeAttackController.h"

#include <algorithm>

#include <fmt/format.h>

#include "battle/match/ShootMediator.h"
#include "battle/view/PracticeShootView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/SoundController.h"
#include "frame/util/TarvoUtils.h"
#include "targets/behaviours/burst/BlastingPromptCtrl.h"
#include "targets/behaviours/burst/PartsBurst.h"
#include "targets/effects/WoodBreakEffectController.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "targets/monsters/SkillBulletController.h"
#include "targets/monsters/SkillController.h"
#include "ui/effects/HpManager.h"

void BeAttackController::Start() {
    // Index 1 is the second sound, hence the test for at least two entries.
    if (splashSounds.size() >= 2 && SoundController::IsSoundOn())
        if (km::AudioSource* s = splashSounds[1].Get()) s->Play();
    km::GameObject* inner = partsInnerRoot.Get();
    // Only direct children become pieces; deeper objects move with their parent. The flag is set
    // here but never cleared, so a template that already has it on keeps the splinters even when
    // there are pieces.
    if (inner && inner->GetTransform().GetChildCount() > 0)
        pieces = corvane::DirectChildren(&inner->GetTransform());
    else
        useBreakEffect = true;
}

float BeAttackController::death(ShootResult*, ShootData*) {
    // A null targetObj gives a null controller and leaves at the next line, which is why targetObj
    // is used below without another check.
    corvane::TargetController* ctrl = targetObj ? targetObj->targetCtrl.Get() : nullptr;
    if (!ctrl || ctrl->TcType != corvane::TargetController::ObstacleType::CSMonster) return 2.0f;
    if (corvane::UI::HpManager* bar = targetObj->hpManger.Get()) bar->OnDie();
    if (EnemyController* walker = targetObj->EnemyCtrl.Get()) walker->OnDie();
    if (SkillController* skills = targetObj->SkillCtrl.Get()) skills->DestroyAll();
    // Removes the prompt's whole object, so it no longer follows the model.
    if (BlastingPromptCtrl* tip = targetObj->blastTipCtrl.Get()) tip->OnExplode();
    tarvo::Utils::PlayEffectWithName(ResourcePaths::GoldExplodEffect,
                                     GetGameObject()->GetTransform().GetPosition(), 0.0f);
    return 2.0f;
}

void BeAttackController::OtherExplode(float force) {
    km::GameObject* inner = partsInnerRoot.Get();
    const glm::vec3 axis = inner ? inner->GetTransform().Up() : GetGameObject()->GetTransform().Up();
    // The force is passed twice, as the strength and as the z part of the base vector: 300 gives
    // magnitude 300 and base (0, 0, 300).
    corvane::BurstParts(pieces, corvane::ModelTransform(targetObj, *GetGameObject()), axis, force,
                        glm::vec3(0.0f, 0.0f, force), corvane::PieceCollider::SwitchOn, draw);
}

void BeAttackController::Explode() {
    if (SoundController::IsSoundOn()) corvane::PlayOneAtRandom(splashSounds, draw);
    if (km::GameObject* outer = partsOuterRoot.Get()) outer->SetActive(false);
    if (useBreakEffect) {
        const km::GameObject* centre = targetObj ? targetObj->ModelCenter.Get() : nullptr;
        // Falls back to the behaviour's own position when the target has no model centre.
        const glm::vec3 at =
            centre ? centre->GetTransform().GetPosition() : GetGameObject()->GetTransform().GetPosition();
        WoodBreakEffectController::WoodBreakEffect(defaultExplosionForce, at, woodScale);
        // Leaves before the inner root is shown, so splinters and thrown pieces do not appear
        // together.
        return;
    }
    if (km::GameObject* inner = partsInnerRoot.Get()) inner->SetActive(true);
    OtherExplode(defaultExplosionForce);
}

void BeAttackController::DisplayTarget(int boomID) {
    // Zero and negative ids mean there is no bomb to drop.
    if (boomID <= 0 || !targetObj) return;
    const EnemyController* walker = targetObj->EnemyCtrl.Get();
    if (!walker) return;
    const km::GameObject* anchor = walker->hpBarPos.Get();
    // Without a life-bar anchor the bomb appears at the walker's own position.
    const glm::vec3 at =
        anchor ? anchor->GetTransform().GetPosition() : walker->GetGameObject()->GetTransform().GetPosition();
    targetObj->CreateDropBoom(boomID, at);
}

km::GameObject* BeAttackController::DisplayUnTarget(std::string_view name, const glm::vec3& pos) {
    if (!targetObj || name.empty()) return nullptr;
    km::GameObject* go =
        tarvo::Utils::CreateGameObjectWithName(fmt::format("Prefabs/Targets/{}", name), nullptr, pos);
    // Written again as a world position, so the object ends up at pos however the creation call
    // applied it.
    if (go) go->GetTransform().SetPosition(pos);
    return go;
}

km::Canvas* BeAttackController::GetUICanvas() const {
    ShootMediator* mediator = targetObj ? targetObj->mediator() : nullptr;
    // The cast gives null for any other kind of view, and the caller then gets no canvas.
    auto* view = mediator ? dynamic_cast<PracticeShootView*>(mediator->baseView.Get()) : nullptr;
    return view ? view->GetGameObject()->GetComponentInChildren<km::Canvas>(true) : nullptr;
}

void BeAttackController::DestroyChildShield(int round) {
    SkillBulletController::DestroyChildShield(targetObj, round);
}

void BeAttackController::PlayDeathEffect(float delay) {
    // An unset or already destroyed deathFx is skipped, so no timer is started for it.
    if (deathFx.Get()) corvane::PlayDeathEffect(deathFx, delay);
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
