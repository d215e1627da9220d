/*
 * Drives a two-slider life bar that follows an enemy: one slider jumps to the current life and the
 * other trails behind it. Init must run first, since it stores the target and the full life that
 * later fractions are divided by. After that Update only moves the bar, while damage and death
 * reports change the sliders.
 */
#include "targets/lifebars/PracticeHeamalStrans.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Slider.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"

KM_COMPONENT(PracticeHeamalStrans, "PracticeHeamalStrans",
             km::Field("enemyHp", &PracticeHeamalStrans::enemyHp),
             km::Field("enemyHpBg", &PracticeHeamalStrans::enemyHpBg),
             km::Field("mObj", &PracticeHeamalStrans::mObj));

void PracticeHeamalStrans::Init(TargetObject* target) {
    targetObj = target;
    // Life is read once, as the full amount. Without a target it is 0, which makes
    // OnMonsterAttacked leave the sliders alone.
    monsterLife = target ? target->Life() : 0;
    if (km::Slider* s = enemyHp.Get()) s->SetValue(1.0f);
    if (km::Slider* s = enemyHpBg.Get()) s->SetValue(1.0f);
    isInit = true;
}

void PracticeHeamalStrans::Update() {
    if (isInit) UpdateLifebarPos(targetObj);
}

void PracticeHeamalStrans::UpdateLifebarPos(TargetObject* target) {
    const EnemyController* walker = target ? target->EnemyCtrl.Get() : nullptr;
    const km::GameObject* anchor = walker ? walker->hpBarPos.Get() : nullptr;
    if (!anchor) {
        km::Log::Warning("can not found the pos of lifeBar");
        return;
    }
    GetTransform().SetPosition(anchor->GetTransform().GetPosition());
}

void PracticeHeamalStrans::OnMonsterAttacked(int32_t life) {
    if (!isAttacked) {
        if (km::GameObject* o = mObj.Get()) o->SetActive(true);
        isAttacked = true;
    }
    // Zero life left is handled by OnMonsterDie, and a full life of 0 would otherwise be a divisor
    // below.
    if (life <= 0 || monsterLife <= 0) return;
    km::Slider* hp = enemyHp.Get();
    if (!hp) return;
    // Both values are cast because integer division would give 0 for any partial life; 30 of 120
    // gives 0.25.
    hp->SetValue(static_cast<float>(life) / static_cast<float>(monsterLife));
    km::Slider* bg = enemyHpBg.Get();
    if (!bg) return;
    const km::Handle<km::Slider> trail = enemyHpBg;
    km::Tweens::Value(
        bg->GetValue(), hp->GetValue(), 0.5,
        [trail](float v) {
            if (km::Slider* s = trail.Get()) s->SetValue(v);
        },
        GetGameObject());
}

void PracticeHeamalStrans::OnMonsterDie() {
    // Tweens are stopped before the sliders are zeroed, or a trail still running would write its
    // own value over the 0.
    km::Tweens::Kill(GetGameObject());
    if (km::Slider* s = enemyHp.Get()) s->SetValue(0.0f);
    if (km::Slider* s = enemyHpBg.Get()) s->SetValue(0.0f);
    GetGameObject()->SetActive(false);
}
