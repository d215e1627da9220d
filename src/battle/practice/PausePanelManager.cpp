/*
 * Plays the fades of the pause panel and handles its two ways out: back to the view, or to the
 * menu scene. The view drives the fades and uses the returned clip lengths to time its own freeze
 * and release, while leaving for the menu runs from a button press through a delayed call to the
 * scene load. Button handlers look the panel up again at each press.
 */
#include "battle/practice/PausePanelManager.h"

#include "battle/StaticObjectManager.h"
#include "battle/view/PracticeShootView.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "frame/core/SceneName.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "ui/PrventMultipleCall.h"

namespace {

constexpr float kMusicFade = 1.0f;

}  // namespace

float PausePanelManager::PlayClip(const char* clip) {
    km::ClipPlayer* anim = mAnimation.Get();
    // A missing player counts as a clip of length 0, so callers carry on at once instead of
    // waiting.
    if (!anim) return 0.0f;
    anim->Play(clip);
    return anim->GetStateLength(clip);
}

float PausePanelManager::OnPause() {
    if (km::GameObject* point = goPoint.Get()) point->SetActive(true);
    return PlayClip(kFadeInClip);
}

float PausePanelManager::OnResume() {
    return PlayClip(kFadeOutClip);
}

void PausePanelManager::OnClickBtnMain() {
    if (leaving_) return;
    leaving_ = true;
    // The view may have set the time scale to 0; the delayed call below runs on game time and
    // would not come due until time moves again.
    km::Time::SetTimeScale(1.0);
    const float length = PlayClip(kFadeOutClip);
    StaticObjectManager::safeReuse();
    km::Tweens::DelayedCall(GetGameObject(), length, [] {
        OrvexFacade::Instance().SendNotification(Notify::kFree);
        km::Tweens::KillAll();
        Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync(
            SceneName::GameScene, Qel::Loader::ResCacheMode::Template, {},
            [](const std::string&) { Global::preScene = "Splash"; });
    });
}

void PausePanelManager::DoJob(int stageId) {
    if (PrventMultipleCall::entry()) return;
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (proxy)
        proxy->create(1, 100, 100, 100, stageId, proxy->curHand(), GameMode::Play, GameType::ActualCombat, 0);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, kMusicFade);
    StaticObjectManager::LoadBattleField(stageId, GameType::ActualCombat, false);
}

void PausePanelManager::Start() {
    const km::Handle<PausePanelManager> self = GetHandleAs<PausePanelManager>();
    if (km::Button* main = btnMain.Get())
        main->OnClick().Add([self] {
            if (PausePanelManager* p = self.Get()) p->OnClickBtnMain();
        });
    if (km::Button* close = btnClose.Get())
        close->OnClick().Add([self] {
            PausePanelManager* p = self.Get();
            // The view is looked up at the press, not in Start, because OnClickPause may set
            // praShootView later, at the first pause.
            if (PracticeShootView* v = p ? p->praShootView.Get() : nullptr) v->OnClickPause();
        });
}

KM_COMPONENT(PausePanelManager, "PausePanelManager", km::Field("btnMain", &PausePanelManager::btnMain),
             km::Field("btnReplay", &PausePanelManager::btnReplay),
             km::Field("mAnimation", &PausePanelManager::mAnimation),
             km::Field("btnClose", &PausePanelManager::btnClose),
             km::Field("praShootView", &PausePanelManager::praShootView),
             km::Field("goPoint", &PausePanelManager::goPoint));
