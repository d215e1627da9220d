#pragma once
// ShootView: the target-practice view of a match, on the shoot-root panel
// ("UnPack/ShootRootPanelCompared", or "Prefabs/UI/DungonShootRootPanel" in a dungeon cell). It
// loads the match for the mediator (the target group and the targets, the shooter bound on a
// later frame), sets up the HUD (bullets, score bar, stage label, weapon button, cancel area),
// reports back when the shooter is ready and carries out the round cycle the mediator decides:
// the first round or wave, wave labels and their animation, the re-arm and refills between
// shots and rounds, the level timer of time-limited levels and the left-bullet recovery.
//
// Trace (kind `battle`): `battle ready <level>` when the shooter is ready, `battle round <round>`
// at every round start. Its delayed steps are tweens on its own object, so they end with it.
// The HUD references come from the panel template. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "battle/view/BaseShootView.h"
#include "data/progress/PlayerShootParam.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <glm/glm.hpp>

class ArmController;
class CountDownStart;
class FieldManager;
class FightFloatingWordContrl;
class GameCountDown;
class LevelKeyInfo;
class MagazineClipController;
class MateSkillContrl;
class ObstacleInfo;
class PauseCtrl;
class PauseManager;
class PlayerInfo;
class RewardInfoContrl;
class ScoreInfo;
class TargetManager;
class TargetStateContrlUI;
class TouchTipsManager;
class UIGuidePanel;
class UIProgressTip;
class UIShootResult;
class UIWind_Indicator;
namespace Qel::Data {
class PlayerProxy;
}

class ShootView : public BaseShootView {
public:
    static constexpr const char* kStage = "Stage";

    // ---- HUD references (the panel template) ----
    km::Handle<GameCountDown> countDown;
    km::Handle<FightFloatingWordContrl> floatingWordContrl;
    km::Handle<ObstacleInfo> obstacleInfo;
    km::Handle<RewardInfoContrl> rewardCtrl;
    km::Handle<PauseCtrl> pauseCtrl;
    km::Handle<km::GameObject> goHand;
    km::Handle<km::GameObject> waveCount_cn;
    km::Handle<km::GameObject> waveCount_en;
    km::Handle<km::Text> waveText_cn;
    km::Handle<km::Text> waveText_en;
    km::Handle<LevelKeyInfo> levelKeyInfo;
    km::Handle<UIGuidePanel> guidePanel;
    km::Handle<UIProgressTip> uiProgressTip;
    km::Handle<km::Text> textStage;
    km::Handle<CountDownStart> countDownstart;
    km::Handle<km::GameObject> rectTop;
    km::Handle<km::GameObject> btn_weapon;
    // The weapon-switch button's button; the shooter sets whether it is interactable.
    km::Handle<km::Button> weaponDepot;
    km::Handle<km::GameObject> TargetScoreStar;
    km::Handle<km::Text> bulletCount;
    km::Handle<km::GameObject> cancelTips;
    km::Handle<PauseManager> pauseMgr;
    km::Handle<km::GameObject> gobuff;
    // The aim-assist view: its frame, picture and border.
    km::Handle<km::GameObject> rectTrans;
    km::Handle<km::Image> subEyeImg;
    km::Handle<km::Image> subEyeBoader;
    // The mate skill information button (shown only with companions on).
    km::Handle<km::Button> btnMateSkillInfo;
    km::Handle<km::Button> btnCancel;
    km::Handle<km::Button> cancleAndroid;
    km::Handle<km::Button> cancelIOS;
    km::Handle<TouchTipsManager> tipsMgr;
    km::Handle<TargetStateContrlUI> targetStateContrlUI;
    km::Handle<MagazineClipController> clipController;
    km::Handle<MateSkillContrl> mateSkillContrl;
    km::Handle<UIWind_Indicator> windUI;
    // Nothing in the game writes it; the result's residueBullets would read it.
    int totalBullet = 0;
    // The per-shot popup (points, achievement badge, miss).
    km::Handle<UIShootResult> ringUI;
    // Where the guide's flying heart goes (may be unset: the heart then does not fly).
    km::Handle<km::GameObject> heartPos;

    // ---- match state ----
    std::shared_ptr<TargetManager> targetMgr;
    std::shared_ptr<FieldManager> fieldMgr;
    km::Handle<ScoreInfo> scoreView;
    WeaponType currType = WeaponType::Riflt;
    bool hasCrown = false;
    bool isGetCrown = false;
    // The shooter reached its first aim after a wave.
    bool isShootReady = false;
    int reCalcWindCount = -1;
    bool timerEnable = false;
    float elapsedTime = 0.0f;
    std::function<void(float)> OnElapsedTimeUpdate;
    // The pending wave start, the ready sequence's delayed call, the time level's countdown.
    km::TweenHandle ltdAniStart;
    km::TweenHandle m_ctrlDelayCall;
    km::TweenHandle m_ani;

    // ---- load and HUD set-up ----
    void StartLoad(std::function<void()> finished, const corvane::ChallengeDataDefine* challengeCfg,
                   const corvane::FieldDataDefine* fieldCfg,
                   const corvane::FieldShapeDataDefine* fieldShapeCfg) override;
    void LoadScene(const std::string& abSceneFileName, const corvane::FieldDataDefine* fieldCfg,
                   const corvane::FieldShapeDataDefine* fieldShapeCfg) override;
    void loadUI(const corvane::ChallengeDataDefine* challengeCfg) override;
    void RegisterUI() override;
    bool ForceQuitWork();
    void SetWeaponSysEnable();
    void ShopDisableRiflt(Shoot_Status state);
    void CancelBtnContrlRifle(Shoot_Status state);
    // true shows the aim-cancel area; false hides it and its tip.
    void CancelBtnContrl(bool press);
    // Shows or hides the aim-cancel area; the first call wires its button to the shooter's cancel.
    void AimCancel(bool enable);
    void showAssistantView(float alpha);
    // Places the aim-assist frame beside the scope's screen point: the point 0.2 units to the
    // scope's left (right for the right hand) through the main camera, and the frame half its
    // scaled width towards the middle.
    void setAssistantViewPos(km::Handle<km::GameObject> tranScrope);
    // The aim-assist picture's rectangle (resolved once); its first access stores its local
    // position as originalPos().
    km::RectTransform* assistantRectTrans();
    glm::vec3 originalPos() const { return originalPos_; }
    // Only while the guide applies to the running level (UIManager::ExecuteGuideAni): an open guide
    // is destroyed, "UnPack/Guide" is made under the view and started (UIGuidePanel::OnInit) with
    // word set 2 for the opening words, else 1 on level 1 and 3 on any other level; `callback`
    // runs when it completes.
    void CreatGuidePanel(bool isInitWords, std::function<void()> callback);
    // The cancel button's object.
    km::GameObject* goCancel();
    int GetMaxRound(int challengeID) override;

    // ---- rounds, waves and bullets ----
    void OnShootReady();
    void RoundStart() override;
    void NewRoundStart() override;
    void OnFillBulletsEnd() override;
    void OnShooterAimStatusChanged(Aiming_Status status) override;
    void OnPause(bool isPause) override;
    void OnRoundChanged(int currRoundIndex);
    void OnRoundChangeWithPhysic(int currRoundIndex);
    void OnWaveChange();
    void ShowWaveTips(int currRound);
    void InitWind();
    // Starts the left-bullet recovery; returns the wait before the match end:
    // (bullets left in the clip - 1) x 0.3 + 1 seconds, an unlimited clip counting as empty.
    float RecoveryLeftBullets(const std::shared_ptr<PlayerInfo>& curPlayer,
                              const corvane::ChallengeDataDefine* challenge);
    void ShowCurrBullets(const std::shared_ptr<PlayerInfo>& curPlayer);
    void ShowCurrent(const std::shared_ptr<PlayerInfo>& curPlayer, bool isBelleDie);
    void SetCountDown(float time);
    // A time award (the in-battle help reward, the award widgets): `time` seconds more budget.
    void OnRewardTime(int time);
    // The level ended (time, fruit countdown or a scheduled end): input off.
    void OnLevelEnd(int costBullets);
    // The rewarded bullets join the shots of the match.
    void OnRewardBulltes(int count);
    // The weapon in hand has used its dungeon bullets (the shooter paused the match): the run-out
    // panel offers a refill for an advert; giving up swaps to the best weapon with bullets left,
    // or ends the match when it has none.
    void OnDungonBulletsRunout();
    // The key target dropped its key at hitPoint.
    void OnDropKey(int targetId, glm::vec3 hitPoint);
    // Shotgun levels: the weapon button usable again (and the mate button opaque), or greyed.
    void OnShotGunIdle();
    void OnShotGunAim();
    // The hand button: the aim-assist frame back in place, the shooter's hand to the right.
    void OnHandClick();
    // ---- settlement ----
    // The crown settlement takes the screen: the top bar slides to anchored y 330 and the weapon
    // button to anchored x 150 over 0.5 s; the mate panel's remove-wind button is hidden.
    void OnSettle();
    // The reward box that flies onto the countdown settlement.
    km::Handle<km::GameObject> boxTrans;
    // The match failed: the in-round HUD stays, "UnPack/FailPanel" opens under the HUD canvas's
    // root and gets the level-progress record and the continuation.
    void OnFail(Qel::Data::PlayerProxy* pProxy, std::function<void()> callback);
    // Any other grade: the in-round HUD is cleared, then a Time level plays its time-out and opens
    // the countdown settlement; Crown opens the crown settlement at once; other grades wait 0.5 s,
    // slide the top bar and the weapon button away over 0.5 s and open the win settlement.
    void QuitBattleAni(const Qel::Data::PlayerShootParam& param, bool isBelleDie,
                       std::function<void()> callBack);
    // The end of a dungeon battle: the HUD cleared, then the dungeon settle panel.
    void OnDungonQuit(bool isWin, std::function<void()> callBack);
    // One settlement each ("UnPack/SettlePanelOfWinNew" and the crown panels under the view; the
    // countdown and dungeon panels under the HUD canvas's root). Each logs one line and opens
    // nothing when its template or component is missing.
    void SettleOfWin(const Qel::Data::PlayerShootParam& param, std::function<void()> callBack);
    void SettleOfCrown(const Qel::Data::PlayerShootParam& param, std::function<void()> callBack);
    void SettleOfDungon(bool isWin, std::function<void()> callBack);
    void CountdownLevelSettle(const Qel::Data::PlayerShootParam& param);
    // go moves to endTrans over `time` seconds, then callback (when given).
    void DoFlyHeartAni(km::GameObject* go, km::Transform* endTrans, float time,
                       std::function<void()> callback);

    // The obstacle cue panel shows the cue, then doJob.
    void ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                         std::function<void()> doJob) override;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The match's player (the mediator's), none before the mediator.
    std::shared_ptr<PlayerInfo> Player() const;

private:
    bool IsTimeLevel() const;
    int MaxRound() const;
    int ShotsLeft() const;
    int ClipCapacity() const;
    ArmController* Arm() const;
    // The arm plays the refill of costBullets, then OnFillBulletsEnd (at once without an arm).
    void FillThroughArm(int costBullets);
    // The settlement's first step: buff, advert button, hand, target markers, weapon switch and
    // cancel button out of the way.
    void ClearHudForSettle();
    // The object a panel is placed under: the view itself, or the root of the HUD canvas.
    km::GameObject* OpenPanel(std::string_view path, km::GameObject* parent);
    km::GameObject* HudCanvasRoot();
    bool cancelWired_ = false;
    km::Handle<km::RectTransform> assistantRect_;
    glm::vec3 originalPos_{0.0f};
    bool assistantResolved_ = false;
};
