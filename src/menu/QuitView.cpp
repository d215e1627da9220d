/*
 * Drives a dialog that either holds the running battle or asks to quit the application, and
 * carries out what its buttons choose. Every opening and closing plays a clip and arms a timer of
 * that clip's length; the timer's callback moves Status on, and Status decides which later presses
 * count. PauseOrStart keeps handles to the shooter and the match view it held, so the release
 * after the closing clip acts on the same pair. Continue and Home pass through InterstitialAd
 * before the battle is reloaded, while leaving waits for the closing clip and then loads the menu
 * scene.
 */
#include "menu/QuitView.h"

#include <string>
#include <utility>

#include "battle/StaticObjectManager.h"
#include "battle/match/ShootMediator.h"
#include "battle/view/PauseCtrl.h"
#include "battle/view/ShootView.h"
#include "data/TableDefines.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/platform/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "frame/core/Core.h"
#include "frame/core/SceneName.h"
#include "frame/input/DragProcessor.h"
#include "frame/mvc/Notifications.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/sound/SoundManager.h"
#include "frame/startup/Global.h"
#include "frame/state/GamePlayFSM.h"
#include "frame/uifx/OrvexAnimUtility.h"
#include "menu/LevelSelecter.h"
#include "modes/CountDownGameManager.h"
#include "modes/dungeon/DungonManager.h"
#include "services/ads/AdManager.h"
#include "services/bridge/GMSExt.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "targets/manager/TargetManager.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"
#include "ui/hud/TargetStateContrlUI.h"
#include "ui/widgets/HandleSteps.h"

using Qel::Sound::MuteType;
using Status = QuitView::QuitStatus;

namespace {

// The two fade names are passed to DelayedCalls as text, so they must stay equal to the operation
// names registered at the end for FadeIn_Complete and FadeOut_Complete.
constexpr const char* kFadeInComplete = "FadeIn_Complete";
constexpr const char* kFadeOutComplete = "FadeOut_Complete";
constexpr const char* kSettingMiss = "UI_SETTINGMISS";
constexpr const char* kButton = "UI_BUTTON";

// Null while there is no DCore, so each caller has a path without the proxy.
Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// Without a state machine this answers false, which selects the quit panel, and makes Quit end the
// application, rather than touching a match.
bool InFieldScene() {
    const Qel::FSM::GamePlayFSM* fsm = QelCore::Core::GameFSM;
    return fsm && SceneName::isShootingScene(fsm->CurScene());
}

void PlaySound(const char* name) {
    Qel::Sound::SoundManager::Instance().Play(name, MuteType::SoundEff, false, 1.0f);
}

// Leaves the battle: "free", every tween cancelled, then the menu scene.
void SendFreeAndCancelTweens() {
    // The notification goes first, so tweens that are started while it is being delivered are
    // cancelled as well.
    OrvexFacade::Instance().SendNotification(Notify::kFree);
    km::Tweens::KillAll();
}

}  // namespace

int QuitView::RunningLevel() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    return proxy ? proxy->param().choosenFieldID : Global::currLevel();
}

// Cell 0 stands for a battle outside the dungeon and is also the answer without a proxy, so
// BackToCarousel then takes the ordinary reload.
int QuitView::RunningCell() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    return proxy ? proxy->param().cellIndex : 0;
}

void QuitView::Start() {
    // The listeners capture a handle instead of this, so a click that arrives after the component
    // is gone finds null and does nothing.
    const km::Handle<QuitView> self = GetHandleAs<QuitView>();
    auto bind = [](const km::Handle<km::Button>& button, std::function<void()> action) {
        if (km::Button* b = button.Get()) b->OnClick().Add(std::move(action));
    };
    bind(btnClose, [self] {
        if (QuitView* v = self.Get()) v->CanelShootQuit();
    });
    bind(btnCancel, [self] {
        if (QuitView* v = self.Get()) v->CanelGameQuit();
    });
    bind(btnContinue, [self] {
        if (QuitView* v = self.Get())
            v->InterstitialAd([self] {
                // The handle is resolved a second time because the gate may run this action many
                // frames after the click, once its wait is over or the ad has closed.
                if (QuitView* q = self.Get()) q->Restart();
            });
    });
    bind(btnQuit, [self] {
        if (QuitView* v = self.Get()) v->OnClickQuit();
    });
    bind(btnHome, [self] {
        if (QuitView* v = self.Get())
            v->InterstitialAd([self] {
                if (QuitView* q = self.Get()) q->BackToCarousel();
            });
    });
    if (km::Text* t = txtContent.Get()) t->SetText(Global::isCnVersion() ? "退出?" : kQuestion);
    // Status and the hidden panels are set together: None is one of the two states from which
    // showQuit_View opens.
    Status = Status::None;
    HideChildren();
}

void QuitView::Update() {
    if (km::Input::GetKeyDown(km::KeyCode::Escape) && !UIManager::isEnterShop) showQuit_View();
    // Runs after the key test, so a dialog opened by the key in this frame already holds the
    // clocks in the same frame. It has to repeat each frame until PauseOrStart(false) clears
    // Pause.
    if (Pause) PauseCtrl::HoldClocks(view.Get());
}

void QuitView::HideChildren() {
    for (const auto& h : children)
        SetActive(h, false);
}

// Takes in only the two buttons whose actions go through the ad gate; close, cancel and quit stay
// usable during the wait.
void QuitView::SetGateButtons(bool interactable) {
    for (const auto* h : {&btnContinue, &btnHome})
        if (km::Button* b = h->Get()) b->interactable = interactable;
}

// ---- opening and closing ----

void QuitView::showQuit_View() {
    // InterstitialAd turns these buttons off and no other code here turns them on again. As the
    // overlay outlives the battle, without this call Continue and Home would stay dead the next
    // time the dialog opens.
    SetGateButtons(true);
    if (Status != Status::None && Status != Status::FadeOut_End) return;
    km::ClipPlayer* ani;
    const char* clip;
    if (InFieldScene()) {
        // Between levels the shoot panel is hidden: there is no match to hold.
        if (!km::SceneManager::FindFirst<ShootView>()) return;
        // The search above has found an active match view, so PauseOrStart has a view to keep in
        // its handle. The other panel is hidden explicitly because both share this overlay.
        PauseOrStart(true);
        SetActive(ShootQuit, true);
        SetActive(GameQuit, false);
        ani = aniShootQuit.Get();
        clip = kShootQuitFadeIn;
    } else {
        SetActive(GameQuit, true);
        SetActive(ShootQuit, false);
        ani = aniGameQuit.Get();
        clip = kGameQuitFadeIn;
    }
    // The clip's length sets the timer: with a clip of 0.4 s, Status stays FadeIn_Begin for 0.4 s
    // and FadeIn_Complete then makes it FadeIn_End.
    const float length = OrvexAnimUtility::SafePlay(ani, clip);
    Status = Status::FadeIn_Begin;
    km::DelayedCalls::Invoke(*this, kFadeInComplete, length);
}

void QuitView::FadeIn_Complete() {
    Status = Status::FadeIn_End;
}

float QuitView::OnFadeOut(km::ClipPlayer* ani, const std::string& clipName, std::function<void()> /*done*/) {
    PlaySound(kSettingMiss);
    // A close ends whatever fade was pending: a late end of the opening clip would otherwise leave
    // FadeIn_End over the hidden dialog, which then never opens again.
    km::DelayedCalls::Cancel(*this, kFadeInComplete);
    // Dropping the earlier closing timer makes the last close count. With a clip of 0.5 s and a
    // second close 0.2 s after the first, FadeOut_Complete runs once, 0.7 s after the first press,
    // instead of at 0.5 s under a clip that is still playing.
    km::DelayedCalls::Cancel(*this, kFadeOutComplete);
    const float length = OrvexAnimUtility::SafePlay(ani, clipName);
    Status = Status::FadeOut_Begin;
    km::DelayedCalls::Invoke(*this, kFadeOutComplete, length);
    return length;
}

// Serves both panels. PauseOrStart(false) does nothing unless both the shooter and the view still
// resolve, so closing the quit panel with no match held only hides the panels and allows the next
// opening.
void QuitView::FadeOut_Complete() {
    Status = Status::FadeOut_End;
    PauseOrStart(false);
    HideChildren();
}

void QuitView::CanelShootQuit() {
    OnFadeOut(aniShootQuit.Get(), kShootQuitOut);
}

void QuitView::CanelGameQuit() {
    OnFadeOut(aniGameQuit.Get(), kGameQuitFadeOut);
}

// ---- holding the match ----

void QuitView::PauseOrStart(bool isPauseNow) {
    if (isPauseNow) {
        // The caption is rebuilt at each hold, since the overlay stays while levels change; level
        // 12 gives "LEVEL  12" with two spaces.
        if (km::Text* t = level.Get()) t->SetText("LEVEL  " + std::to_string(RunningLevel()));
        Shooter* s = km::SceneManager::FindFirst<Shooter>();
        ShootView* v = km::SceneManager::FindFirst<ShootView>();
        // A missing object resets its handle to empty, so a pair from an earlier battle is never
        // released in place of the current one.
        shooter = s ? s->GetHandleAs<Shooter>() : km::Handle<Shooter>();
        view = v ? v->GetHandleAs<ShootView>() : km::Handle<ShootView>();
        Pause = true;
        PauseCtrl::Hold(s, v);
        return;
    }
    Shooter* s = shooter.Get();
    ShootView* v = view.Get();
    // Release needs both objects. If the battle was unloaded while the closing clip ran, there is
    // nothing left to release.
    if (!s || !v) return;
    Pause = false;
    PauseCtrl::Release(s, v);
}

// ---- the ad gate and the reloads ----

void QuitView::InterstitialAd(std::function<void()> onClose) {
    // Both gated buttons go off before the wait begins, so a second press cannot start another
    // wait and run a reload twice.
    SetGateButtons(false);
    km::Routines::Start(GetGameObject(), PlayInterstitialAd(std::move(onClose)), "PlayInterstitialAd");
}

km::Routine QuitView::PlayInterstitialAd(std::function<void()> onClose) {
    // The deadline is fixed once, before the first suspension: a wait that starts at game time
    // 12.0 ends at 12.5 at the latest. Game time keeps running here because the dialog holds the
    // match without changing the time scale.
    const double expired = km::Time::GameTime() + kAdWait;
    co_await km::WaitUntil([expired] {
        return (AdManager::IsInitialized() &&
                AdManager::interstitialAdState() == AdManager::AdState::Loaded) ||
               km::Time::Reached(km::Time::GameTime(), expired);
    });
    // The wait can end by the deadline alone, so the ad state is read again. Exactly one branch
    // takes the action: the ad call receives it by move, or it runs here at once; an empty action
    // is skipped.
    if (AdManager::interstitialAdState() == AdManager::AdState::Loaded)
        AdManager::ShowInterstitialAd(std::move(onClose));
    else if (onClose)
        onClose();
}

void QuitView::Restart() {
    // Starting the fade first sets FadeOut_Begin, which makes a later press of the leave button
    // stop in Quit. The reload does not wait for the clip.
    OnFadeOut(aniShootQuit.Get(), kShootQuitOut);
    StaticObjectManager::safeReuse();
    // Set before the reload is requested. Together with the replay argument true this is what
    // separates Continue from Home, which leaves the flag alone and passes false.
    LevelSelecter::IsAutoEnter() = true;
    ReloadRunning(true);
}

void QuitView::BackToCarousel() {
    // A dungeon level is never on the level carousel, which would wait for it for ever: its
    // battle restarts as Continue does.
    if (RunningCell() != 0) {
        Restart();
        return;
    }
    OnFadeOut(aniShootQuit.Get(), kShootQuitOut);
    StaticObjectManager::safeReuse();
    ReloadRunning(false);
}

void QuitView::ReloadRunning(bool isReplay) {
    // Level and cell are both read as arguments, before JumpToScene calls create and rewrites the
    // battle parameters they come from.
    JumpToScene(RunningLevel(), isReplay, RunningCell());
}

void QuitView::JumpToScene(int levelId, bool isReplay, int cell) {
    // The shared references to the field, arm, weapons and crosshair are emptied before the load,
    // so the new battle does not pick up the old objects. Drag state is cleared for the same
    // change of rig.
    StaticObjectManager::goField().Reset();
    StaticObjectManager::goArm1().Reset();
    StaticObjectManager::goWeapon1().Reset();
    StaticObjectManager::goCrossHair1().Reset();
    StaticObjectManager::goBlankWeapon1().Reset();
    Qel::Util::DragProcessor::ClearAll();
    // The hand is read from the proxy and passed back in, so a reload keeps it. Without a proxy
    // the parameters are not stored, but the level still loads.
    if (Qel::Data::PlayerProxy* proxy = Proxy())
        proxy->create(1, 100, 100, 100, levelId, proxy->curHand(), GameMode::Play, GameType::TargetPractice,
                      cell);
    // A nonzero cell marks the battle as a dungeon one before it loads; for cell 0 the flag is
    // left as it stands.
    if (cell != 0) DungonManager::Instance().IsDungon = true;
    StaticObjectManager::LoadBattleField(levelId, GameType::TargetPractice, isReplay);
}

void QuitView::Repaly() {
    CanelShootQuit();
    const km::Handle<QuitView> self = GetHandleAs<QuitView>();
    // Replay waits 0.8 s after the close begins and then looks everything up again: if the dialog,
    // the view or its mediator is gone by then, the request ends with the close alone.
    km::Tweens::DelayedCall(kReplayDelay, [self] {
        QuitView* q = self.Get();
        ShootView* v = q ? q->view.Get() : nullptr;
        if (!v || !v->mMediator) return;
        // Copied before OnReplay is called, so worker loads this level even if the mediator's
        // challenge has changed when the callback runs. Without a challenge the id is 0.
        const int id = v->mMediator->challenge ? v->mMediator->challenge->ID : 0;
        v->mMediator->OnReplay([self, id](const std::string&) {
            if (QuitView* w = self.Get()) w->worker(id);
        });
    });
}

void QuitView::worker(int id) {
    // A true result drops the call before any battle parameter is rewritten or a load is
    // requested.
    if (PrventMultipleCall::entry()) return;
    // Read before create, which stores the parameters anew; the replayed level stays in the same
    // dungeon cell.
    const int cell = RunningCell();
    if (Qel::Data::PlayerProxy* proxy = Proxy())
        proxy->create(1, 100, 100, 100, id, proxy->curHand(), GameMode::Play, GameType::TargetPractice, cell);
    Qel::Sound::SoundManager::Instance().FadeOutSound(0, 1.0f);
    if (cell != 0) DungonManager::Instance().IsDungon = true;
    StaticObjectManager::LoadBattleField(id, GameType::TargetPractice, false);
}

// ---- leaving ----

void QuitView::Quit(km::ClipPlayer* ani, const std::string& clipName) {
    PlaySound(kButton);
    if (!InFieldScene()) {
        km::Application::Quit();
        return;
    }
    // A second press while the panel fades out (after a first leave, Continue or Home) would
    // leave twice: two "free", two menu scenes.
    if (Status == Status::FadeOut_Begin) return;
    // The returned clip length is also the delay before LeaveForMenu, so the menu load begins when
    // the fade is over. OnFadeOut sets FadeOut_Begin, the state that the check above tests.
    const float length = OnFadeOut(ani, clipName);
    StaticObjectManager::safeReuse();
    const km::Handle<QuitView> self = GetHandleAs<QuitView>();
    km::Tweens::DelayedCall(length, [self] {
        if (QuitView* q = self.Get()) q->LeaveForMenu();
    });
}

void QuitView::LeaveForMenu() {
    SendFreeAndCancelTweens();
    // Reported before the load is requested, because the report reads the shooter, which belongs
    // to the battle being left.
    DungonQuitStatistics();
    Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync(
        SceneName::GameScene, Qel::Loader::ResCacheMode::Template, {},
        [](const std::string&) { Global::preScene = "Splash"; });
}

// Reports only for a dungeon battle whose shooter still resolves. A shooter without a current
// player is still reported, with level 0 and arrow 0.
void QuitView::DungonQuitStatistics() {
    Shooter* s = shooter.Get();
    if (!DungonManager::Instance().IsDungon || !s) return;
    const auto player = s->mCurPlayer();
    GMSExt::OnResultDungeonLevel(player ? player->choosenFieldID : 0, Global::DUNGON_QUIT,
                                 player ? player->curArrow : 0);
}

// ---- the single-animation variant ----

void QuitView::showQuitView() {
    if (Status == Status::None || Status == Status::FadeOut_End) {
        SetActive(InFieldScene() ? ShootQuit : GameQuit, true);
        for (const auto& h : children)
            SetActive(h, true);
        OrvexAnimUtility::SafePlay(animCtrl.Get(), Anim_Name);
        Status = Status::FadeIn_Begin;
        km::DelayedCalls::Invoke(*this, kFadeInComplete, t_FadeInOut);
    } else if (Status == Status::FadeIn_End) {
        OrvexAnimUtility::SafePlay(animCtrl.Get(), Anim_Out_Name);
        Status = Status::FadeOut_Begin;
        km::DelayedCalls::Invoke(*this, kFadeOutComplete, t_FadeInOut);
    }
}

void QuitView::Cancel() {
    PlaySound(kSettingMiss);
    if (Status != Status::FadeIn_End) return;
    OrvexAnimUtility::SafePlay(animCtrl.Get(), Anim_Out_Name);
    Status = Status::FadeOut_Begin;
    km::DelayedCalls::Invoke(*this, kFadeOutComplete, t_FadeInOut);
}

void QuitView::Quit() {
    PlaySound(kButton);
    if (!InFieldScene()) {
        km::Application::Quit();
        return;
    }
    showQuitView();
    StaticObjectManager::safeReuse();
    km::Tweens::DelayedCall(kVariantQuitDelay, [] {
        SendFreeAndCancelTweens();
        Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync(SceneName::GameScene,
                                                             Qel::Loader::ResCacheMode::Template, {}, {});
    });
}

// The strings are the names under which fields and operations are registered, so a renamed member
// must keep its string for existing templates and for the two delayed fade calls.
KM_COMPONENT(QuitView, "QuitView", km::Field("btnClose", &QuitView::btnClose),
             km::Field("btnPlay", &QuitView::btnPlay), km::Field("btnCancel", &QuitView::btnCancel),
             km::Field("btnQuit", &QuitView::btnQuit), km::Field("btnContinue", &QuitView::btnContinue),
             km::Field("btnHome", &QuitView::btnHome), km::Field("txtContent", &QuitView::txtContent),
             km::Field("children", &QuitView::children), km::Field("GameQuit", &QuitView::GameQuit),
             km::Field("ShootQuit", &QuitView::ShootQuit), km::Field("level", &QuitView::level),
             km::Field("t_FadeInOut", &QuitView::t_FadeInOut),
             km::Field("aniGameQuit", &QuitView::aniGameQuit),
             km::Field("aniShootQuit", &QuitView::aniShootQuit), km::Field("animCtrl", &QuitView::animCtrl),
             km::Op("FadeIn_Complete", &QuitView::FadeIn_Complete),
             km::Op("FadeOut_Complete", &QuitView::FadeOut_Complete),
             km::Op("OnClickQuit", &QuitView::OnClickQuit),
             km::Op("CanelShootQuit", &QuitView::CanelShootQuit),
             km::Op("CanelGameQuit", &QuitView::CanelGameQuit), km::Op("Repaly", &QuitView::Repaly),
             km::Op("showQuit_View", &QuitView::showQuit_View));
