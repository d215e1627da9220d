/*
 * Drives a layered life bar from a monster's life reports. Init must come first, because it stores
 * the full life that OnAttacked divides by; OnDie then stops further layer moves.
 */
#include "ui/effects/HpManager.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"

namespace corvane::UI {

void HpManager::Init(TargetObject* targetObject) {
    // Without a target the full life is 0, which keeps OnAttacked from dividing by it.
    originalLife = targetObject ? targetObject->Life() : 0;
    for (const km::Handle<MeshItem>& layer : {hpTop, hpMiddle, hpbottom})
        if (MeshItem* item = layer.Get()) item->Init();
    km::GameObject* self = GetGameObject();
    self->SetActive(false);
    EnemyController* enemy = targetObject ? targetObject->EnemyCtrl.Get() : nullptr;
    if (km::GameObject* anchor = enemy ? enemy->hpBarPos.Get() : nullptr)
        self->GetTransform().SetParent(&anchor->GetTransform(), false);
}

void HpManager::OnAttacked(int32_t life) {
    if (!isAttacked) {
        isAttacked = true;
        // Shown before the life check, so a first hit that kills still brings the bar up.
        GetGameObject()->SetActive(true);
    }
    if (life <= 0 || isDie || originalLife <= 0) return;
    // The casts avoid integer division: 30 of 120 gives 0.25, not 0.
    const float ratio = static_cast<float>(life) / static_cast<float>(originalLife);
    if (MeshItem* top = hpTop.Get()) top->SetBarRate(ratio);
    if (MeshItem* middle = hpMiddle.Get()) middle->StartLerping(ratio);
}

void HpManager::OnDie() {
    isDie = true;
    GetGameObject()->SetActive(false);
}

}  // namespace corvane::UI

KM_COMPONENT(corvane::UI::HpManager, "HpManager", km::Field("hpTop", &corvane::UI::HpManager::hpTop),
             km::Field("hpMiddle", &corvane::UI::HpManager::hpMiddle),
             km::Field("hpbottom", &corvane::UI::HpManager::hpbottom));
