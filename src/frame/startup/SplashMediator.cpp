/*
 * Ties the splash panel to the arrival of the player data. The constructor keeps a handle to the
 * view and blocks its start; later OnRegister, if everything is already loaded, or the "cred"
 * notification opens it through DataReady. Both may happen, so DataReady can run twice and relies
 * on the view's own flags against a second quit dialog or battle.
 */
#include "frame/startup/SplashMediator.h"

#include "battle/StaticObjectManager.h"
#include "data/player/VersionUpgradeAdapter.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/events/Messenger.h"
#include "frame/core/Core.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/SplashView.h"
#include "ui/UIEnum.h"

using QelCore::Core;

SplashMediator::SplashMediator(std::string name, km::GameObject* view) : km::Mediator(std::move(name), view) {
    SplashView* v = view ? view->GetComponent<SplashView>() : nullptr;
    if (v) {
        // Held by handle because the panel can be destroyed before the mediator; splash() then
        // gives null and DataReady skips the view.
        splash_ = v->GetHandleAs<SplashView>();
        v->btnEnabled = false;
        v->login = [this](bool isFirst) { JumpToBattle(isFirst); };
    }
    km::Messenger::Broadcast(kUiOpen, UIEnum(UIEnum::Splash));
}

SplashView* SplashMediator::splash() const {
    return splash_.Get();
}

void SplashMediator::DataReady(SplashView* view) {
    Qel::Sound::SoundManager& sound = Qel::Sound::SoundManager::Instance();
    sound.PlayBGM(3, true);
    sound.PlaySoundfx(67, false);
    if (view) {
        // This only schedules the press for a second later, so setting btnEnabled on the next line
        // is still in time for LoginBtn's check.
        view->showLogin();
        view->btnEnabled = true;
    }
}

void SplashMediator::OnRegister() {
    if (Core::phase == Core::Init_Phase::phase_finish && Core::DCore && Core::DCore->DataReady())
        DataReady(splash());
}

void SplashMediator::HandleNotification(const km::Notification& notification) {
    if (notification.GetName() != "cred") return;
    DataReady(splash());
    km::Messenger::Broadcast(kUiOpen, UIEnum(UIEnum::Start));
    corvane::VersionUpgradeAdapter::CheckWeapons();
}

void SplashMediator::JumpToBattle(bool) {
    Qel::Data::PlayerProxy* proxy =
        Core::DCore ? Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (!proxy) return;
    const int maxlevel = proxy->maxlevel();
    // The run is for the level after the highest one reached: maxlevel 4 gives 5.
    proxy->create(1, 100, 100, 100, maxlevel + 1, proxy->curHand(), GameMode::Play, GameType::TargetPractice,
                  0);
    StaticObjectManager::LoadBattleField(maxlevel + 1, GameType::TargetPractice, false);
}
