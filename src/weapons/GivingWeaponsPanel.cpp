#include "weapons/GivingWeaponsPanel.h"

#include "battle/settle/UISettle.h"
#include "engine/content/ComponentRegistry.h"
#include "menu/map/ChallengeItem.h"
#include "menu/rating/ToEvaluate.h"

void GivingWeaponsPanel::Awake() {
    const km::Handle<GivingWeaponsPanel> self = GetHandleAs<GivingWeaponsPanel>();
    if (km::Button* b = btnGift.Get())
        b->OnClick().Add([self] {
            if (GivingWeaponsPanel* p = self.Get()) p->OnGift();
        });
}

void GivingWeaponsPanel::OnGiveCurrency() {
    isWeapon = false;
    if (km::GameObject* page = giftPage.Get()) page->SetActive(true);
}

void GivingWeaponsPanel::OnGiveWeapon(int32_t weaponID, bool free) {
    isWeapon = true;
    weaponId = weaponID;
    isFree = free;
    if (km::GameObject* page = giftPage.Get()) page->SetActive(true);
}

void GivingWeaponsPanel::OnGift() {
    if (km::GameObject* page = giftPage.Get()) page->SetActive(false);
    UISettle* panel = settle.Get();
    if (!panel) return;
    panel->GetGameObject()->SetActive(true);
    panel->OnSettleRewardCurrency(kGiftDollars, 0);
    panel->givingWeapon = GetHandleAs<GivingWeaponsPanel>();
    panel->PalyEnterAni();
}

void GivingWeaponsPanel::DoJob() {
    if (ChallengeItem* cell = item.Get())
        cell->OnLevelEnter();
    else if (level > 0)
        ToEvaluate::OnChoise(level);
}

KM_COMPONENT(GivingWeaponsPanel, "GivingWeaponsPanel", km::Field("level", &GivingWeaponsPanel::level),
             km::Field("isWeapon", &GivingWeaponsPanel::isWeapon),
             km::Field("settle", &GivingWeaponsPanel::settle),
             km::Field("giftPage", &GivingWeaponsPanel::giftPage),
             km::Field("btnGift", &GivingWeaponsPanel::btnGift));
