#include "battle/match/ShootMediator.h"

#include <algorithm>
#include <utility>

#include "battle/StaticObjectManager.h"
#include "battle/match/RoundTarget.h"
#include "battle/view/PracticeShootView.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/events/Messenger.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/core/Core.h"
#include "frame/mvc/Notifications.h"
#include "frame/startup/Global.h"
#include "menu/LevelSelecter.h"
#include "modes/CollectFruit.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/rooms/BattleRoomManager.h"
#include "services/AdWeaponInfo.h"
#include "services/ads/AdArrow.h"
#include "services/bridge/GMSExt.h"
#include "shooting/shooter/Shooter.h"
#include "targets/behaviours/DropDownTarget.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "ui/hud/TargetStateContrlUI.h"

namespace {

constexpr const char* kFruitTimeOver = "FRUIT_TIME_OVER";
constexpr const char* kGetCrown = "GET_CROWN";
constexpr const char* kMatchEnd = "MATCH_END";
constexpr float kTimeOverEndDelay = 1.0f;
constexpr float kFruitEndDelay = 2.0f;
constexpr float kOilDrumDelay = 3.0f;
constexpr float kDropDownDelay = 2.0f;
constexpr int kDungonBullets = 10;

using Rule = Global::Enum_ConstraintType;
using Obstacle = corvane::TargetController::ObstacleType;

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

int GoldScore(const corvane::ChallengeDataDefine* c) {
    return c && c->Condition.size() >= 3 ? c->Condition[2] : std::numeric_limits<int>::max();
}

TargetManager* Targets() {
    return TargetManager::Instance().get();
}

}  // namespace

ShootMediator::ShootMediator(std::string name, km::GameObject* viewObject)
    : km::Mediator(std::move(name), viewObject), viewObject_(viewObject) {
    if (viewObject) hud_ = viewObject->GetHandle();
    Qel::Data::PlayerProxy* proxy = Proxy();
    const Qel::Data::PlayerParameter param = proxy ? proxy->param() : Qel::Data::PlayerParameter{};
    corvane::TableData* tables = Tables();
    const corvane::ChallengeDataDefine* c =
        tables ? tables->GetChallengeDataByID(param.choosenFieldID) : nullptr;
    gameType = param.gameType;
    if (c) CurPlayer = PlayerInfo::CreateSimulate(param, *c, gameType);
    if (!CurPlayer)
        km::Log::Errorf("ShootMediator: level {} gives no battle player, no match starts",
                        param.choosenFieldID);

    BaseShootView* base = viewObject ? viewObject->GetComponentInChildren<BaseShootView>(true) : nullptr;
    if (!base) return;
    baseView = base->GetHandleAs<BaseShootView>();
    const km::Handle<BaseShootView> vh = baseView;
    base->RegPlugin(this, [vh] {
        if (BaseShootView* v = vh.Get())
            if (v->mMediator) v->mMediator->RoundFinish();
    });
    if (gameType != GameType::TargetPractice) {
        if (auto* p = dynamic_cast<PracticeShootView*>(base))
            practiceView = p->GetHandleAs<PracticeShootView>();
        return;
    }
    auto* v = dynamic_cast<ShootView*>(base);
    if (!v) return;
    view = v->GetHandleAs<ShootView>();
    v->OnElapsedTimeUpdate = [vh](float elapsed) {
        if (BaseShootView* b = vh.Get())
            if (b->mMediator) b->mMediator->OnElapsedTimeUpdate(elapsed);
    };
    if (c && c->ConstraintType == static_cast<int>(Rule::TimeFruit)) {
        km::Messenger::MarkAsPermanent(kFruitTimeOver);
        fruitListener_ =
            km::Subscription(km::Messenger::AddListener<>(kFruitTimeOver, [this] { OnFruitTimeOver(); }));
    }
}

ShootMediator::~ShootMediator() {
    fruitListener_.Cancel();
    CancelPendingEnds();
    if (BaseShootView* b = baseView.Get())
        if (b->mMediator == this) b->mMediator = nullptr;
}

std::vector<std::string> ShootMediator::ListNotificationInterests() const {
    return {Notify::kShootReady, Notify::kFree};
}

void ShootMediator::HandleNotification(const km::Notification& notification) {
    const std::string& name = notification.GetName();
    if (name == Notify::kShootReady) {
        if (CurPlayer) OnInit();
    } else if (name == Notify::kFree) {
        CancelPendingEnds();
        if (doQuitWork) doQuitWork();
    }
}

Qel::Data::PlayerProxy* ShootMediator::Proxy() const {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

Shooter* ShootMediator::ViewShooter() const {
    const BaseShootView* b =
        practiceView.Get() ? static_cast<const BaseShootView*>(practiceView.Get()) : baseView.Get();
    return b ? b->shooter.Get() : nullptr;
}

km::GameObject* ShootMediator::HudObject() const {
    return hud_.Get();
}

// ---- the load ----

void ShootMediator::OnInit() {
    corvane::TableData* tables = Tables();
    BaseShootView* base = baseView.Get();
    if (!tables || !base) return;
    const int32_t level = CurPlayer->choosenFieldID;
    challenge = tables->GetChallengeDataByID(level);
    const corvane::FieldDataDefine* fieldCfg = tables->GetFieldDataByID(level);
    const corvane::FieldShapeDataDefine* shapeCfg =
        fieldCfg ? tables->GetFieldShapeDataByID(fieldCfg->FieldShapeID) : nullptr;
    if (!challenge || !shapeCfg) {
        km::Log::Errorf("ShootMediator.OnInit: level {} lacks its challenge, field or field shape row",
                        level);
        return;
    }
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    base->StartLoad(
        [weak] {
            if (auto m = weak.lock()) m->OnSceneLoadFinished();
        },
        challenge, fieldCfg, shapeCfg);
    GMSExt::LogLevelStart(gameType == GameType::TargetPractice ? challenge->ID : level + 20000);
}

void ShootMediator::OnSceneLoadFinished() {
    CurPlayer->curRound = 0;
    MaxRound = 0;
    if (gameType == GameType::TargetPractice) {
        corvane::TableData* tables = Tables();
        const corvane::LevelDefine* level =
            tables && challenge ? tables->GetLevelByID(challenge->ID) : nullptr;
        if (level) MaxRound = std::max(0, RoundTarget::GetMaxRound(level->roundTargetIds));
    } else {
        MaxRound = BattleRoomManager::Instance().GetMaxRound();
    }
    CurPlayer->maxRoundIndex = MaxRound;
}

void ShootMediator::ResetMaxRound() {
    CurPlayer->curRound = 0;
    MaxRound = BattleRoomManager::Instance().GetMaxRound();
    CurPlayer->maxRoundIndex = MaxRound;
}

// ---- the round cycle ----

void ShootMediator::RoundFinish() {
    if (!CurPlayer) return;
    if (gameType == GameType::TargetPractice)
        OnRoundFinished();
    else
        OnRoundFinishedWithMachinegun();
}

void ShootMediator::OnRoundFinishedWithMachinegun() {
    if (BaseShootView* b = baseView.Get())
        if (Shooter* s = b->shooter.Get()) s->bulletFlying = false;
}

void ShootMediator::OnRoundFinished() {
    const bool dungon = DungonManager::Instance().IsDungon;
    if (dungon) DungonHitWeapon = false;
    isHitCrownTarget = false;
    const std::shared_ptr<ShootData> shot = CurPlayer->curShoot();
    const size_t n = shot && shot->listResults ? shot->listResults->size() : 0;
    if (n >= 2) ++CurPlayer->combo;
    OnHitTheTarget(shot.get());
    if (gameType == GameType::TargetPractice && shot) {
        TargetObject* obstacle = nullptr;
        TargetManager* mgr = Targets();
        ShootView* v = view.Get();
        for (size_t i = 0; i < n && mgr; ++i) {
            TargetObject* target =
                mgr->foundTarget(CurPlayer->curRound, (*shot->listResults)[i].hitCollider.Get());
            if (!target) continue;
            const corvane::TargetController* ctrl = target->targetCtrl.Get();
            if (ctrl && target->IsDead && !obstacle && ctrl->TcType != Obstacle::None) {
                obstacle = target;
                if (ctrl->TcType == Obstacle::OilDrum) delayTime = kOilDrumDelay;
                if (dungon && !isBelleDie && !DungonHitWeapon) DungonHitWeapon = true;
                isBelleDie = true;
            }
            if (target->isRealTarget && v)
                if (TargetStateContrlUI* ui = v->targetStateContrlUI.Get()) ui->OnTargetDie(target);
        }
        if (CurPlayer->ConstraintType != Rule::Time) RingScoring(obstacle);
    }
    if (gameType == GameType::TargetPractice)
        if (ShootView* v = view.Get()) v->ShowCurrent(CurPlayer, isBelleDie);
    NextRoundStart(true);
}

void ShootMediator::NextRoundStart(bool costBullet) {
    if (!CurPlayer) return;
    PlayerInfo& player = *CurPlayer;
    const Rule rule = player.ConstraintType;
    const bool practice = gameType == GameType::TargetPractice;
    ShootView* v = view.Get();
    TargetManager* mgr = Targets();

    bool goal = player.curScore >= GoldScore(challenge) && rule != Rule::Time;
    if (goal && CollectFruit::IsCollectFruitChallenge()) {
        goal = CollectFruit::IsAllComplete();
        if (goal) km::Messenger::Broadcast(kGetCrown);
    }
    bool end = goal;
    bool cleared = false;

    if (costBullet) {
        player.CostBullet();
        ++currRoundFiredBullets;
        OnBulletCost();
        if (v) v->ShowCurrBullets(CurPlayer);
    }
    if (rule == Rule::Count && practice && player.curArrow >= player.initedArrowCnt) {
        if (const std::shared_ptr<ShootData> shot = player.curShoot(); shot && shot->listResults && mgr) {
            for (const ShootResult& r : *shot->listResults) {
                TargetObject* t = mgr->foundTarget(player.curRound, r.hitCollider.Get());
                const corvane::TargetController* ctrl = t ? t->targetCtrl.Get() : nullptr;
                if (ctrl && ctrl->TcType == Obstacle::None && t->IsDead &&
                    dynamic_cast<DropDownTarget*>(t->aniPlayer.Get()))
                    delayTime = kDropDownDelay;
            }
        }
        end = true;
    }
    bool ruled = true;
    switch (rule) {
        case Rule::Time:
            cleared = mgr && mgr->checkRoundTarget(player.curRound);
            break;
        case Rule::Physic:
            cleared = mgr && mgr->CheckRoundEnemy(player.curRound);
            break;
        case Rule::Count:
            cleared = mgr && mgr->checkRoundTarget(player.curRound);
            if (cleared && practice) end = true;
            break;
        default:
            ruled = false;
            break;
    }
    if (ruled && practice && cleared && MaxRound >= 1) {
        end = player.curRound >= MaxRound;
        if (!end) {
            if (rule == Rule::Physic && mgr) mgr->KillPhysicPlayTargetByRound(player.curRound);
            ++player.curRound;
            if (v) {
                if (rule == Rule::Physic)
                    v->OnRoundChangeWithPhysic(player.curRound);
                else
                    v->OnRoundChanged(player.curRound);
            }
            currRoundFiredBullets = 0;
        }
        km::Log::Infof("Round:{}, MatchEnd:{} , maxRound:{}", player.curRound, end ? "True" : "False",
                       MaxRound);
    }
    if (costBullet)
        if (Shooter* s = ViewShooter()) s->bulletFlying = false;
    if (!end) {
        if (BaseShootView* b = baseView.Get()) b->NewRoundStart();
        return;
    }
    if (mgr) mgr->PauseRoundAnim(player.curRound);
    if (rule == Rule::TimeFruit)
        delayTime = kFruitEndDelay;
    else if (v)
        delayTime = v->RecoveryLeftBullets(CurPlayer, challenge);
    if (!practice) return;
    if (!cleared && player.curScore < GoldScore(challenge)) {
        Qel::Data::PlayerProxy* proxy = Proxy();
        if (!proxy || proxy->param().cellIndex == 0) {
            if (v)
                if (km::GameObject* cancel = v->goCancel()) cancel->SetActive(false);
            if (AdArrow* offer = AdArrow::ShowAdPanel(challenge, player.curScore, player.weaponType())) {
                const std::weak_ptr<ShootMediator> weak = weak_from_this();
                offer->OnWatchEnd = [weak] {
                    if (auto m = weak.lock()) m->OnPlayAD();
                };
                offer->OnQuit = [weak] {
                    if (auto m = weak.lock()) m->MatchEnd();
                };
            }
            return;
        }
        OnFail();
    }
    if (BaseShootView* b = baseView.Get())
        if (Shooter* s = b->shooter.Get()) s->isStopShoot = true;
    ScheduleEnd(delayTime);
}

void ShootMediator::MatchEndForBottle() {
    if (mIsBottleMatch || isMatchEnd || delayTime > 0.0f || !CurPlayer) return;
    const PlayerInfo& player = *CurPlayer;
    const Rule rule = player.ConstraintType;
    const bool practice = gameType == GameType::TargetPractice;
    bool goal = player.curScore >= GoldScore(challenge) && rule != Rule::Time;
    if (goal && CollectFruit::IsCollectFruitChallenge()) {
        goal = CollectFruit::IsAllComplete();
        if (goal) km::Messenger::Broadcast(kGetCrown);
    }
    bool end = goal;
    if (TargetManager* mgr = Targets(); mgr && rule != Rule::Time && mgr->checkRoundTarget(player.curRound))
        end = goal || practice;
    if (!end) return;
    ShootView* v = view.Get();
    if (rule == Rule::TimeFruit)
        delayTime = kFruitEndDelay;
    else if (v)
        delayTime = v->RecoveryLeftBullets(CurPlayer, challenge);
    if (!practice) return;
    if (BaseShootView* b = baseView.Get())
        if (Shooter* s = b->shooter.Get()) s->isStopShoot = true;
    ScheduleEnd(delayTime);
}

void ShootMediator::ScheduleEnd(float delay) {
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    corvane::Game::CancelCall(endCall_);
    endCall_ = corvane::Game::DelayedCall(
        [weak] {
            auto m = weak.lock();
            if (!m) return;
            m->MatchEnd();
            if (ShootView* v = m->view.Get()) v->OnLevelEnd(m->currRoundFiredBullets);
        },
        delay, HudObject());
}

void ShootMediator::OnBulletCost() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    if (!proxy || proxy->param().cellIndex == 0 || !CurPlayer->weapon()) return;
    corvane::Player& p = corvane::Player::instance();
    const int32_t id = CurPlayer->weapon()->id;
    p.SetDungonBullet(id, std::clamp(p.GetDungonBullet(id) + 1, 0, kDungonBullets));
    const WeaponType type = CurPlayer->weaponType();
    if (type == WeaponType::Riflt)
        p.AddDungonCostSniperBulletCount();
    else if (type == WeaponType::Shotgun)
        p.AddDungonCostShootgunBulletCount();
}

void ShootMediator::OnElapsedTimeUpdate(float elapsedTime) {
    if (!CurPlayer || CurPlayer->ConstraintType != Rule::Time) return;
    if (elapsedTime <= static_cast<float>(CurPlayer->initedSecord)) return;
    ShootView* v = view.Get();
    if (v) v->timerEnable = false;
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    timeOverEnd_.Kill();
    timeOverEnd_ = km::Tweens::DelayedCall(km::TweenTarget(HudObject()), kTimeOverEndDelay, [weak] {
        if (auto m = weak.lock()) m->MatchEnd();
    });
    if (v) v->OnLevelEnd(currRoundFiredBullets);
}

void ShootMediator::OnFruitTimeOver() {
    if (ShootView* v = view.Get()) v->OnLevelEnd(currRoundFiredBullets);
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    timeOverEnd_.Kill();
    timeOverEnd_ = km::Tweens::DelayedCall(km::TweenTarget(HudObject()), kTimeOverEndDelay, [weak] {
        if (auto m = weak.lock()) m->MatchEnd();
    });
}

void ShootMediator::OnTargetAutoDestory() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    if (proxy && proxy->shootParam().phase != ShootPhase::None) {
        km::Log::Errorf("OnTargetAutoDestory: shoot has completed.");
        return;
    }
    // After the match has ended (or its end is scheduled) the round decision must not run again.
    if (isMatchEnd || HasPendingEnd()) return;
    Shooter* s = ViewShooter();
    if (!s || s->bulletFlying || !CurPlayer) return;
    TargetManager* mgr = Targets();
    if (mgr && mgr->checkRoundTarget(CurPlayer->curRound)) NextRoundStart(false);
}

void ShootMediator::NextRoundStartCallBack(float uiDelay, TargetObject* ot) {
    if (uiDelay <= 0.0f) return;
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    if (!ot) {
        corvane::Game::DelayedCall(
            [weak] {
                if (auto m = weak.lock()) m->NextRoundStart(true);
            },
            uiDelay);
        return;
    }
    const corvane::TargetController* ctrl = ot->targetCtrl.Get();
    const float delay = std::max(uiDelay, ctrl ? ctrl->DelayMatchedTime : 0.0f);
    corvane::Game::DelayedCall(
        [weak] {
            if (auto m = weak.lock()) m->HitObstcleGameOver();
        },
        delay);
}

// ---- the match end ----

void ShootMediator::MatchEnd() {
    if (isMatchEnd) return;
    isMatchEnd = true;
    km::Messenger::Broadcast(kMatchEnd);
    AdWeaponInfo::ClearTempWeapon();
}

bool ShootMediator::HasPendingEnd() const {
    return km::Routines::IsRunning(endCall_) || timeOverEnd_.IsAlive();
}

void ShootMediator::CancelPendingEnds() {
    corvane::Game::CancelCall(endCall_);
    endCall_ = {};
    timeOverEnd_.Kill();
    timeOverEnd_ = {};
}

// ---- leaving the match ----

namespace {

void StartQuit(std::weak_ptr<ShootMediator> self, std::function<void(const std::string&)> dojob) {
    if (MonoAsyncTask* queue = MonoAsyncTask::Instance())
        queue->addCoroutine(ShootMediator::QuitCoroutine(std::move(self), std::move(dojob)));
}

}  // namespace

void ShootMediator::OnGameOver() {
    km::Tweens::KillAll();
    StartQuit(weak_from_this(), nullptr);
}

void ShootMediator::OnFailToQuit() {
    km::Tweens::KillAll();
    StartQuit(weak_from_this(), [](const std::string&) { Global::preScene = "Splash"; });
}

void ShootMediator::OnReplay(std::function<void(const std::string&)> dojob) {
    CancelPendingEnds();
    StartQuit(weak_from_this(), std::move(dojob));
}

Fiber ShootMediator::QuitCoroutine(std::weak_ptr<ShootMediator> mediator,
                                   std::function<void(const std::string&)> dojob) {
    constexpr int kLoggedTry = 10;
    for (int tries = 1;; ++tries) {
        std::shared_ptr<ShootMediator> self = mediator.lock();
        if (!self) co_return;
        if (self->doQuitWork && self->doQuitWork()) break;
        if (tries == kLoggedTry)
            km::Log::Errorf("leaving the match: the view's quit clean-up has not answered in {} tries",
                            tries);
        self.reset();
        co_yield 1.0f;
    }
    StaticObjectManager::safeReuse();
    if (dojob) dojob("");
    if (LevelSelecter* overlay = LevelSelecter::Instance()) overlay->ShowWinOrLoss();
}
