#include "rewards/fly/CurrencyAniCtrl.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "menu/map/ChallengeItem.h"
#include "ui/UIManager.h"

void CurrencyAniCtrl::PlayCurrencyAni(int32_t /*level*/, ChallengeItem* item) {
    if (!item) return;
    UIManager::HandleTempCurrency();
    const km::Handle<CurrencyAniCtrl> me = GetHandleAs<CurrencyAniCtrl>();
    const km::Handle<km::GameObject> from = item->GetGameObject()->GetHandle();
    km::Tweens::DelayedCall(GetGameObject(), kFlyDelay, [me, from] {
        CurrencyAniCtrl* self = me.Get();
        km::GameObject* cell = from.Get();
        km::GameObject* icon = self ? self->coinIcon.Get() : nullptr;
        km::GameObject* target = self ? self->coinTarget.Get() : nullptr;
        if (!cell || !icon || !target) return;
        icon->SetActive(true);
        icon->GetTransform().SetPosition(cell->GetTransform().GetPosition());
        const km::Handle<km::GameObject> flying = icon->GetHandle();
        km::Tweens::Move(icon, target->GetTransform().GetPosition(), self->flyTime).OnComplete([flying] {
            if (km::GameObject* done = flying.Get()) done->SetActive(false);
        });
    });
}

KM_COMPONENT(CurrencyAniCtrl, "CurrencyAniCtrl", km::Field("coinIcon", &CurrencyAniCtrl::coinIcon),
             km::Field("coinTarget", &CurrencyAniCtrl::coinTarget),
             km::Field("flyTime", &CurrencyAniCtrl::flyTime));
