/*
 * Connects practice battles with their panels and the battle loader. Awake caches the progress
 * record that DoJobPractice writes battle parameters into, while showWinOrlose reads the record
 * passed to it. The result is copied into mParam because the panel arrives later, through a
 * callback.
 */
#include "menu/practice/CsGameView.h"

#include "battle/StaticObjectManager.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "frame/core/Core.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "menu/practice/PraBattleResultPanel.h"
#include "menu/practice/PracticeMainPanel.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"

void CsGameView::Awake() {
    pProxy = QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

void CsGameView::ShowMainPanel() {
    // A true isHorizontalVersion selects the portrait path, here and in showWinOrlose.
    UnPackTemplates::Instantiate(UIManager::isHorizontalVersion ? PracticeMainPanel::kPortraitPath
                                                                : PracticeMainPanel::kPath);
}

void CsGameView::showWinOrlose(Qel::Data::PlayerProxy* proxy, std::function<void()> /*tryMore*/) {
    // A null proxy leaves the previous result in mParam, and that is what the panel receives.
    if (proxy) mParam = proxy->shootParam();
    const km::Handle<CsGameView> me = GetHandleAs<CsGameView>();
    UnPackTemplates::LoadAsync(
        UIManager::isHorizontalVersion ? kPortraitResultPath : kResultPath, [me](km::GameObject* obj) {
            CsGameView* view = me.Get();
            PraBattleResultPanel* panel = obj ? obj->GetComponent<PraBattleResultPanel>() : nullptr;
            // The view may be destroyed while the panel loads, hence the handle.
            if (!view || !panel) return;
            panel->csView = me;
            panel->showWinOrLose(view->mParam);
        });
}

void CsGameView::DoJobPractice(int32_t stageId) {
    if (PrventMultipleCall::entry()) return;
    // Written before LoadBattleField is called; without a record only this step is skipped.
    if (pProxy)
        pProxy->create(1, 100, 100, 100, stageId, Hand::RightHand, GameMode::Play, GameType::ActualCombat, 0);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    StaticObjectManager::LoadBattleField(stageId, GameType::ActualCombat, false);
}

KM_COMPONENT(CsGameView, "CsGameView", km::Op("OnLevelEnter", &CsGameView::OnLevelEnter),
             km::Op("ShowMainPanel", &CsGameView::ShowMainPanel));
