#include "weapons/unlock/UnlockPanel3D.h"

#include <string>

#include "battle/screens/WinOrLosePanel.h"
#include "battle/time/CountdownSettlement.h"
#include "data/player/Player.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Transform.h"
#include "frame/res/UnPackTemplates.h"

namespace {

constexpr float kModelSpacing = 3.0f;  // metres between two models of the 3D list

}  // namespace

void UnlockPanel3D::BatchActive(const std::vector<int32_t>& list) {
    weaponIds = list;
    models.clear();
    corvane::Player& player = corvane::Player::instance();
    km::GameObject* under = scrollView3D.Get();
    for (size_t i = 0; i < list.size(); ++i) {
        player.SetWeaponInStock(list[i]);
        km::GameObject* model =
            UnPackTemplates::Instantiate("Weapon/WeaponPrefabUnlock/" + std::to_string(list[i]));
        if (!model) continue;
        if (under) model->GetTransform().SetParent(&under->GetTransform(), false);
        model->GetTransform().SetLocalPosition({kModelSpacing * static_cast<float>(i), 0.0f, 0.0f});
        models.push_back(model->GetHandle());
    }
    if (WinOrLosePanel* panel = winOrLose.Get()) panel->isUnlockWeapon = true;
}

void UnlockPanel3D::PopupAni() {
    if (km::GameObject* info = weaponUnlockInfo.Get()) info->SetActive(true);
    if (km::ClipPlayer* ani = popupAni.Get()) ani->Play(kPopupAni);
}

void UnlockPanel3D::SetscrollView3DActive(bool active) {
    if (km::GameObject* list = scrollView3D.Get()) list->SetActive(active);
}

void UnlockPanel3D::RewardCurrency(int32_t dollars, int32_t diamonds) {
    CountdownSettlement* s = settle.Get();
    if (!s) return;
    s->GetGameObject()->SetActive(true);
    s->isWinPanel = true;
    s->OnSettleReward_Currency(dollars, diamonds, this);
    s->PalyEnterAni();
}

void UnlockPanel3D::OnDestroy() {
    WinOrLosePanel* panel = winOrLose.Get();
    if (!panel) return;
    panel->isUnlockWeapon = false;
    panel->ShowPurchaseTips();
}

KM_COMPONENT(UnlockPanel3D, "UnlockPanel3D", km::Field("scrollView3D", &UnlockPanel3D::scrollView3D),
             km::Field("weaponUnlockInfo", &UnlockPanel3D::weaponUnlockInfo),
             km::Field("popupAni", &UnlockPanel3D::popupAni), km::Field("settle", &UnlockPanel3D::settle),
             km::Field("winOrLose", &UnlockPanel3D::winOrLose));
