/*
 * Drives one battle from the shoot-ready notification until the scene is left. The constructor
 * connects the view, OnInit loads the level, and the load's end fixes the last round index. After
 * a shot, RoundFinish scores it and NextRoundStart chooses between another round and the end.
 * MatchEnd runs once, grades the score, stores the record in the PlayerProxy and opens the
 * settlement, whose callbacks lead to QuitCoroutine. CurPlayer and challenge carry the state
 * through all steps. Delayed steps hold weak pointers, so the mediator has to be owned by a
 * shared_ptr.
 */
#include "battle/match/ShootMediator.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "battle/StaticObjectManager.h"
#include "battle/match/CurrencyDict.h"
#include "battle/match/RoundTarget.h"
#include "battle/match/ShootResultSound.h"
#include "battle/settle/UIShootResult.h"
#include "battle/view/PracticeShootView.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/Tweens.h"
#include "frame/async/CorvaneGame.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/core/Core.h"
#include "frame/core/SceneName.h"
#include "frame/mvc/Notifications.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/startup/Global.h"
#include "frame/util/FrameUtils.h"
#include "menu/LevelSelecter.h"
#include "menu/PhysicalContrl.h"
#include "modes/CollectFruit.h"
#include "modes/dungeon/DungonManager.h"
#include "modes/rooms/BattleRoomManager.h"
#include "rewards/RewardInfoContrl.h"
#include "services/ads/AdArrow.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "services/ads/ContrastTest.h"
#include "services/ads/weaponoffer/AdWeaponInfo.h"
#include "services/bridge/GMSExt.h"
#include "shooting/shooter/Shooter.h"
#include "targets/behaviours/drop/DropDownTarget.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "ui/UIGuidePanel.h"
#include "ui/UIManager.h"
#include "ui/hud/FightFloatingWordContrl.h"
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

// Without a challenge row this is INT_MAX, so a missing row does not count as a reached goal.
int GoldScore(const corvane::ChallengeDataDefine* c) {
    return ShootMediator::ReadThresholds(c).gold;
}

// Levels whose short threshold list has been logged in this process.
std::set<int32_t>& LoggedShortLevels() {
    static km::Resettable<std::set<int32_t>> logged("ShootMediator.shortThresholds", km::ResetLayer::Game);
    return *logged;
}

// May be null, and callers test it before use.
TargetManager* Targets() {
    return TargetManager::Instance().get();
}

}  // namespace

// Builds the battle player from the chosen level and connects the view's callbacks. Without a
// challenge row CurPlayer stays empty, and the shoot-ready notification then starts nothing.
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
    // The callbacks keep a handle to the view and look up its mMediator when they run. Once the
    // view is gone, or the destructor has cleared mMediator, they do nothing.
    const km::Handle<BaseShootView> vh = baseView;
    base->RegPlugin(this, [vh] {
        if (BaseShootView* v = vh.Get())
            if (v->mMediator) v->mMediator->RoundFinish();
    });
    // Outside target practice `view` stays empty. The many `view` tests further down therefore
    // also skip the target-practice display in the other modes.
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
        // This listener captures a plain `this`, since weak_from_this yields nothing usable inside
        // a constructor. The destructor has to cancel the subscription for that reason.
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
        // OnInit uses CurPlayer without testing it, so this check is its precondition.
        if (CurPlayer) OnInit();
    } else if (name == Notify::kFree) {
        // Scheduled ends are dropped before the clean-up runs, so a late MatchEnd cannot hit a
        // view that is being taken down. The clean-up's answer is not used here, while
        // QuitCoroutine retries until it is true.
        CancelPendingEnds();
        if (doQuitWork) doQuitWork();
    }
}

Qel::Data::PlayerProxy* ShootMediator::Proxy() const {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// Prefers the practice view's shooter and falls back to the base view. Null when neither view or
// no shooter exists.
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
    // Kept for the whole match: thresholds, the end delay and the stored record all read this row
    // later.
    challenge = tables->GetChallengeDataByID(level);
    const corvane::FieldDataDefine* fieldCfg = tables->GetFieldDataByID(level);
    const corvane::FieldShapeDataDefine* shapeCfg =
        fieldCfg ? tables->GetFieldShapeDataByID(fieldCfg->FieldShapeID) : nullptr;
    // The load needs all three rows. If one is missing it is not started, and the round setup that
    // follows a load does not run either.
    if (!challenge || !shapeCfg) {
        km::Log::Errorf("ShootMediator.OnInit: level {} lacks its challenge, field or field shape row",
                        level);
        return;
    }
    // The load ends at some later time, and the weak pointer turns its callback into a no-op if
    // the mediator has gone by then.
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    base->StartLoad(
        [weak] {
            if (auto m = weak.lock()) m->OnSceneLoadFinished();
        },
        challenge, fieldCfg, shapeCfg);
    // Levels outside target practice are logged with 20000 added, so level 5 becomes 20005.
    // EndOutsidePractice uses the same offset, which keeps start and end entries matched.
    GMSExt::LogLevelStart(gameType == GameType::TargetPractice ? challenge->ID : level + 20000);
}

// MaxRound is the index of the last round, not a count: "101|102|103" gives 2. Target practice
// takes it from the level's round text and stays at 0 without a level row; other modes ask the
// room manager.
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

// Starts the round count again with the room manager's current value. CurPlayer's copy must be
// updated along with MaxRound.
void ShootMediator::ResetMaxRound() {
    CurPlayer->curRound = 0;
    MaxRound = BattleRoomManager::Instance().GetMaxRound();
    CurPlayer->maxRoundIndex = MaxRound;
}

// ---- the round cycle ----

void ShootMediator::RoundFinish() {
    if (!CurPlayer) return;
    // Only target practice scores a finished shot. The other modes merely clear bulletFlying, so
    // they neither spend a bullet nor change the round here.
    if (gameType == GameType::TargetPractice)
        OnRoundFinished();
    else
        OnRoundFinishedWithMachinegun();
}

void ShootMediator::OnRoundFinishedWithMachinegun() {
    if (BaseShootView* b = baseView.Get())
        if (Shooter* s = b->shooter.Get()) s->bulletFlying = false;
}

// Evaluates one shot in a fixed order: reset the per-shot flags, show hit effects, look for a
// killed obstacle, score, refresh the display, then decide about the next round. Scoring depends
// on flags the earlier steps set.
void ShootMediator::OnRoundFinished() {
    const bool dungon = DungonManager::Instance().IsDungon;
    if (dungon) DungonHitWeapon = false;
    // Set again by OnHitTheTarget and read by ShowRingNum, so it must be reset before the first
    // and describes this shot only.
    isHitCrownTarget = false;
    const std::shared_ptr<ShootData> shot = CurPlayer->curShoot();
    const size_t n = shot && shot->listResults ? shot->listResults->size() : 0;
    // Counts shots with two or more hits. The older match end compares this count with the level's
    // crownPower.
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
            // Only the first dead target with an obstacle type is remembered, and RingScoring
            // passes it on to ShowMiss.
            if (ctrl && target->IsDead && !obstacle && ctrl->TcType != Obstacle::None) {
                obstacle = target;
                // A delayTime above 0 also makes MatchEndForBottle return early, so the bottle
                // check does not compete with this shot's delay.
                if (ctrl->TcType == Obstacle::OilDrum) delayTime = kOilDrumDelay;
                // Tested before isBelleDie is set on the next line. isBelleDie is not reset
                // between shots, so the dungeon penalty falls on the first obstacle kill of the
                // match and not on later ones.
                if (dungon && !isBelleDie && !DungonHitWeapon) DungonHitWeapon = true;
                isBelleDie = true;
            }
            if (target->isRealTarget && v)
                if (TargetStateContrlUI* ui = v->targetStateContrlUI.Get()) ui->OnTargetDie(target);
        }
        // Time levels earn currencies in OnHitTheTarget instead of ring points, so curScore is
        // left alone there.
        if (CurPlayer->ConstraintType != Rule::Time) RingScoring(obstacle);
        km::Trace::Emit("battle", "score", fmt::format("{} {} {}", shot->round, n, CurPlayer->curScore));
    }
    if (gameType == GameType::TargetPractice)
        if (ShootView* v = view.Get()) v->ShowCurrent(CurPlayer, isBelleDie);
    NextRoundStart(true);
}

// Decides what follows a shot or a target that vanished by itself. It books the bullet, checks
// goal, ammunition and cleared round, then either starts the next round or prepares the end. With
// costBullet false, no shot is charged and bulletFlying is not changed.
void ShootMediator::NextRoundStart(bool costBullet) {
    if (!CurPlayer) return;
    PlayerInfo& player = *CurPlayer;
    const Rule rule = player.ConstraintType;
    const bool practice = gameType == GameType::TargetPractice;
    ShootView* v = view.Get();
    TargetManager* mgr = Targets();

    // In Time levels the score is no goal. In the others, reaching the gold threshold is enough,
    // except that fruit levels also need every fruit collected.
    bool goal = player.curScore >= GoldScore(challenge) && rule != Rule::Time;
    if (goal && CollectFruit::IsCollectFruitChallenge()) {
        goal = CollectFruit::IsAllComplete();
        if (goal) km::Messenger::Broadcast(kGetCrown);
    }
    bool end = goal;
    bool cleared = false;

    if (costBullet) {
        // Booked before the ammunition check below, so that check already includes the shot just
        // fired.
        player.CostBullet();
        ++currRoundFiredBullets;
        OnBulletCost();
        if (v) v->ShowCurrBullets(CurPlayer);
    }
    // In Count levels the match ends once the arrows are used up, for example at curArrow 10 of
    // initedArrowCnt 10, whether or not targets remain.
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
    // Stays true for the three rules that know a cleared round. Others, TimeFruit among them, skip
    // the round change below.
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
            // Final only in single-round levels. With MaxRound of 1 or more, the block below
            // decides again.
            if (cleared && practice) end = true;
            break;
        default:
            ruled = false;
            break;
    }
    if (ruled && practice && cleared && MaxRound >= 1) {
        // Replaces whatever was decided above, including an end through score or the last bullet.
        // With MaxRound 2, clearing round 0 moves to round 1, clearing round 1 moves to round 2,
        // and clearing round 2 ends the match.
        end = player.curRound >= MaxRound;
        if (!end) {
            // Needs the number of the round just cleared, so it comes before the increment.
            if (rule == Rule::Physic && mgr) mgr->KillPhysicPlayTargetByRound(player.curRound);
            ++player.curRound;
            if (v) {
                if (rule == Rule::Physic)
                    v->OnRoundChangeWithPhysic(player.curRound);
                else
                    v->OnRoundChanged(player.curRound);
            }
            // The counter covers one round. OnLevelEnd therefore receives the shots of the last
            // round, not of the whole match.
            currRoundFiredBullets = 0;
        }
        km::Log::Infof("Round:{}, MatchEnd:{} , maxRound:{}", player.curRound, end ? "True" : "False",
                       MaxRound);
    }
    // Cleared only after the round decision. OnTargetAutoDestory stands back while bulletFlying is
    // set, so a target vanishing during the shot does not trigger a second decision.
    if (costBullet)
        if (Shooter* s = ViewShooter()) s->bulletFlying = false;
    if (!end) {
        if (BaseShootView* b = baseView.Get()) b->NewRoundStart();
        return;
    }
    if (mgr) mgr->PauseRoundAnim(player.curRound);
    // Fruit levels wait a fixed 2 seconds before the end. Otherwise the view's RecoveryLeftBullets
    // supplies the delay.
    if (rule == Rule::TimeFruit)
        delayTime = kFruitEndDelay;
    else if (v)
        delayTime = v->RecoveryLeftBullets(CurPlayer, challenge);
    // Other modes stop here: this method schedules no end for them.
    if (!practice) return;
    // Reached with the round not cleared and the score below gold. With cellIndex 0, or no proxy,
    // the player gets an offer and the match stays open; otherwise the failure is charged and the
    // end is scheduled below.
    if (!cleared && player.curScore < GoldScore(challenge)) {
        Qel::Data::PlayerProxy* proxy = Proxy();
        if (!proxy || proxy->param().cellIndex == 0) {
            if (v)
                if (km::GameObject* cancel = v->goCancel()) cancel->SetActive(false);
            if (AdArrow* offer = AdArrow::ShowAdPanel(challenge, player.curScore, player.weaponType())) {
                // The panel's callbacks carry the match on. Watching leads to the bullet reward,
                // quitting leads to MatchEnd, and both find nothing to do if the mediator has
                // gone.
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
    // Blocks further shots during the delay before MatchEnd.
    if (BaseShootView* b = baseView.Get())
        if (Shooter* s = b->shooter.Get()) s->isStopShoot = true;
    ScheduleEnd(delayTime);
}

// A reduced form of NextRoundStart for checks outside a shot: it spends no bullet and changes no
// round. It returns if the match has ended or a shot has already set a delayTime.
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
    // A cleared round ends target practice, while in other modes the goal alone decides. Time
    // levels are left out because their clock ends them.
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

// Keeps at most one end scheduled by cancelling the previous call first. MatchEnd runs before the
// view's OnLevelEnd, and the locked pointer keeps the mediator alive through both.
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

void ShootMediator::MatchEndForBottleLater(float delay) {
    // Several bottle checks may be waiting at once, so their handles sit in a list. Finished ones
    // are removed here to keep it from growing through the match.
    std::erase_if(bottleChecks_, [](const km::RoutineHandle& h) { return !km::Routines::IsRunning(h); });
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    bottleChecks_.push_back(corvane::Game::DelayedCall(
        [weak] {
            if (auto m = weak.lock()) m->MatchEndForBottle();
        },
        delay, HudObject()));
}

// Relies on the caller having checked CurPlayer. Only battles with a cellIndex other than 0 keep
// this bullet count.
void ShootMediator::OnBulletCost() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    if (!proxy || proxy->param().cellIndex == 0 || !CurPlayer->weapon()) return;
    corvane::Player& p = corvane::Player::instance();
    const int32_t id = CurPlayer->weapon()->id;
    // The used-bullet count per weapon stops at kDungonBullets: a stored 9 becomes 10, and 10
    // stays 10.
    p.SetDungonBullet(id, std::clamp(p.GetDungonBullet(id) + 1, 0, kDungonBullets));
    const WeaponType type = CurPlayer->weaponType();
    if (type == WeaponType::Riflt)
        p.AddDungonCostSniperBulletCount();
    else if (type == WeaponType::Shotgun)
        p.AddDungonCostShootgunBulletCount();
}

void ShootMediator::OnElapsedTimeUpdate(float elapsedTime) {
    if (!CurPlayer || CurPlayer->ConstraintType != Rule::Time) return;
    // The limit itself still counts as playing time: with initedSecord 60 the match goes on at
    // 60.0 and ends at the first update above it. OnReceiveTime moves the limit by raising
    // initedSecord.
    if (elapsedTime <= static_cast<float>(CurPlayer->initedSecord)) return;
    ShootView* v = view.Get();
    // Switched off so later updates do not reach this point again while the end is pending.
    if (v) v->timerEnable = false;
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    // A previous timer is killed first, leaving one pending end. Here the view hears OnLevelEnd at
    // once and MatchEnd follows a second later, the reverse of ScheduleEnd's order.
    timeOverEnd_.Kill();
    timeOverEnd_ = km::Tweens::DelayedCall(km::TweenTarget(HudObject()), kTimeOverEndDelay, [weak] {
        if (auto m = weak.lock()) m->MatchEnd();
    });
    if (v) v->OnLevelEnd(currRoundFiredBullets);
}

// The fruit counterpart of the time limit, called through the messenger and sharing timeOverEnd_
// with it.
void ShootMediator::OnFruitTimeOver() {
    if (ShootView* v = view.Get()) v->OnLevelEnd(currRoundFiredBullets);
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    timeOverEnd_.Kill();
    timeOverEnd_ = km::Tweens::DelayedCall(km::TweenTarget(HudObject()), kTimeOverEndDelay, [weak] {
        if (auto m = weak.lock()) m->MatchEnd();
    });
}

// Handles a target that disappears without a hit. A round emptied this way must move on even
// though no shot reports it.
void ShootMediator::OnTargetAutoDestory() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    // A stored phase other than None means a result is already in the proxy, so the round is no
    // longer judged.
    if (proxy && proxy->shootParam().phase != ShootPhase::None) {
        km::Log::Errorf("OnTargetAutoDestory: shoot has completed.");
        return;
    }
    // After the match has ended (or its end is scheduled) the round decision must not run again.
    if (isMatchEnd || HasPendingEnd()) return;
    Shooter* s = ViewShooter();
    // While a bullet is in flight its own RoundFinish makes the decision, with this target already
    // counted as gone.
    if (!s || s->bulletFlying || !CurPlayer) return;
    TargetManager* mgr = Targets();
    // Passes false because no shot was fired, so no bullet may be charged.
    if (mgr && mgr->checkRoundTarget(CurPlayer->curRound)) NextRoundStart(false);
}

// A delay of 0 or less schedules nothing. Without a target the next round follows and a bullet is
// charged; with one, the match is lost after the delay.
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
    // Waits for the longer of the two times: a uiDelay of 1.5 and a DelayMatchedTime of 3 give 3
    // seconds.
    const float delay = std::max(uiDelay, ctrl ? ctrl->DelayMatchedTime : 0.0f);
    corvane::Game::DelayedCall(
        [weak] {
            if (auto m = weak.lock()) m->HitObstcleGameOver();
        },
        delay);
}

// ---- the match end ----

// ---- scoring ----

TargetObject* ShootMediator::CheeringTarget() {
    TargetManager* mgr = Targets();
    if (!mgr) return nullptr;
    // The remembered target is a plain pointer that may outlive its object. It is only compared
    // with the current list, not dereferenced, until it has been found there.
    if (targetObjWeapon) {
        const auto& all = mgr->GetAllTargets();
        if (std::find(all.begin(), all.end(), targetObjWeapon) != all.end()) return targetObjWeapon;
        targetObjWeapon = nullptr;
    }
    // Looks among the obstacles of round 0 and takes the first Woman target with an animation
    // player, which is then remembered for later calls.
    for (TargetObject* t : mgr->FoundObstacleTarget(0)) {
        const corvane::TargetController* ctrl = t->targetCtrl.Get();
        if (ctrl && ctrl->TcType == Obstacle::Woman && t->aniPlayer.Get()) return targetObjWeapon = t;
    }
    return nullptr;
}

// Maps 3 to the normal, 4 to the clapping and 5 to the high reaction. Other values, or no cheering
// target, do nothing.
void ShootMediator::PlayCongratulateAnimation(int state) {
    TargetObject* t = CheeringTarget();
    AnimationPlayer* anim = t ? t->aniPlayer.Get() : nullptr;
    if (!anim) return;
    if (state == 3)
        anim->CongratulateAction();
    else if (state == 4)
        anim->CongratulateClapAction();
    else if (state == 5)
        anim->CongratulateHighAction();
}

// Adds the effects that depend on the weapon the level is made for. Shotgun levels react to how
// many targets one shot hit and collect prices in Time levels; Riflt levels look for a crown
// target.
void ShootMediator::OnHitTheTarget(const ShootData* shot) {
    if (gameType != GameType::TargetPractice || !shot || !CurPlayer) return;
    corvane::TableData* tables = Tables();
    const corvane::LevelDefine* level = tables && challenge ? tables->GetLevelByID(challenge->ID) : nullptr;
    if (!level) return;
    TargetManager* mgr = Targets();
    ShootView* v = view.Get();
    FightFloatingWordContrl* words = v ? v->floatingWordContrl.Get() : nullptr;
    const size_t n = shot->listResults ? shot->listResults->size() : 0;
    const bool timeLevel = CurPlayer->ConstraintType == Rule::Time;
    if (level->fittedWeapon == static_cast<int32_t>(WeaponType::Shotgun) && n >= 1 && mgr) {
        const auto prices =
            timeLevel ? GetCurrencyDict(level->timeTargetPrice) : std::map<int32_t, Qel::Data::Currency>{};
        int k = 0;
        glm::vec3 centre(0.0f);
        for (const ShootResult& hit : *shot->listResults) {
            TargetObject* target = mgr->foundTarget(CurPlayer->curRound, hit.hitCollider.Get());
            if (!target || !target->isRealTarget) continue;
            const corvane::TargetController* ctrl = target->targetCtrl.Get();
            if (ctrl && ctrl->TcType == Obstacle::Woman) continue;
            if (timeLevel) {
                const auto price = prices.find(target->m_targetData.ID);
                // A target without a price, or with price 0, earns nothing and does not count
                // towards the combo.
                if (price == prices.end() || price->second.value == 0) continue;
                if (words) words->FloatingWords(price->second, target);
                // This list decides a Time level: with at least one entry MatchEnd grades Gold,
                // with none it is a failure.
                acquireCurrency.push_back(price->second);
                ++k;
            } else {
                if (const km::Collider* col = hit.hitCollider.Get())
                    centre += col->GetTransform().GetPosition();
                ++k;
            }
        }
        // The number of counted hits picks the reaction: 0 none, 1 clapping, 2 normal, 3 or more
        // high.
        if (k == 0) return;
        if (k == 1) {
            PlayCongratulateAnimation(4);
            return;
        }
        Qel::Data::PlayerProxy* proxy = Proxy();
        if (!timeLevel && (!proxy || proxy->param().cellIndex == 0)) {
            // The combo words appear at the mean position of the hits: x values 2 and 4 give 3. k
            // is at least 2 here, since 0 and 1 have returned above.
            centre /= static_cast<float>(k);
            if (words) words->FloatingWordsWithCombo(centre);
            if (!ContrastTest::ArcheryNewCrown() && v) {
                // The effect starts a second later, so it holds a handle and checks that the view
                // and its word control still exist.
                const km::Handle<ShootView> vh = view;
                km::Tweens::DelayedCall(1.0, [vh, centre] {
                    if (ShootView* sv = vh.Get())
                        if (FightFloatingWordContrl* w = sv->floatingWordContrl.Get())
                            w->FloatingEnergon(sv, centre);
                });
            }
        }
        PlayCongratulateAnimation(k >= 3 ? 5 : 3);
        return;
    }
    if (level->fittedWeapon != static_cast<int32_t>(WeaponType::Riflt) || !UIManager::isNewCrownSettle ||
        !mgr || n == 0)
        return;
    for (const ShootResult& hit : *shot->listResults) {
        // Found by the shot's round and the hit's id, not by collider as in the shotgun branch.
        TargetObject* target = mgr->FindObject(shot->round, hit.id);
        const corvane::TargetController* ctrl = target ? target->targetCtrl.Get() : nullptr;
        if (!ctrl || !target->isRealTarget || !ctrl->IsCrownTarget()) continue;
        const TargetData* shape = target->m_shape.Get();
        if (words && v)
            words->FloatingTargetLogo(v, shape ? shape->GetTransform().GetPosition() : glm::vec3(0.0f));
        // Kept by the view for the match, where the older match end reads it for the crown grade.
        // The mediator's own flag covers this shot and stops ShowRingNum from starting a second
        // reaction.
        if (v) v->isGetCrown = true;
        isHitCrownTarget = true;
        PlayCongratulateAnimation(5);
        // One crown target per shot is enough; further hits are not examined.
        return;
    }
}

// Turns the shot's hits into points and display, with separate paths for none, one and several
// hits. The caller guarantees CurPlayer.
void ShootMediator::RingScoring(TargetObject* obstacle) {
    PlayerInfo& player = *CurPlayer;
    const std::shared_ptr<ShootData> shot = player.curShoot();
    const size_t n = shot && shot->listResults ? shot->listResults->size() : 0;
    const bool penalty = DungonManager::Instance().IsDungon && DungonHitWeapon;
    constexpr int kPenalty = 10;
    if (n == 0) {
        ShowMiss(obstacle);
        return;
    }
    if (n == 1) {
        // With a single hit the penalty replaces the hit's points: the score drops by 10, whatever
        // the ring was, and no score sound plays.
        if (penalty) {
            player.curScore -= kPenalty;
            ShowRingNum(-kPenalty, 0, false);
            return;
        }
        const int s = shot->listResults->front().hitScore;
        // A hitScore of -1 marks a miss and leaves the score unchanged. A 0 changes nothing either
        // and shows neither number nor miss.
        if (s == -1) {
            ShowMiss(obstacle);
        } else {
            player.curScore += s;
            if (s >= 1) ShowRingNum(s, 0, false);
        }
        ShootResultSound::PlayScoreSounds(player.roundRecorder, 0, s);
        return;
    }
    int sum = 0;
    for (const ShootResult& r : *shot->listResults)
        sum += r.hitScore;
    // With several hits the penalty comes on top of the sum: hits of 8 and 5 add 13, the penalty
    // takes 10, and the display shows 3.
    player.curScore += sum;
    if (penalty) {
        player.curScore -= kPenalty;
        ShowRingNum(sum - kPenalty, 0, true);
        return;
    }
    // A sum of 0 is shown as a miss even though there were hits, for example 1 and -1.
    if (sum != 0)
        ShowRingNum(sum, static_cast<int>(n), true);
    else
        ShowMiss(obstacle);
    ShootResultSound::PlayScoreSounds(player.roundRecorder, static_cast<int>(n), sum);
}

// Returns the length reported by the ring display, or 0 without a view. The obstacle targets play
// their miss reaction only if this shot killed none of them.
float ShootMediator::ShowMiss(TargetObject* obstacle) {
    ShootView* v = view.Get();
    if (!v) return 0.0f;
    UIShootResult* ring = v->ringUI.Get();
    const float length = ring ? ring->showMiss() : 0.0f;
    if (!obstacle)
        if (TargetManager* mgr = Targets())
            for (TargetObject* t : mgr->FoundObstacleTarget(CurPlayer->curRound))
                if (AnimationPlayer* anim = t->aniPlayer.Get()) anim->MissAction();
    return length;
}

float ShootMediator::ShowRingNum(int num, int countOfHit, bool isMakeAchievement) {
    ShootView* v = view.Get();
    if (!v) return 0.0f;
    UIShootResult* ring = v->ringUI.Get();
    const float length = ring ? ring->ShowRingNum(num, countOfHit, isMakeAchievement, v->currType) : 0.0f;
    // Below 5 points nobody reacts. Shotgun shots and crown hits are left out because
    // OnHitTheTarget has already chosen their reaction.
    if (num < 5 || CurPlayer->weaponType() == WeaponType::Shotgun || isHitCrownTarget) return length;
    if (TargetManager* mgr = Targets())
        for (TargetObject* t : mgr->FoundObstacleTarget(CurPlayer->curRound)) {
            AnimationPlayer* anim = t->aniPlayer.Get();
            if (!anim) continue;
            // Checked from the top: 15 and more gives the high reaction, 10 to 14 the normal one,
            // 5 to 9 clapping.
            if (num >= 15)
                anim->CongratulateHighAction();
            else if (num >= 10)
                anim->CongratulateAction();
            else
                anim->CongratulateClapAction();
        }
    return length;
}

// ---- the match end ----

int ShootMediator::Thresholds::Stored(int threshold) {
    // INT_MAX stands for a missing threshold inside this class. Records get 0 instead, so the
    // marker does not leave it.
    return threshold == INT_MAX ? 0 : threshold;
}

// Reads copper, silver, gold and crown in list order. A missing one of the first three becomes
// INT_MAX: {10, 20} leaves gold, and with it crown, out of reach.
ShootMediator::Thresholds ShootMediator::ReadThresholds(const corvane::ChallengeDataDefine* c) {
    Thresholds t;
    const std::vector<int32_t> empty;
    const std::vector<int32_t>& list = c ? c->Condition : empty;
    auto at = [&list](size_t i) { return i < list.size() ? list[i] : INT_MAX; };
    t.copper = at(0);
    t.silver = at(1);
    t.gold = at(2);
    // With only three entries crown equals gold, so for {10, 20, 30} a score of 30 passes Grade's
    // crown test first.
    t.crown = list.size() > 3 ? list[3] : t.gold;
    // insert reports true only for a new id, which limits the error to one line per level although
    // thresholds are read after every shot.
    if (c && list.size() < 3 && LoggedShortLevels().insert(c->ID).second)
        km::Log::Errorf(
            "ShootMediator: level {} has {} score thresholds of 3; the missing ones are unreachable", c->ID,
            list.size());
    return t;
}

// Compares from the highest grade down. With {10, 20, 30, 40}, a score of 35 is Gold, 19 Copper
// and 9 Fail. Fruit levels ignore the crown threshold: they need the gold score and all fruit, so
// 45 with fruit missing stays Gold.
ShootPhase ShootMediator::Grade(int score, const Thresholds& t, bool fruitLevel, bool fruitComplete) {
    ShootPhase grade = ShootPhase::Fail;
    if (!fruitLevel && score >= t.crown)
        grade = ShootPhase::Crown;
    else if (score >= t.gold)
        grade = ShootPhase::Gold;
    else if (score >= t.silver)
        grade = ShootPhase::Silver;
    else if (score >= t.copper)
        grade = ShootPhase::Copper;
    if (fruitLevel && score >= t.gold && fruitComplete) grade = ShootPhase::Crown;
    return grade;
}

void ShootMediator::OnFail() {
    // The time is stamped only if the value is still at or above the standard before this loss, so
    // it must be read before the deduction. Further failures below the standard keep the earlier
    // stamp.
    if (PhysicalContrl::physicalVaule() >= Global::physicalStandard) {
        const int now = Qel::Util::FrameUtils::GetCurrentTimeUnix();
        PhysicalContrl::preTimeStamp = now;
        km::Preferences::Instance().SetInt(Global::timeStampChange, now);
    }
    corvane::Player& p = corvane::Player::instance();
    // Costs one hp but does not go below 0. The result is written to both places that hold the
    // value, which keeps them equal.
    const int32_t hp = std::max(0, p.hp() - 1);
    PhysicalContrl::physicalVaule(hp);
    p.SetHp(hp);
}

void ShootMediator::OnPlayAD() {
    if (ShootView* v = view.Get())
        if (RewardInfoContrl* r = v->rewardCtrl.Get()) r->ShowRewardBulletInfo();
}

// Replaces the arrow total with the given number, whereas OnReceiveTime adds to the time limit.
void ShootMediator::OnReceiveAward(int bulletCount) {
    if (CurPlayer) CurPlayer->initedArrowCnt = bulletCount;
}

void ShootMediator::OnReceiveTime(int time) {
    if (CurPlayer) CurPlayer->initedSecord += time;
}

// Collects the match result without storing it. CurPlayer must exist, and the grade comes from the
// caller, because the two match ends grade differently.
Qel::Data::PlayerShootParam ShootMediator::PracticeRecord(ShootPhase grade) const {
    const Thresholds t = ReadThresholds(challenge);
    const ShootView* v = view.Get();
    Qel::Data::PlayerShootParam r;
    r.score = CurPlayer->curScore;
    r.arrowed = CurPlayer->curArrow;
    r.winLose = grade == ShootPhase::Fail ? WinOrLose::Lose : WinOrLose::Win;
    r.phase = grade;
    r.GoldScore = Thresholds::Stored(t.gold);
    r.SilverScore = Thresholds::Stored(t.silver);
    r.CopperScore = Thresholds::Stored(t.copper);
    // Counted from the view's bullet total: 12 bullets with 9 used leave 3.
    r.residueBullets = (v ? v->totalBullet : 0) - CurPlayer->curArrow;
    r.combo = CurPlayer->combo;
    r.getCurrencies = acquireCurrency;
    r.targetId = CurPlayer->keyTargetId;
    r.dropKey = CurPlayer->dropKey;
    return r;
}

// Must run before OpenSettlement, which reads the phase back from the proxy to choose its path.
// Without a proxy nothing is kept.
void ShootMediator::StoreRecord(const Qel::Data::PlayerShootParam& record, ShootPhase bgPhase) {
    Qel::Data::PlayerProxy* proxy = Proxy();
    if (!proxy) return;
    proxy->shootParam(record);
    proxy->forBGPhase = bgPhase;
}

// A stored Fail opens the failure screen, which leaves through OnFailToQuit. Other phases play the
// quit animation and leave through OnGameOver.
void ShootMediator::OpenSettlement() {
    Qel::Data::PlayerProxy* proxy = Proxy();
    ShootView* v = view.Get();
    if (!proxy || !v) return;
    const Qel::Data::PlayerShootParam stored = proxy->shootParam();
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    if (stored.phase == ShootPhase::Fail)
        v->OnFail(proxy, [weak] {
            if (auto m = weak.lock()) m->OnFailToQuit();
        });
    else
        v->QuitBattleAni(stored, false, [weak] {
            if (auto m = weak.lock()) m->OnGameOver();
        });
}

void ShootMediator::MatchEnd() {
    if (isMatchEnd || !CurPlayer) return;
    // Set before the broadcast, so a listener that reaches MatchEnd again returns immediately.
    isMatchEnd = true;
    km::Messenger::Broadcast(kMatchEnd);
    AdWeaponInfo::ClearTempWeapon();
    if (!ContrastTest::ArcheryNewCrown()) {
        MatchEndOldVerssion();
        return;
    }
    // From here on MatchEndForBottle returns early, including checks that are still scheduled.
    mIsBottleMatch = true;
    if (gameType != GameType::TargetPractice) {
        EndOutsidePractice(true);
        return;
    }
    if (!challenge) return;
    ShootPhase grade = ShootPhase::Fail;
    // Time levels know only two results: Gold if any currency was earned, otherwise Fail, which
    // also costs one hp.
    if (CurPlayer->ConstraintType == Rule::Time) {
        if (!acquireCurrency.empty())
            grade = ShootPhase::Gold;
        else
            OnFail();
    } else if (DungonManager::Instance().IsDungon) {
        corvane::TableData* tables = Tables();
        const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge->ID) : nullptr;
        // The dungeon compares the score with its own condition, and a missing level row counts as
        // lost. This path leaves through the view without storing a record or opening the
        // settlement.
        const bool win = level && CurPlayer->curScore >= level->dungonCondition;
        const std::weak_ptr<ShootMediator> weak = weak_from_this();
        if (ShootView* v = view.Get())
            v->OnDungonQuit(win, [weak] {
                if (auto m = weak.lock()) m->OnGameOver();
            });
        return;
    } else {
        const bool fruit = CollectFruit::IsCollectFruitChallenge();
        grade = Grade(CurPlayer->curScore, ReadThresholds(challenge), fruit,
                      fruit && CollectFruit::IsAllComplete());
    }
    GMSExt::LogLevelEnd(challenge->ID, grade != ShootPhase::Fail);
    StoreRecord(PracticeRecord(grade), grade);
    km::Trace::Emit("battle", "end",
                    fmt::format("{} {} {}", challenge->ID, ShootPhaseName(grade), CurPlayer->curScore));
    OpenSettlement();
}

// Outside target practice a match ends as a Silver win whatever happened; the game is over 3 s later.
void ShootMediator::EndOutsidePractice(bool reportedWin) {
    GMSExt::LogLevelEnd(CurPlayer->choosenFieldID + 20000, reportedWin);
    Qel::Data::PlayerShootParam r;
    r.winLose = WinOrLose::Win;
    r.phase = ShootPhase::Silver;
    r.killEnemeys = CurPlayer->kill;
    r.headShot = CurPlayer->headShot;
    r.residueHp = CurPlayer->curHp;
    r.currlevel = challenge ? challenge->ID : CurPlayer->choosenFieldID;
    StoreRecord(r, ShootPhase::Silver);
    const std::weak_ptr<ShootMediator> weak = weak_from_this();
    corvane::Game::DelayedCall(
        [weak] {
            if (auto m = weak.lock()) m->OnGameOver();
        },
        3.0f);
}

// The grading used when ArcheryNewCrown is off. It differs from MatchEnd in the crown: crossing a
// score threshold is not enough, and weapon and play style decide instead.
void ShootMediator::MatchEndOldVerssion() {
    mIsBottleMatch = true;
    if (gameType != GameType::TargetPractice) {
        EndOutsidePractice(false);
        return;
    }
    if (!challenge) return;
    ShootPhase grade = ShootPhase::Fail;
    const int s = CurPlayer->curScore;
    const Thresholds t = ReadThresholds(challenge);
    if (CurPlayer->ConstraintType == Rule::Time) {
        if (!acquireCurrency.empty())
            grade = ShootPhase::Gold;
        else
            OnFail();
    } else if (DungonManager::Instance().IsDungon) {
        corvane::TableData* tables = Tables();
        const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge->ID) : nullptr;
        const bool win = level && s >= level->dungonCondition;
        const std::weak_ptr<ShootMediator> weak = weak_from_this();
        if (ShootView* v = view.Get())
            v->OnDungonQuit(win, [weak] {
                if (auto m = weak.lock()) m->OnGameOver();
            });
        return;
    } else if (s >= t.gold) {
        // Gold is the base, and a crown can only be added on top of a gold score in a level whose
        // view has one.
        grade = ShootPhase::Gold;
        const ShootView* v = view.Get();
        const bool crownLevel = v && v->hasCrown;
        const WeaponType type = CurPlayer->weaponType();
        // A Riflt earns the crown if no obstacle was killed, or under the new settlement if a
        // crown target was hit. crownLevel is true only with a view, so v is not null when
        // isGetCrown is read.
        if (crownLevel && type == WeaponType::Riflt &&
            (!isBelleDie || (UIManager::isNewCrownSettle && v->isGetCrown)))
            grade = ShootPhase::Crown;
        corvane::TableData* tables = Tables();
        const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge->ID) : nullptr;
        // A Shotgun earns it through multi-hit shots: with crownPower 3, three shots that each hit
        // two or more are enough.
        if (crownLevel && type == WeaponType::Shotgun && level && CurPlayer->combo >= level->crownPower)
            grade = ShootPhase::Crown;
    } else if (s >= t.silver) {
        grade = ShootPhase::Silver;
    } else if (s >= t.copper) {
        grade = ShootPhase::Copper;
    }
    GMSExt::LogLevelEnd(challenge->ID, grade != ShootPhase::Fail);
    StoreRecord(PracticeRecord(grade), grade);
    km::Trace::Emit("battle", "end", fmt::format("{} {} {}", challenge->ID, ShootPhaseName(grade), s));
    OpenSettlement();
}

// Ends the match as lost whatever the score. It skips the settlement and goes straight to leaving,
// so hp, record and log are handled here.
void ShootMediator::HitObstcleGameOver() {
    if (!CurPlayer) return;
    OnFail();
    Qel::Data::PlayerShootParam r = PracticeRecord(ShootPhase::Fail);
    r.winLose = WinOrLose::Lose;
    // A lost match hands over no target id and no key, so the values PracticeRecord copied from
    // the player are cleared.
    r.targetId = 0;
    r.dropKey = false;
    StoreRecord(r, ShootPhase::Fail);
    GMSExt::LogLevelEnd(challenge ? challenge->ID : CurPlayer->choosenFieldID, false);
    // Shown only when an ad is already loaded and the player is past the ad-free levels. No
    // callback is passed, and leaving goes on without waiting for one.
    if (AdManager::interstitialAdState() == AdManager::AdState::Loaded && AdPerception::isOverNoAdLevel()) {
        AdManager::ShowInterstitialAd(nullptr);
        GMSExt::LogInterstitialAd(InterstitialAdType::LEVEL_END);
    }
    OnGameOver();
}

// Covers the two timers that call MatchEnd directly. Bottle checks are not counted, since they
// only look again and may decide nothing.
bool ShootMediator::HasPendingEnd() const {
    return km::Routines::IsRunning(endCall_) || timeOverEnd_.IsAlive();
}

// Stops both end timers and the waiting bottle checks, then empties the handles so HasPendingEnd
// reports none.
void ShootMediator::CancelPendingEnds() {
    corvane::Game::CancelCall(endCall_);
    endCall_ = {};
    for (const km::RoutineHandle& h : bottleChecks_)
        corvane::Game::CancelCall(h);
    bottleChecks_.clear();
    timeOverEnd_.Kill();
    timeOverEnd_ = {};
}

// ---- leaving the match ----

namespace {

// Passes only a weak pointer to the queue, so a waiting quit does not keep the mediator alive.
// Without a queue no quit is started.
void StartQuit(std::weak_ptr<ShootMediator> self, std::function<void(const std::string&)> dojob,
               bool toMenu = false) {
    if (MonoAsyncTask* queue = MonoAsyncTask::Instance())
        queue->addCoroutine(ShootMediator::QuitCoroutine(std::move(self), std::move(dojob), toMenu));
}

}  // namespace

void ShootMediator::OnGameOver() {
    // All tweens stop before the scene is left, the pending time-over call among them.
    km::Tweens::KillAll();
    const Qel::Data::PlayerProxy* proxy = Proxy();
    // A cellIndex other than 0 marks a dungeon cell, which returns to the map scene instead of
    // showing the win-or-loss overlay.
    StartQuit(weak_from_this(), nullptr, proxy && proxy->param().cellIndex != 0);
}

void ShootMediator::LeaveForDungonMap() {
    km::Tweens::KillAll();
    Qel::Loader::ResLoaderMgr::Instance().LoadSceneAsync(
        SceneName::GameScene, Qel::Loader::ResCacheMode::Template, {},
        [](const std::string&) { Global::preScene = "Splash"; });
}

void ShootMediator::OnFailToQuit() {
    km::Tweens::KillAll();
    // preScene is set by the job, so it changes only after the quit clean-up has succeeded.
    StartQuit(weak_from_this(), [](const std::string&) { Global::preScene = "Splash"; });
}

void ShootMediator::OnReplay(std::function<void(const std::string&)> dojob) {
    // Without this a scheduled MatchEnd could fire while the quit is still retrying and open a
    // settlement over the replay.
    CancelPendingEnds();
    StartQuit(weak_from_this(), std::move(dojob));
}

// Repeats the view's clean-up until it answers true, then recycles the battle objects, runs the
// job and leaves. It is static and locks the mediator anew for each try, so it simply ends if the
// mediator has gone.
Fiber ShootMediator::QuitCoroutine(std::weak_ptr<ShootMediator> mediator,
                                   std::function<void(const std::string&)> dojob, bool toMenu) {
    constexpr int kLoggedTry = 10;
    for (int tries = 1;; ++tries) {
        std::shared_ptr<ShootMediator> self = mediator.lock();
        if (!self) co_return;
        // An empty doQuitWork counts as not ready, the same as a false answer.
        if (self->doQuitWork && self->doQuitWork()) break;
        // Tested for equality, so a long wait writes one error line, at the tenth try, and the
        // tries go on.
        if (tries == kLoggedTry)
            km::Log::Errorf("leaving the match: the view's quit clean-up has not answered in {} tries",
                            tries);
        // Dropped before the pause, otherwise this coroutine would own the mediator while it waits
        // and keep it from being destroyed.
        self.reset();
        co_yield 1.0f;
    }
    // Comes after the loop because the objects may be reused only once the view has finished with
    // them.
    StaticObjectManager::safeReuse();
    // The job runs before either exit, so what it sets is in place when the next screen opens.
    if (dojob) dojob("");
    if (toMenu) {
        LeaveForDungonMap();
        co_return;
    }
    if (LevelSelecter* overlay = LevelSelecter::Instance()) overlay->ShowWinOrLoss();
}
