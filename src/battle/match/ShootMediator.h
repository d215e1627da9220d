#pragma once
// ShootMediator: the mediator of one match, made by the shoot root's mediator plug (Shoot,
// "ShootMediator"). It builds the battle player, starts the view's load on "sready", takes the
// end of every shot (RoundFinish), decides from the level's rule whether the round is cleared,
// whether the next round starts and when the match ends, and hands over to the match end. "free"
// runs the view's quit clean-up.
//
// The round decision (NextRoundStart), in TargetPractice ("last": curRound >= MaxRound):
//   rule        round advances when            match ends when
//   none 0      never                          goal (score >= Condition[2])
//   Time 1      cleared, not the last round    last round of a multi-round level cleared; time over
//   Count 2     cleared, not the last round    last round cleared; shots used up; goal
//   Physic 3    no enemy left, not the last    no enemy left in the last round; goal
//   TimeFruit 4 never                          goal; "FRUIT_TIME_OVER"
// A scheduled end waits delayTime: 2 s on TimeFruit levels, else the view's left-bullet recovery
// wait. A Count level out of shots below the Gold score opens the extra-shots offer instead.
//
// The end timers (scheduled, time over, fruit) belong to the HUD object: destroying it, or
// "free", cancels them, so leaving a match never ends a view that is gone; within a running match
// a second end meets MatchEnd's once-guard. Whatever calls back into the match later holds the
// mediator weakly. Trace: `battle score <round> <hits> <score>` after each shot's scoring and
// `battle end <level> <grade> <score>` when the match end stores its result (the view prints
// `battle ready` and `battle round`). Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/view/BaseShootView.h"
#include "data/TableDefines.h"
#include "data/progress/Currency.h"
#include "data/progress/PlayerParameter.h"
#include "data/progress/PlayerShootParam.h"
#include "engine/events/ListenerHandle.h"
#include "engine/mvc/Mediator.h"
#include "engine/scene/Handle.h"
#include "engine/schedule/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "frame/async/CoroutineScheduler.h"
#include "shooting/player/PlayerInfo.h"

class PracticeShootView;
class ShootView;
class TargetObject;
namespace Qel::Data {
class PlayerProxy;
}

class ShootMediator : public km::Mediator, public std::enable_shared_from_this<ShootMediator> {
public:
    static constexpr const char* NAME = "ShootMediator";

    explicit ShootMediator(std::string name = NAME, km::GameObject* viewObject = nullptr);
    ~ShootMediator() override;

    std::vector<std::string> ListNotificationInterests() const override;
    void HandleNotification(const km::Notification& notification) override;

    // ---- the match's shared state ----
    // The player of this battle; none when the level's rows gave none (no match starts).
    std::shared_ptr<PlayerInfo> CurPlayer;
    // The level's ChallengeData row (the table's own), set by OnInit.
    const corvane::ChallengeDataDefine* challenge = nullptr;
    GameType gameType = GameType::TargetPractice;
    km::Handle<BaseShootView> baseView;
    km::Handle<ShootView> view;
    km::Handle<PracticeShootView> practiceView;
    // A shot of this match killed an obstacle-type target; never cleared.
    bool isBelleDie = false;
    // Index of the last round: 0 for a one-round level.
    int MaxRound = 0;
    // The view's quit clean-up (ShootView::ForceQuitWork).
    std::function<bool()> doQuitWork;
    // Delay of a scheduled match end; above 0 it also blocks the physics targets' own end.
    float delayTime = 0.0f;
    int currRoundFiredBullets = 0;
    bool isHitCrownTarget = false;
    bool DungonHitWeapon = false;
    bool mIsBottleMatch = false;
    bool isMatchEnd = false;

    // ---- the load ----
    void OnInit();
    void OnSceneLoadFinished();
    void ResetMaxRound();

    // ---- the round cycle ----
    void RoundFinish();
    void OnRoundFinished();
    void OnRoundFinishedWithMachinegun();
    void NextRoundStart(bool costBullet = true);
    void OnBulletCost();
    void OnElapsedTimeUpdate(float elapsedTime);
    void OnFruitTimeOver();
    // A target's auto-destroy countdown ran out.
    void OnTargetAutoDestory();
    void NextRoundStartCallBack(float uiDelay, TargetObject* ot);

    // ---- scoring ----
    // The currencies the shots collected (Time levels), in collecting order.
    std::vector<Qel::Data::Currency> acquireCurrency;
    // The cheering target (the first Woman obstacle of round 0 with a behaviour), once found.
    TargetObject* targetObjWeapon = nullptr;

    // After a shot (TargetPractice only), by the level's fitted weapon: on a shotgun level the
    // real targets hit (Woman obstacles aside) collect their prices on Time levels, or float the
    // combo word at their mean position on others, and cheer (one: low; two: congratulate; three
    // or more: high); on a rifle level with the new crown settlement on, the first crown target
    // hit floats the crown logo and counts as the crown.
    void OnHitTheTarget(const ShootData* shot);
    // The shot's points: none hit shows "MISS"; one hit adds its ring score (-1 is a miss, shown
    // as "MISS"; 1 or more is shown); several add their sum (a -1 counts as -1) and show it with
    // the hit count, "MISS" for a sum of 0; in a dungeon a shot that killed an obstacle costs 10
    // more. The score voice follows (none for a shot without hits or a miss). Trace: `battle score
    // <round> <hits> <score>` with the new score.
    void RingScoring(TargetObject* obstacle);
    // "MISS" on the ring panel; without an obstacle every obstacle of the current round with a
    // behaviour plays its miss. Returns the panel's clip length (0 without a view).
    float ShowMiss(TargetObject* obstacle);
    // The score on the ring panel; from 5 points up the round's obstacles cheer (high from 15,
    // congratulate from 10, clap from 5) unless the weapon is a shotgun or the crown was hit.
    float ShowRingNum(int num, int countOfHit, bool isMakeAchievement);
    // The cheering target's reaction: 3 congratulate, 4 clap, 5 high; other values nothing.
    void PlayCongratulateAnimation(int state);

    // ---- the match end ----
    // The level's thresholds as the grade reads them: copper, silver, gold and crown (Condition[3]
    // when present, else the gold score). A missing entry is unreachable (INT_MAX) and stored as
    // 0 in the record, logged once per level; the row itself is never changed.
    struct Thresholds {
        int copper = 0, silver = 0, gold = 0, crown = 0;
        // The value stored in the record for a threshold (0 for a missing one).
        static int Stored(int threshold);
    };
    static Thresholds ReadThresholds(const corvane::ChallengeDataDefine* c);
    // The grade of `score`: Crown from the crown score on a level without fruit goals, else Gold,
    // Silver, Copper from their scores, else Fail; on a fruit level a score from the gold score
    // with every fruit goal complete is Crown.
    static ShootPhase Grade(int score, const Thresholds& t, bool fruitLevel, bool fruitComplete);
    // One stamina point for a failed attempt (never below 0).
    void OnFail();
    void OnPlayAD();
    void OnReceiveAward(int bulletCount);
    void OnReceiveTime(int time);
    bool onHandChanged() { return true; }
    void HitObstcleGameOver();
    void PhysiclVauleReduceOfFail() { MatchEnd(); }
    // Runs once per match: broadcasts "MATCH_END", ends a trial weapon lent by an advert, grades
    // the match, stores the record (trace `battle end <level> <grade> <score>`), reports the level
    // end and opens the fail panel or the in-scene settlement (a dungeon battle opens the dungeon
    // settle panel and stores nothing).
    void MatchEnd();
    // The older grade (the crown switch off): no crown score; Gold from the gold score, Crown for a
    // rifle on a crown level without an obstacle killed (or with the crown target hit), or for a
    // shotgun whose combo reached the level's crownPower.
    void MatchEndOldVerssion();
    // A physics target settled (a bottle broke on the ground): nothing once the end began or an
    // end is scheduled (delayTime above 0); otherwise the match ends when its goal is reached, or,
    // outside Time levels, when the round has no target left and it is target practice.
    void MatchEndForBottle();
    // MatchEndForBottle `delay` seconds of game time later (a landed drop-down target's check),
    // bound like the end timers: destroying the HUD, "free" or CancelPendingEnds drops it. Several
    // may wait at once; none of them counts as a pending end.
    void MatchEndForBottleLater(float delay);

    // ---- leaving the match ----
    // Cancels every tween and starts the quit routine without a job. In a dungeon cell battle (the
    // battle parameters' cellIndex not 0) the routine ends by leaving for the menu scene
    // (LeaveForDungonMap), whose entry opens the dungeon map, in place of the result screen: that
    // would settle the previous level's stored result again and move the level carousel.
    void OnGameOver();
    // Leaves the battle as the pause dialog's leave does: every tween cancelled, the menu scene
    // "Game" loaded, then Global::preScene = "Splash".
    static void LeaveForDungonMap();
    // Cancels every tween and starts the quit routine with a job that sets Global::preScene to
    // "Splash" (the fail panel's continuation).
    void OnFailToQuit();
    // Starts the quit routine with `dojob` (no tween cancel); the pending end timers are cancelled
    // first, as leaving the match does, so a scheduled end cannot follow the replay.
    void OnReplay(std::function<void(const std::string&)> dojob);
    // The quit routine, on the main-thread queue: asks the view's quit clean-up (doQuitWork) until it
    // answers true, once a second (one error line at the tenth try); then the weapon rig's arrows go
    // (StaticObjectManager::safeReuse), `dojob("")` runs when given, and the overlay loads the
    // result screen for the stored record (LevelSelecter::ShowWinOrLoss), or, with `toMenu`, the
    // battle is left for the menu scene (LeaveForDungonMap). It holds the mediator weakly: a
    // mediator gone while it waits ends it.
    static Fiber QuitCoroutine(std::weak_ptr<ShootMediator> mediator,
                               std::function<void(const std::string&)> dojob, bool toMenu = false);

    // The pending end timers (for the HUD's clean-up and tests).
    bool HasPendingEnd() const;
    void CancelPendingEnds();

private:
    Shooter* ViewShooter() const;
    Qel::Data::PlayerProxy* Proxy() const;
    void ScheduleEnd(float delay);
    km::GameObject* HudObject() const;
    // The record of a TargetPractice match end (first column) for `grade`.
    Qel::Data::PlayerShootParam PracticeRecord(ShootPhase grade) const;
    void StoreRecord(const Qel::Data::PlayerShootParam& record, ShootPhase bgPhase);
    void EndOutsidePractice(bool reportedWin);
    void OpenSettlement();
    TargetObject* CheeringTarget();

    km::GameObject* viewObject_ = nullptr;
    km::Handle<km::GameObject> hud_;
    km::RoutineHandle endCall_;
    km::TweenHandle timeOverEnd_;
    std::vector<km::RoutineHandle> bottleChecks_;
    km::Subscription fruitListener_;
};
