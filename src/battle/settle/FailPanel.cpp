/*
 * Ends a failed match by loading the same level again. OnInit takes the level from the proxy, the
 * buttons pass it to JumpToScene, and StoreBattle writes new battle parameters before the
 * battlefield loads. Replay takes another route: it goes through the view's mediator and does its
 * storing and loading in the quit callback.
 */
#include "battle/settle/FailPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/match/ShootMediator.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/prefs/Preferences.h"
#include "engine/time/Time.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "menu/LevelSelecter.h"
#include "menu/PhysicalContrl.h"
#include "ui/PrventMultipleCall.h"

void FailPanel::Awake() {
    const km::Handle<FailPanel> self = GetHandleAs<FailPanel>();
    if (km::Button* b = btnRePlay.Get())
        b->OnClick().Add([self] {
            if (FailPanel* p = self.Get()) p->OnClickReplay();
        });
    if (km::Button* b = btnClose.Get())
        b->OnClick().Add([self] {
            if (FailPanel* p = self.Get()) p->OnClickClose();
        });
}

void FailPanel::OnInit(Qel::Data::PlayerProxy* proxy, ShootView* shootView, std::function<void()> callback) {
    pProxy = proxy;
    view = shootView ? shootView->GetHandleAs<ShootView>() : km::Handle<ShootView>();
    doJob = std::move(callback);
    // The buttons depend on a proxy being given: without one, level_ keeps its initial 0.
    if (!proxy) return;
    if (km::Text* t = scoreText.Get()) t->SetText("Score " + std::to_string(proxy->shootParam().score));
    // The score and the level are both read before changeParam touches the stored parameters.
    level_ = proxy->param().choosenFieldID;
    proxy->changeParam(proxy->param().gameType);
}

void FailPanel::OnClickReplay() {
    // Ignores a further click, on this button or the other one, once the panel has been destroyed.
    if (!GetGameObject()->IsAlive()) return;
    StaticObjectManager::safeReuse();
    LevelSelecter::IsAutoEnter() = true;
    JumpToScene(level_, true);
    km::GameObject::Destroy(GetGameObject());
}

void FailPanel::OnClickClose() {
    if (!GetGameObject()->IsAlive()) return;
    StaticObjectManager::safeReuse();
    JumpToScene(level_, false);
    km::GameObject::Destroy(GetGameObject());
}

namespace {

// Drops the held battle objects and drags and stores the battle parameters for `level`.
void StoreBattle(int32_t level) {
    StaticObjectManager::goField().Reset();
    StaticObjectManager::goArm1().Reset();
    StaticObjectManager::goWeapon1().Reset();
    StaticObjectManager::goCrossHair1().Reset();
    StaticObjectManager::goBlankWeapon1().Reset();
    Qel::Util::DragProcessor::ClearAll();
    // The hand carries over from the current proxy. Without a data core the parameters stay as
    // they were, although the handles and drags above are already cleared.
    if (Qel::Data::PlayerProxy* proxy =
            QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr)
        proxy->create(1, 100, 100, 100, level, proxy->curHand(), GameMode::Play, GameType::TargetPractice, 0);
}

}  // namespace

void FailPanel::JumpToScene(int32_t level, bool isReplay) {
    StoreBattle(level);
    StaticObjectManager::LoadBattleField(level, GameType::TargetPractice, isReplay);
}

void FailPanel::Replay(int32_t id) {
    ShootView* v = view.Get();
    if (!v || !v->mMediator) return;
    Global::currLevel(id);
    // The callback captures only id, so it doesn't need the panel to be alive when the view has
    // quit. The global level is written before that, and so keeps id even if the callback returns
    // early.
    v->mMediator->OnReplay([id](const std::string&) {
        if (PrventMultipleCall::entry()) return;
        StoreBattle(id);
        Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
        StaticObjectManager::LoadBattleField(id, GameType::TargetPractice, false);
    });
}

void FailPanel::OnPhysiclValueChange() {
    // Tested before the value is lowered: the time is stamped only when a charge is taken from
    // full stamina, and charges below that level keep the earlier stamp.
    if (PhysicalContrl::physicalVaule() >= Global::physicalStandard) {
        PhysicalContrl::preTimeStamp = static_cast<int32_t>(std::trunc(km::Time::Wall().UtcNow()));
        km::Preferences::Instance().SetInt(Global::timeStampChange, PhysicalContrl::preTimeStamp);
    }
    corvane::Player& player = corvane::Player::instance();
    // The new value comes from the player's hp and is written to both stores, which leaves them
    // equal. An hp of 3 becomes 2, and 0 stays 0.
    const int32_t value = std::max(0, player.hp() - 1);
    PhysicalContrl::physicalVaule(value);
    player.SetHp(value);
}

void FailPanel::OnDestroy() {
    ltd.Kill();
}

KM_COMPONENT(FailPanel, "FailPanel", km::Field("mTextLv", &FailPanel::mTextLv),
             km::Field("mTrans", &FailPanel::mTrans),
             km::Field("mTransGrayHeart", &FailPanel::mTransGrayHeart),
             km::Field("btnRePlay", &FailPanel::btnRePlay), km::Field("btnClose", &FailPanel::btnClose),
             km::Field("scoreText", &FailPanel::scoreText));
