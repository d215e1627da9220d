// PracticeShootView: creation, loading, registration and the small operations. The fire cycle,
// reloads, hit points, rooms and the pause are in battle/practice/PracticeCombat.cpp.
#include "battle/view/PracticeShootView.h"

#include <algorithm>
#include <cctype>

#include "battle/StaticObjectManager.h"
#include "battle/match/ShootMediator.h"
#include "battle/practice/AwardRoomManager.h"
#include "battle/practice/PausePanelManager.h"
#include "battle/practice/PlayerHpBarCtrl.h"
#include "battle/view/ViewLoadSteps.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/EngineComponents.h"
#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/input/InputManager.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/ObjectPool.h"
#include "frame/util/OrvexUtils.h"
#include "modes/rooms/BattleRoomManager.h"
#include "services/ads/ContrastTest.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/crosshair/CrosshairsMonitor.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/shooter/Shooter.h"
#include "targets/fields/FieldManager.h"
#include "targets/manager/TargetManager.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIManager.h"

using Qel::Util::DragProcessor;

namespace {

constexpr const char* kHitPlayer = "HIT_PLAYER";
constexpr const char* kCheckFireAnim = "CHECK_FIRE_ANIM";
constexpr const char* kCheckMatchend = "CHECK_MATCHEND";
constexpr const char* kAddPlayerBuff = "ADD_PLAYER_BUFF";
constexpr const char* kEndAwardRoom = "End_AwardRoom";

}  // namespace

// The player is read from the mediator on every call, so a player replaced there is picked up at
// once; without a mediator the result is null.
std::shared_ptr<PlayerInfo> PracticeShootView::Player() const {
    return mMediator ? mMediator->CurPlayer : nullptr;
}

ArmController* PracticeShootView::Arm() const {
    Shooter* s = shooter.Get();
    return s ? s->armCtrl.Get() : nullptr;
}

// A missing player counts as not alive, so callers need no separate null test.
bool PracticeShootView::Alive() const {
    const auto p = Player();
    return p && p->curHp > 0;
}

// With initedArrowCnt 30 and curArrow 12 this gives 18, and with curArrow 31 it gives 0 rather
// than -1. A missing player or an initial count of 0 or less means unlimited, so callers must test
// for kUnlimited before treating the result as a count.
int PracticeShootView::ArrowsLeft() const {
    const auto p = Player();
    if (!p || p->initedArrowCnt <= 0) return PlayerInfo::kUnlimited;
    return std::max(0, p->initedArrowCnt - p->curArrow);
}

void PracticeShootView::PlaySoundLater(const km::AudioClipRef& clip, float delay) {
    if (!clip) return;
    // The clip reference is captured by value because the caller's reference may be gone when the
    // delay ends.
    corvane::Game::DelayedCall(
        [clip] {
            Qel::Sound::SoundManager::Instance().PlayClip(clip, false, Qel::Sound::MuteType::SoundEff);
        },
        delay, this);
}

// ---- creation and destruction ----

void PracticeShootView::Awake() {
    if (km::GameObject* bg = levelBg.Get()) bg->SetActive(false);
    if (km::Button* b = btn_changeMagazine.Get()) b->GetGameObject()->SetName("btnChange");
}

void PracticeShootView::Start() {
    // The callbacks capture this handle instead of `this`, so a message that arrives once the view
    // is gone is ignored. The subscriptions must stay in listeners_, which OnDestroy clears to end
    // them.
    const km::Handle<PracticeShootView> self = GetHandleAs<PracticeShootView>();
    listeners_.emplace_back(
        km::Messenger::AddListener<int, bool>(kHitPlayer, [self](int damage, bool zombie) {
            if (PracticeShootView* v = self.Get()) v->OnPlayerBeAttack(damage, zombie);
        }));
    listeners_.emplace_back(km::Messenger::AddListener<>(kCheckFireAnim, [self] {
        if (PracticeShootView* v = self.Get()) v->OnCheckFireAnimUpdate();
    }));
    listeners_.emplace_back(km::Messenger::AddListener<>(kCheckMatchend, [self] {
        if (PracticeShootView* v = self.Get()) v->OnCheckMatchend();
    }));
    listeners_.emplace_back(km::Messenger::AddListener<int32_t>(kAddPlayerBuff, [self](int32_t item) {
        if (PracticeShootView* v = self.Get()) v->OnAddPlayerBuff(item);
    }));
    listeners_.emplace_back(km::Messenger::AddListener<>(kEndAwardRoom, [self] {
        if (PracticeShootView* v = self.Get()) v->AwardRoomMatchend();
    }));
}

void PracticeShootView::OnDestroy() {
    listeners_.clear();
    pauseCall_.Kill();
    resumeCall_.Kill();
    maskFade_.Kill();
    // The pool and the two muzzle-effect dictionaries are shared rather than owned by the view, so
    // they are emptied here to keep this match's entries from reaching the next one.
    ObjectPool::GetInstance()->OnClear();
    StaticObjectManager::muzzleEffectDic().clear();
    StaticObjectManager::muzzleBulletEffectDic().clear();
}

// ---- loading ----

void PracticeShootView::StartLoad(std::function<void()> finished,
                                  const corvane::ChallengeDataDefine* challengeCfg,
                                  const corvane::FieldDataDefine* fieldCfg,
                                  const corvane::FieldShapeDataDefine* fieldShapeCfg) {
    // The order matters: LoadScene uses the managers, the target group and sceneDone, so all of
    // them are set before it is called. RegPlugin must have run earlier, because the mediator is
    // passed to the target manager here and the camera callback is read in LoadScene.
    proChallengData = challengeCfg;
    fieldMgr = std::make_shared<FieldManager>();
    targetMgr = TargetManager::Instance(mMediator);
    sceneDone = std::move(finished);
    transTarget = km::GameObject::Create("TargetGroup")->GetHandle();
    std::string name = fieldShapeCfg ? fieldShapeCfg->ResourceName : std::string();
    // A resource name "Room01" becomes "room01" and loads as "BG/room01". The unsigned char
    // parameter keeps tolower defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    LoadScene("BG/" + name, fieldCfg, fieldShapeCfg);
    loadUI(challengeCfg);
    PrventMultipleCall::reset();
}

void PracticeShootView::loadUI(const corvane::ChallengeDataDefine*) {
    ShowCurBullets();
    ShowCurHp();
}

void PracticeShootView::LoadScene(const std::string& abSceneFileName,
                                  const corvane::FieldDataDefine* fieldCfg,
                                  const corvane::FieldShapeDataDefine* fieldShapeCfg) {
    const std::string sceneName = OrvexUtils::findAssetName(abSceneFileName, '@').value_or(std::string());
    km::GameObject* rig = mTransShooter.Get();
    // Without a rig or a Shooter on it the handle is emptied and the load still goes on; the later
    // steps each test the shooter before using it.
    Shooter* s = rig ? rig->GetComponent<Shooter>() : nullptr;
    shooter = s ? s->GetHandleAs<Shooter>() : km::Handle<Shooter>();
    if (s) {
        if (CrosshairsMonitor* c = crosshair.Get()) s->crossHairMonitor = c->GetHandleAs<CrosshairsMonitor>();
        s->SetPos(sceneName, fieldCfg);
        // The camera gets a copy of the callback stored by RegPlugin, so replacing
        // trackCameraEvent after this point does not reach it.
        if (LocalMoveCamera* cam = s->camTrack.Get()) cam->CameraTrackFinished = trackCameraEvent;
    }
    ShootViewSteps::LoadFieldAndTargets(*this, fieldCfg, fieldShapeCfg, GameType::ActualCombat);
    ShootViewSteps::QueueSetPlayer(*this, GameType::ActualCombat);
    const km::Handle<PracticeShootView> self = GetHandleAs<PracticeShootView>();
    // Runs after the field and target step, as the mediator's round set-up needs both in place.
    // The player is read only after it, so the round shown below is the one in force once that
    // set-up is done.
    if (sceneDone) sceneDone();
    UIManager::upgradeAdEnable = true;
    RegisterUI();
    LockInput();
    if (playerWalkSound)
        Qel::Sound::SoundManager::Instance().PlayClip(playerWalkSound, true, Qel::Sound::MuteType::SoundEff);
    const auto player = Player();
    if (targetMgr && player) targetMgr->showRoundTarget(player->curRound);
    // With false, TransitionFx calls the callback before it returns, so RaiseArm has already
    // started its timer when LoadScene ends.
    TransitionFx(false, [self] {
        if (PracticeShootView* v = self.Get()) v->RaiseArm();
    });
}

// Closes two separate gates, the global drag input and the shooter's own isStopShoot. RaiseArm's
// delayed call opens both again, so a new caller has to follow this with RaiseArm or the player
// cannot shoot.
void PracticeShootView::LockInput() {
    DragProcessor::SetActivated(false);
    if (Shooter* s = shooter.Get()) s->isStopShoot = true;
    if (ArmController* arm = Arm())
        if (BaseArmView* view = arm->armView.Get()) view->LayDownIdle();
}

void PracticeShootView::RaiseArm() {
    // The sound is stopped by clip name on the same effect channel it was started on, so the two
    // calls must keep matching.
    if (playerWalkSound)
        Qel::Sound::SoundManager::Instance().StopClip(playerWalkSound->Name(),
                                                      Qel::Sound::MuteType::SoundEff);
    if (ArmController* arm = Arm())
        if (BaseArmView* view = arm->armView.Get()) {
            // Either touch-button flag is enough to choose LayUp; LayUpIdle is used when both are
            // off.
            if (ContrastTest::touchBtnShoot || ContrastTest::hengTouchBtnShoot)
                view->LayUp();
            else
                view->LayUpIdle();
        }
    const km::Handle<Shooter> sh = shooter;
    // The crosshair check and the standing pose are set before the input opens, so the first drag
    // meets a ready shooter. Drag input is switched on even if the shooter has gone, since it is a
    // global switch that LockInput turned off.
    corvane::Game::DelayedCall(
        [sh] {
            Shooter* s = sh.Get();
            if (s) {
                s->checkCrossHair = true;
                s->PlayBowAnimation(Bow_Anim::stand);
            }
            DragProcessor::SetActivated(true);
            if (s) s->isStopShoot = false;
        },
        kReadyDelay, this);
}

void PracticeShootView::RegisterUI() {
    const km::Handle<PracticeShootView> self = GetHandleAs<PracticeShootView>();
    if (mMediator)
        mMediator->doQuitWork = [self] {
            // A view that is gone answers true, the same result ForceQuitWork gives, so the
            // mediator gets one answer either way.
            PracticeShootView* v = self.Get();
            return v ? v->ForceQuitWork() : true;
        };
    if (Shooter* s = shooter.Get())
        s->OnAimStatusChanged = [self](Aiming_Status status) {
            if (PracticeShootView* v = self.Get()) v->OnShooterAimStatusChanged(status);
        };
}

// Detaches the aim callback that RegisterUI installed, so later aim changes no longer reach this
// view, and clears pending input, sounds and arrows. Each part is skipped when its object is
// missing, and the result is true in every case.
bool PracticeShootView::ForceQuitWork() {
    if (Shooter* s = shooter.Get()) {
        if (Qel::Util::InputManager* in = s->input.Get()) in->Clear();
        s->OnAimStatusChanged = nullptr;
    }
    Qel::Sound::SoundManager::Instance().StopAll();
    if (const auto arrows = ArrowManager::current()) arrows->ClearAll();
    return true;
}

// ---- base slots ----

void PracticeShootView::RoundStart() {
    // Shows the targets of the current round without advancing it; curRound has to be set
    // beforehand.
    const auto player = Player();
    if (targetMgr && player) targetMgr->showRoundTarget(player->curRound);
}

void PracticeShootView::OnShooterAimStatusChanged(Aiming_Status status) {
    Shooter* s = shooter.Get();
    if (status == Aiming_Status::Aim_Start) {
        if (ArmController* arm = Arm()) arm->OnAim();
        if (s && s->OnShotgunAim) s->OnShotgunAim();
    }
    // The flag is cleared before RoundStart, so one request starts one round however many aim ends
    // follow. While MaxRound is 0 the flag stays set and waits for a later aim end.
    if (mMediator && mMediator->MaxRound > 0 && status == Aiming_Status::Aim_End && readyForRoundStart) {
        readyForRoundStart = false;
        RoundStart();
    }
}

int PracticeShootView::GetMaxRound(int) {
    // The challenge id is ignored, because in this mode the limit comes from the current room.
    return BattleRoomManager::Instance().GetMaxRound();
}

// ---- small operations ----

void PracticeShootView::TransitionFx(bool isBlack, std::function<void()> doJob) {
    // A fade still running would go on writing the mask's colour over the new one. This handle
    // covers the colour tween alone; the delayed job below is not tied to it.
    maskFade_.Kill();
    km::Image* m = mask.Get();
    if (!isBlack) {
        if (doJob) doJob();
        if (m) m->raycastTarget = false;
        return;
    }
    if (m) {
        m->raycastTarget = true;
        // Starting from fully transparent gives each black transition the whole fade, whatever
        // colour the last one left.
        m->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.0f);
        maskFade_ = km::UiTweens::Color(m, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f), kBlackFadeSeconds);
    }
    // The job is scheduled outside the mask test, so without a mask it still runs after the same
    // one second.
    km::Tweens::DelayedCall(GetGameObject(), kBlackFadeSeconds, [doJob = std::move(doJob)] {
        if (doJob) doJob();
    });
}

void PracticeShootView::OnHeadShot() {
    if (HeadShotCtrl* banner = headShotCtrl.Get()) banner->OnHeadShot(Player());
}

// Redraws both counters from the current player state; it resets nothing itself.
void PracticeShootView::Init() {
    ShowCurBullets();
    ShowCurHp();
}

void PracticeShootView::ResetPlayerRound() {
    if (mMediator) mMediator->ResetMaxRound();
}

// Does nothing to the monsters directly: it just asks the shooter for a new arrow.
void PracticeShootView::MonsterAutoActive() {
    if (Shooter* s = shooter.Get()) s->getNewArrow();
}

// The registered fields are the HUD references, the sounds and mChangeRoundTime. Run-time state
// such as isPause and the fire timers is left out and starts from the defaults in the header.
KM_COMPONENT(PracticeShootView, "PracticeShootView", km::Field("crosshair", &PracticeShootView::crosshair),
             km::Field("remainBullets", &PracticeShootView::remainBullets),
             km::Field("awardManager", &PracticeShootView::awardManager),
             km::Field("attackedAni", &PracticeShootView::attackedAni),
             km::Field("btn_Pause", &PracticeShootView::btn_Pause),
             km::Field("btn_changeMagazine", &PracticeShootView::btn_changeMagazine),
             km::Field("mask", &PracticeShootView::mask),
             km::Field("magazineClipImg", &PracticeShootView::magazineClipImg),
             km::Field("clipAnimation", &PracticeShootView::clipAnimation),
             km::Field("pausePanelMgr", &PracticeShootView::pausePanelMgr),
             km::Field("levelBg", &PracticeShootView::levelBg),
             km::Field("playHp", &PracticeShootView::playHp),
             km::Field("headShotCtrl", &PracticeShootView::headShotCtrl),
             km::Field("pawPrint", &PracticeShootView::pawPrint),
             km::Field("playerHitSound", &PracticeShootView::playerHitSound),
             km::Field("playerDeadSound", &PracticeShootView::playerDeadSound),
             km::Field("playerWinSound", &PracticeShootView::playerWinSound),
             km::Field("playerWalkSound", &PracticeShootView::playerWalkSound),
             km::Field("mChangeRoundTime", &PracticeShootView::mChangeRoundTime),
             km::Op("OnClickPause", &PracticeShootView::OnClickPause),
             km::Op("OnChangeMagazine", &PracticeShootView::OnChangeMagazine));
