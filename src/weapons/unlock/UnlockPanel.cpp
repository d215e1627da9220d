#include "weapons/unlock/UnlockPanel.h"

#include "battle/screens/WinOrLosePanel.h"
#include "battle/time/CountdownSettlement.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/sound/SoundManager.h"

void UnlockPanel::RewardCurrency(int32_t dollars, int32_t diamonds) {
    if (km::GameObject* view = go_Currency.Get()) view->SetActive(true);
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::UI_TURN_OUT, false);
    CountdownSettlement* s = countDownSettle.Get();
    if (!s) return;
    s->isWinPanel = true;
    s->OnSettleRewardCurrency(dollars, diamonds);
    if (km::GameObject* b = box.Get()) b->SetActive(false);
    s->PalyEnterAni();
}

KM_COMPONENT(UnlockPanel, "UnlockPanel", km::Field("go_Currency", &UnlockPanel::go_Currency),
             km::Field("box", &UnlockPanel::box), km::Field("countDownSettle", &UnlockPanel::countDownSettle),
             km::Field("winOrLose", &UnlockPanel::winOrLose));
