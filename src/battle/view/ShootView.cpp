/*
 * Runs the in-match view of a shooting level: it loads the field and targets, wires the HUD to the
 * shooter, starts rounds and waves, refills the clip and slides the HUD away at settlement.
 * StartLoad comes first, since it stores the level row, target manager and shooter that later
 * calls read; OnShootReady then opens play. Levels with MaxRound 0 go straight to RoundStart,
 * while levels with waves pass through OnWaveChange, gated by readyForRoundStart. Refills go
 * through FillThroughArm and finish in OnFillBulletsEnd. Callbacks that outlive a call hold
 * handles and check them again, because the view may be gone by then.
 */
#include "battle/view/ShootView.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "battle/StaticObjectManager.h"
#include "battle/match/RoundTarget.h"
#include "battle/match/ShootMediator.h"
#include "battle/settle/UIShootResult.h"
#include "battle/time/CountDownStart.h"
#include "battle/time/GameCountDown.h"
#include "battle/time/PauseManager.h"
#include "battle/view/PauseCtrl.h"
#include "battle/view/ViewLoadSteps.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/input/InputManager.h"
#include "frame/res/ResourcePaths.h"
#include "frame/res/UnPackTemplates.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/ObjectPool.h"
#include "frame/util/OrvexUtils.h"
#include "modes/CountDownGameManager.h"
#include "modes/dungeon/DungonManager.h"
#include "rewards/RewardInfoContrl.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/ContrastTest.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/hud/UIProgressTip.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/wind/UIWind_Indicator.h"
#include "shooting/wind/WindManager.h"
#include "targets/cues/ObstacleInfo.h"
#include "targets/fields/FieldManager.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "ui/PrventMultipleCall.h"
#include "ui/UIGuidePanel.h"
#include "ui/UIManager.h"
#include "ui/hud/FightFloatingWordContrl.h"
#include "ui/hud/LevelKeyInfo.h"
#include "ui/hud/ScoreInfo.h"
#include "ui/hud/TargetStateContrlUI.h"
#include "ui/hud/TouchTipsManager.h"
#include "ui/widgets/HandleSteps.h"
#include "weapons/MateSkillContrl.h"

using Qel::Util::DragProcessor;
using Rule = Global::Enum_ConstraintType;

namespace {

// Added before the opening countdown or first wave when the level's reward check yields a weapon;
// other rewards add no wait.
constexpr float kLotteryWeaponDelay = 2.0f;
constexpr float kGreyAlpha = 128.0f / 255.0f;
constexpr float kMateGreyAlpha = 0.6f;
// Bullet budget used in place of ShotsLeft when CellIndex is not 0. Bullets already counted for
// the current weapon are subtracted from it.
constexpr int kDungonBullets = 10;
constexpr int kMaxLevel = 99999;

corvane::TableData* Tables() {
    return DataManager::Instance().csvData.get();
}

// Gives null when either the tables or the challenge is missing, so callers need just one check
// before reading level columns.
const corvane::LevelDefine* LevelRow(const corvane::ChallengeDataDefine* c) {
    corvane::TableData* t = Tables();
    return t && c ? t->GetLevelByID(c->ID) : nullptr;
}

Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

// A missing core or proxy counts as cell 0, which selects the ordinary ShotsLeft limit instead of
// the kDungonBullets budget.
int CellIndex() {
    Qel::Data::PlayerProxy* p = Proxy();
    return p ? p->param().cellIndex : 0;
}

}  // namespace

std::shared_ptr<PlayerInfo> ShootView::Player() const {
    return mMediator ? mMediator->CurPlayer : nullptr;
}

// Reads the rule from the level row, so it works before a player exists. OnShootReady goes by the
// player's ConstraintType instead.
bool ShootView::IsTimeLevel() const {
    return proChallengData && proChallengData->ConstraintType == static_cast<int>(Rule::Time);
}

// 0 means the level has no waves: RoundStart is called directly and again after shots. Above 0,
// rounds advance through OnWaveChange. A missing mediator also reads as 0.
int ShootView::MaxRound() const {
    return mMediator ? mMediator->MaxRound : 0;
}

// An initial arrow count of 0 or less means no limit, returned as kUnlimited so callers can still
// take a minimum with the clip capacity. With 12 arrows and curArrow 5 the result is 7; it never
// drops below 0 on a limited level.
int ShootView::ShotsLeft() const {
    const auto p = Player();
    if (!p || p->initedArrowCnt <= 0) return PlayerInfo::kUnlimited;
    return std::max(0, p->initedArrowCnt - p->curArrow);
}

int ShootView::ClipCapacity() const {
    const auto p = Player();
    return p && p->weapon() ? p->weapon()->clipCapcity : 0;
}

ArmController* ShootView::Arm() const {
    Shooter* s = shooter.Get();
    return s ? s->armCtrl.Get() : nullptr;
}

// Callers must set bulletsInClip before this call: without an arm, OnFillBulletsEnd runs at once
// and shows that count. With an arm, it runs from the arm's callback.
void ShootView::FillThroughArm(int costBullets) {
    ArmController* arm = Arm();
    if (!arm) {
        OnFillBulletsEnd();
        return;
    }
    const km::Handle<ShootView> self = GetHandleAs<ShootView>();
    arm->OnWeaponFill(costBullets, nullptr, [self] {
        if (ShootView* v = self.Get()) v->OnFillBulletsEnd();
    });
}

// ---- load and HUD set-up ----

void ShootView::StartLoad(std::function<void()> finished, const corvane::ChallengeDataDefine* challengeCfg,
                          const corvane::FieldDataDefine* fieldCfg,
                          const corvane::FieldShapeDataDefine* fieldShapeCfg) {
    // Stored before anything else, because IsTimeLevel, which LoadScene and loadUI both use, reads
    // it.
    proChallengData = challengeCfg;
    fieldMgr = std::make_shared<FieldManager>();
    targetMgr = TargetManager::Instance(mMediator);
    // Kept in a member because LoadScene calls it partway through, before the first round is
    // prepared and before RegisterUI and loadUI run.
    sceneDone = std::move(finished);
    km::GameObject* group = km::GameObject::Create("TargetGroup");
    transTarget = group->GetHandle();
    if (const corvane::LevelDefine* level = LevelRow(challengeCfg)) {
        weaponType = static_cast<WeaponType>(level->fittedWeapon);
        km::Transform& t = group->GetTransform();
        // The group is placed at base plus offset on each axis: posX 1.0 with offsetX 0.5 puts it
        // at x 1.5. Without a level row it keeps its creation transform and weaponType is left
        // unchanged.
        t.SetPosition(
            {level->posX + level->offsetX, level->posY + level->offsetY, level->posZ + level->offsetZ});
        t.SetLocalRotation(km::math::Euler(level->rotX, level->rotY, level->rotZ));
    }
    std::string name = fieldShapeCfg ? fieldShapeCfg->ResourceName : std::string();
    // The characters are taken as unsigned char because tolower has undefined behaviour for
    // negative values, which a plain char can hold for non-ASCII bytes.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    LoadScene("BG/" + name, fieldCfg, fieldShapeCfg);
    loadUI(challengeCfg);
    PrventMultipleCall::reset();
}

void ShootView::LoadScene(const std::string& abSceneFileName, const corvane::FieldDataDefine* fieldCfg,
                          const corvane::FieldShapeDataDefine* fieldShapeCfg) {
    const std::optional<std::string> name = OrvexUtils::findAssetName(abSceneFileName, '@');
    (void)name;
    km::GameObject* rig = mTransShooter.Get();
    Shooter* s = rig ? rig->GetComponentInChildren<Shooter>(true) : nullptr;
    // Arm, RegisterUI and the refill code all go through this handle, so it must be set before
    // RegisterUI at the end of this method. Inactive children are searched as well.
    shooter = s ? s->GetHandleAs<Shooter>() : km::Handle<Shooter>();
    if (s)
        if (LocalMoveCamera* cam = s->camTrack.Get()) cam->CameraTrackFinished = trackCameraEvent;
    ShootViewSteps::LoadFieldAndTargets(*this, fieldCfg, fieldShapeCfg, GameType::TargetPractice);
    ShootViewSteps::QueueSetPlayer(*this, GameType::TargetPractice);
    if (sceneDone) sceneDone();
    const auto player = Player();
    // Read after sceneDone has run, so whatever that callback sets on the mediator's player is
    // already visible here.
    const int round = player ? player->curRound : 0;
    if (MaxRound() > 0 || IsTimeLevel()) {
        if (targetMgr) {
            // Wave and timed levels do not start a round during loading. Just the targets not
            // marked as real are activated now; RoundStart calls showRoundTarget later.
            for (const auto& t : targetMgr->GetRoundTargets(round))
                if (!t->isRealTarget) t->Activate();
            if (UIManager::isNewCrownSettle) targetMgr->ActiveCoadjutress(0);
        }
        if (MaxRound() > 0)
            if (TargetStateContrlUI* ui = targetStateContrlUI.Get()) {
                ui->GetGameObject()->SetActive(true);
                ui->SetTargetCount(targetMgr.get(), round);
            }
    } else {
        // OnShootReady calls RoundStart again for a level without waves whose player rule is not
        // Time, so this is the first of two starts. When wind is on, this one uses up the InitWind
        // call that merely counts, and the second sets the wind.
        RoundStart();
    }
    RegisterUI();
}

void ShootView::loadUI(const corvane::ChallengeDataDefine* challengeCfg) {
    if (!challengeCfg) return;
    const corvane::LevelDefine* level = LevelRow(challengeCfg);
    if (MagazineClipController* clip = clipController.Get())
        clip->OnInit(challengeCfg, static_cast<WeaponType>(level ? level->fittedWeapon : 0), Player());
    // True for IDs 4 to 99999: level 3 gives false and level 4 gives true.
    hasCrown = challengeCfg->ID > 3 && kMaxLevel >= challengeCfg->ID;
    // Timed levels skip the score view; SetCountDown hides TargetScoreStar for them when it shows
    // the clock.
    if (!IsTimeLevel()) {
        km::GameObject* star = TargetScoreStar.Get();
        km::Transform* first =
            star && star->GetTransform().GetChildCount() > 0 ? star->GetTransform().GetChild(0) : nullptr;
        ScoreInfo* info = first ? first->GetGameObject()->GetComponent<ScoreInfo>() : nullptr;
        scoreView = info ? info->GetHandleAs<ScoreInfo>() : km::Handle<ScoreInfo>();
        if (info) info->Init(*challengeCfg, challengeCfg->ID, hasCrown);
    }
    if (km::Text* t = textStage.Get()) t->SetText(fmt::format("{0} {1}", kStage, challengeCfg->ID));
}

// Needs the shooter handle from LoadScene: without a shooter, just the quit hooks are set. The
// lambdas capture handles instead of this, so a call after the view is destroyed does nothing, and
// doQuitWork then answers true.
void ShootView::RegisterUI() {
    const km::Handle<ShootView> self = GetHandleAs<ShootView>();
    if (mMediator)
        mMediator->doQuitWork = [self] {
            ShootView* v = self.Get();
            return v ? v->ForceQuitWork() : true;
        };
    if (TouchTipsManager* tips = tipsMgr.Get()) {
        const km::Handle<PauseManager> pause = pauseMgr;
        tips->doQuitWork = [pause] {
            if (PauseManager* p = pause.Get()) p->QuitGame();
        };
    }
    Shooter* s = shooter.Get();
    if (!s) return;
    s->OnAssistant = [self](float alpha) {
        if (ShootView* v = self.Get()) v->showAssistantView(alpha);
    };
    s->OnAssistantPos = [self](km::Handle<km::GameObject> scope) {
        if (ShootView* v = self.Get()) v->setAssistantViewPos(scope);
    };
    const km::Handle<TouchTipsManager> tips = tipsMgr;
    s->OnTouchStart = [tips](glm::vec3 pos) {
        if (TouchTipsManager* t = tips.Get()) t->tryShowTips(pos);
    };
    s->OnAimStatusChanged = [self](Aiming_Status status) {
        if (ShootView* v = self.Get()) v->OnShooterAimStatusChanged(status);
    };
}

// Stops input first and drops the aim callback, so a late aim change cannot reach
// OnShooterAimStatusChanged and move the arm while the match is being left. The result is true
// even when the shooter or the tips are missing.
bool ShootView::ForceQuitWork() {
    if (TouchTipsManager* tips = tipsMgr.Get()) tips->interrupt();
    if (Shooter* s = shooter.Get()) {
        if (Qel::Util::InputManager* in = s->input.Get()) in->Clear();
        s->OnAimStatusChanged = nullptr;
    }
    if (QelCore::Core::Sound) QelCore::Core::Sound->StopAll();
    return true;
}

// What gets wired depends on shooter and proChallengData, so StartLoad should have run. Without
// them the status hook is not attached and the level counts as untimed.
void ShootView::Start() {
    btnCancel = cancleAndroid;
    CreatGuidePanel(false, nullptr);
    if (Shooter* s = shooter.Get()) {
        const km::Handle<ShootView> self = GetHandleAs<ShootView>();
        s->OnStatusChanged = [self](Shoot_Status state) {
            if (ShootView* v = self.Get()) {
                // One status change drives both handlers, and each filters by weapon type on its
                // own. They rely on currType, which SetWeaponSysEnable sets.
                v->ShopDisableRiflt(state);
                v->CancelBtnContrlRifle(state);
            }
        };
    }
    if (!DungonManager::Instance().IsDungon) SetWeaponSysEnable();
    // Zero elapsed time shows the full budget at once; the clock stays still until OnShootReady's
    // delayed call sets timerEnable.
    if (IsTimeLevel()) SetCountDown(0.0f);
    UIManager::HandleTempCurrency();
    if (UIManager::UIGetItems) UIManager::UIGetItems->clear();
    if (ContrastTest::AddGameMate())
        if (km::Button* info = btnMateSkillInfo.Get())
            info->OnClick().Add([] { km::Messenger::Broadcast("ON_SHOW_SKILLINFO"); });
}

// The callback is handed over only to a panel that opens; on the early returns it is dropped
// without being called, so callers must not wait for it in that case. A previous panel is
// destroyed first, which keeps at most one open.
void ShootView::CreatGuidePanel(bool isInitWords, std::function<void()> callback) {
    // The guide edition is off in this game (UIManager::isGuideVersion), so no guide opens there.
    if (!proChallengData || !UIManager::ExecuteGuideAni(proChallengData->ID)) return;
    if (UIGuidePanel* old = guidePanel.Get()) km::GameObject::Destroy(old->GetGameObject());
    guidePanel = {};
    km::GameObject* go = UnPackTemplates::Instantiate(std::string(ResourcePaths::Guide));
    if (!go) return;
    go->GetTransform().SetParent(&GetTransform(), false);
    UIGuidePanel* panel = go->GetComponent<UIGuidePanel>();
    if (!panel) {
        km::Log::Errorf("ShootView.CreatGuidePanel: {} has no UIGuidePanel", ResourcePaths::Guide);
        return;
    }
    guidePanel = panel->GetHandleAs<UIGuidePanel>();
    // Picks the word set: 2 for the initial words on any level, otherwise 1 on level 1 and 3 on
    // other levels.
    const int wordOrder = isInitWords ? 2 : (proChallengData->ID == 1 ? 1 : 3);
    panel->OnInit(wordOrder, this, std::move(callback));
}

// Shows the weapon button only when there is something to switch to: either the level's reward is
// a weapon of the fitted type, or the player owns at least two common weapons of that type. The
// button is hidden first, so the early returns leave it hidden.
void ShootView::SetWeaponSysEnable() {
    km::GameObject* button = btn_weapon.Get();
    if (button) button->SetActive(false);
    const corvane::LevelDefine* level = LevelRow(proChallengData);
    if (!level) return;
    const int t = level->fittedWeapon;
    if (t == static_cast<int>(WeaponType::Shotgun)) corvane::Player::instance().SetShotgunRangeRatio(1);
    // Set before the table and ownership checks because ShopDisableRiflt, CancelBtnContrlRifle and
    // the shotgun handlers depend on it even when the button stays hidden.
    currType = static_cast<WeaponType>(t);
    corvane::TableData* tables = Tables();
    const int reward = RewardRandomInfo::GetRewardItemID(proChallengData->ID);
    if (RewardRandomInfo::GetRewardType(reward) == LotteryResults::RewardWeapon && tables) {
        const corvane::WeaponDefine* w = tables->GetWeaponByid(reward);
        if (w && w->weaponType == t) {
            if (button) button->SetActive(true);
            return;
        }
    }
    if (!tables) return;
    int owned = 0;
    corvane::Player& player = corvane::Player::instance();
    for (const corvane::WeaponDefine& w : tables->Weapon) {
        if (w.isCommon <= 0 || w.weaponType != t || !player.IsOwnWeapon(w.id)) continue;
        // Stops at the second match, since one owned weapon offers no choice and a higher count
        // changes nothing.
        if (++owned >= 2) {
            if (button) button->SetActive(true);
            return;
        }
    }
}

// Applies to Riflt on levels without waves. The depot is locked from drawing until the shot is
// loosed and opened again on Idle; other states return early and keep the current look.
void ShootView::ShopDisableRiflt(Shoot_Status state) {
    if (MaxRound() != 0 || currType != WeaponType::Riflt) return;
    bool usable;
    if (state == Shoot_Status::Idle)
        usable = true;
    else if (state == Shoot_Status::Drawing || state == Shoot_Status::Aiming ||
             state == Shoot_Status::Loosing)
        usable = false;
    else
        return;
    if (km::Button* b = weaponDepot.Get()) b->interactable = usable;
    if (km::GameObject* button = btn_weapon.Get())
        if (km::Transform* gun = button->GetTransform().Find("gun"))
            if (auto* img = gun->GetGameObject()->GetComponent<km::Image>())
                img->SetAlpha(usable ? 1.0f : kGreyAlpha);
    // Dims the mate skill button along with the depot. Only its alpha changes here, not whether it
    // can be pressed.
    if (MateSkillContrl* mate = mateSkillContrl.Get())
        if (km::CanvasGroup* g = mate->btn_removeWind.Get()) g->alpha = usable ? 1.0f : kMateGreyAlpha;
}

// The cancel button appears only in Aiming and is hidden, with its tip, in Idle, Drawing and
// Loosing. Any other state leaves it as it was. Shotguns are excluded.
void ShootView::CancelBtnContrlRifle(Shoot_Status state) {
    if (currType == WeaponType::Shotgun) return;
    if (state == Shoot_Status::Aiming) {
        if (km::GameObject* c = goCancel()) c->SetActive(true);
    } else if (state == Shoot_Status::Idle || state == Shoot_Status::Drawing ||
               state == Shoot_Status::Loosing) {
        if (km::GameObject* c = goCancel()) c->SetActive(false);
        SetActive(cancelTips, false);
    }
}

void ShootView::CancelBtnContrl(bool press) {
    if (km::GameObject* c = goCancel()) c->SetActive(press);
    if (!press) SetActive(cancelTips, false);
}

// Falls back to cancleAndroid because btnCancel may still be empty before Start assigns it. Null
// means there is no button at all.
km::GameObject* ShootView::goCancel() {
    km::Button* b = btnCancel.Get() ? btnCancel.Get() : cancleAndroid.Get();
    return b ? b->GetGameObject() : nullptr;
}

void ShootView::AimCancel(bool enable) {
    km::Button* b = btnCancel.Get() ? btnCancel.Get() : cancleAndroid.Get();
    if (!b) return;
    // The click handler must be added once, or one press would cancel several times. The flag is
    // set only when a shooter exists, so an earlier call without one leaves the wiring to a later
    // call.
    if (!cancelWired_ && shooter.Get()) {
        cancelWired_ = true;
        const km::Handle<Shooter> s = shooter;
        b->OnClick().Add([s] {
            if (Shooter* sh = s.Get()) sh->UICancelAiming();
        });
        if (auto* img = b->GetGameObject()->GetComponent<km::Image>())
            img->alphaHitTestMinimumThreshold = 0.05f;
    }
    if (b->GetGameObject()->IsActiveSelf() != enable) b->GetGameObject()->SetActive(enable);
}

// An alpha of 0 or less hides both images; higher values are capped, so 1.4 shows as 1.0. The
// colour is reset to white each time, so any other tint on these images is lost.
void ShootView::showAssistantView(float alpha) {
    const bool show = alpha > 0.0f;
    const float a = show ? std::clamp(alpha, 0.0f, 1.0f) : 0.0f;
    for (km::Image* img : {subEyeImg.Get(), subEyeBoader.Get()}) {
        if (!img) continue;
        img->GetGameObject()->SetActive(show);
        img->color = {1.0f, 1.0f, 1.0f, a};
    }
}

// An unknown level or a negative result becomes 0, which the rest of the view treats as a level
// without waves.
int ShootView::GetMaxRound(int challengeID) {
    corvane::TableData* t = Tables();
    const corvane::LevelDefine* level = t ? t->GetLevelByID(challengeID) : nullptr;
    return level ? std::max(0, RoundTarget::GetMaxRound(level->roundTargetIds)) : 0;
}

// ---- rounds, waves and bullets ----

void ShootView::OnShootReady() {
    const int level = proChallengData ? proChallengData->ID : 0;
    km::Trace::Emit("battle", "ready", std::to_string(level));
    const LotteryResults r = RewardRandomInfo::CheckReward(level);
    float delay = 0.0f;
    if (r != LotteryResults::RewardNone) {
        if (RewardInfoContrl* reward = rewardCtrl.Get()) reward->OnObtainsTheReward();
        if (r == LotteryResults::RewardWeapon) delay = kLotteryWeaponDelay;
    }
    const auto player = Player();
    const Rule rule = player ? player->ConstraintType : Rule{};
    if (rule == Rule::TimeFruit)
        if (CountDownGameManager* clock = CountDownGameManager::instance()) clock->Init();
    const km::Handle<ShootView> self = GetHandleAs<ShootView>();
    km::TweenTarget owner(GetGameObject());
    if (rule == Rule::Time) {
        CountDownStart* start = countDownstart.Get();
        const float length = start ? start->GetAniLength() : 0.0f;
        if (start) m_ani = start->PlayCountDownAni(delay);
        // The clock and the first round start together once the reward wait and the countdown have
        // passed: a delay of 2 and a countdown of 3 give 5 seconds. Without a countdown widget the
        // length is 0.
        m_ctrlDelayCall = km::Tweens::DelayedCall(owner, delay + length, [self] {
            if (ShootView* v = self.Get()) {
                v->timerEnable = true;
                v->RoundStart();
            }
        });
    } else if (MaxRound() != 0) {
        // Must be raised before the delayed OnWaveChange below, which returns at once while the
        // flag is false.
        readyForRoundStart = true;
    } else {
        RoundStart();
    }
    if (MaxRound() > 0)
        m_ctrlDelayCall = km::Tweens::DelayedCall(owner, delay, [self] {
            if (ShootView* v = self.Get()) v->OnWaveChange();
        });
}

// Also runs after shots on levels without waves, called from NewRoundStart, so anything added here
// repeats within the same round index.
void ShootView::RoundStart() {
    const auto player = Player();
    const int round = player ? player->curRound : 0;
    km::Trace::Emit("battle", "round", std::to_string(round));
    if (targetMgr) targetMgr->showRoundTarget(round);
    InitWind();
    // The entrance animation plays only while no arrow has been used. Without the curArrow test it
    // would be requested again at later round starts.
    if (player && player->curArrow == 0 && targetMgr)
        for (const auto& t : targetMgr->GetRoundTargets(round))
            if (km::GameObject* go = t->m_objShape.Get())
                if (auto* animator = go->GetComponentInChildren<km::Animator>(true))
                    animator->SetBool("PlayAdmission", true);
}

void ShootView::InitWind() {
    // Off in the game's only A/B group.
    if (!ContrastTest::OpenWind()) return;
    // The counter moves on even when the wind is kept, since later steps are measured from it.
    const int k = reCalcWindCount++;
    if (k == -1) return;  // the match's first call only counts
    const auto player = Player();
    const int round = player ? player->curRound : 0;
    float windMin = 0.0f, windMax = 0.0f;
    int32_t windChange = 1;
    const corvane::LevelDefine* level = nullptr;
    if (corvane::TableData* tables = DataManager::Instance().csvData.get())
        if (mMediator && mMediator->challenge) level = tables->GetLevelByID(mMediator->challenge->ID);
    if (level) {
        windMin = level->windMin;
        windMax = level->windMax;
        windChange = level->windChange;
    }
    // Recomputed on the second call, then every windChange calls (0: only the second).
    const int step = reCalcWindCount - 1;
    // With windChange 3, steps 0, 3 and 6 set new wind while 1, 2, 4 and 5 keep the old one. Zero
    // is tested separately because a remainder by 0 is undefined.
    if (windChange == 0 ? step != 0 : step % windChange != 0) return;
    RoundFactorGCfg factor;
    factor.ID = round;
    factor.GroupID = round;
    factor.Round = 0;
    factor.WindRate = 90;
    // The cast drops the fraction, so a table value of 1.8 becomes 1. With no level row both
    // bounds are 0.
    factor.MinWindPower = static_cast<int32_t>(windMin);
    factor.MaxWindPower = static_cast<int32_t>(windMax);
    factor.TargetGroupID = std::to_string(round);
    WindManager& wind = WindManager::Instance();
    wind.CalcWind(factor);
    // Set before the indicator asks for the wind with buff. The indicator gets both figures, while
    // the field below is given the wind without the buff.
    wind.currPlayRate = player ? player->WindPowerRate() : 1.0f;
    if (UIWind_Indicator* ui = windUI.Get())
        ui->showWindUI(wind.getActivatedWind(), wind.getActivatedWindWithBuff());
    if (fieldMgr) fieldMgr->windTakeEffect(wind.getActivatedWind());
}

// Announces the wave, waits for the ready animation and then starts the round. It does nothing on
// levels without waves or before readyForRoundStart is raised, so callers can invoke it without
// checking.
void ShootView::OnWaveChange() {
    if (MaxRound() <= 0 || !readyForRoundStart) return;
    const auto player = Player();
    const int round = player ? player->curRound : 0;
    ShowWaveTips(round);
    TargetStateContrlUI* ui = targetStateContrlUI.Get();
    if (ui) ui->PlayReadyAni();
    const km::Handle<ShootView> self = GetHandleAs<ShootView>();
    // Without the widget the delay is 0. The handle is kept so that OnPause can hold the wave
    // start and OnDestroy can cancel it.
    ltdAniStart =
        km::Tweens::DelayedCall(km::TweenTarget(GetGameObject()), ui ? ui->ReadyTime() : 0.0f, [self] {
            ShootView* v = self.Get();
            if (!v) return;
            // The flag stays true through the ready animation, and NewRoundStart passes it to the
            // shooter during that time. It is cleared just before the round begins, so the next
            // wave needs a new signal.
            v->readyForRoundStart = false;
            v->RoundStart();
            const auto p = v->Player();
            if (p && p->maxRoundIndex > 0)
                if (TargetStateContrlUI* t = v->targetStateContrlUI.Get())
                    t->OnWaveInit(v->targetMgr.get(), p->curRound);
        });
}

// Takes a zero-based index and shows it plus one, so index 0 reads as wave 1. It also unlocks the
// depot and restores the mate button, which aiming may have disabled.
void ShootView::ShowWaveTips(int currRound) {
    SetActive(waveCount_en, true);
    if (km::Text* t = waveText_en.Get()) t->SetText(std::to_string(currRound + 1));
    if (km::Button* b = weaponDepot.Get()) b->interactable = true;
    if (MateSkillContrl* mate = mateSkillContrl.Get())
        if (km::CanvasGroup* g = mate->btn_removeWind.Get()) g->alpha = 1.0f;
    // LoadScene has already set the target count for the opening round, so just later waves need
    // it here.
    if (currRound != 0)
        if (TargetStateContrlUI* ui = targetStateContrlUI.Get())
            ui->SetTargetCount(targetMgr.get(), currRound);
}

// Refills for a new round and leads on to its wave. Index 0 is ignored because OnShootReady opens
// the first round. For a shotgun that needs bullets, the wave waits for the refill to end; in the
// other cases OnWaveChange is called directly.
void ShootView::OnRoundChanged(int currRoundIndex) {
    if (currRoundIndex <= 0) return;
    if (readyForRoundStart) DragProcessor::SetActivated(false);
    const auto player = Player();
    if (!player) return;
    Shooter* s = shooter.Get();
    if (player->weaponType() != WeaponType::Shotgun) {
        // Only the shotgun's refill leads to the next wave, so every other weapon goes to it here;
        // an empty clip with shots left is refilled first, since the next shot's round step does
        // not refill on an advanced round.
        const int shotsLeft = ShotsLeft();
        if (player->bulletsInClip <= 0 && shotsLeft > 0) {
            // With capacity 5 and 3 shots left the clip gets 3. A capacity of 0, as when no weapon
            // is set, is treated as no cap, so the shots left decide alone.
            player->bulletsInClip =
                std::min(ClipCapacity() > 0 ? ClipCapacity() : PlayerInfo::kUnlimited, shotsLeft);
            if (MagazineClipController* clip = clipController.Get())
                clip->OnFillBullets(player->bulletsInClip, player);
        }
        readyForRoundStart = true;
        OnWaveChange();
        return;
    }
    int cost;
    if (CellIndex() != 0) {
        const int used =
            player->weapon() ? corvane::Player::instance().GetDungonBullet(player->weapon()->id) : 0;
        const int left = std::max(0, kDungonBullets - used);
        const int need = std::max(0, left - player->bulletsInClip);
        const int room = std::max(0, ClipCapacity() - player->bulletsInClip);
        // Need is what the budget still allows beyond the clip, room is the free space. With 4
        // used and 2 in a clip of 5: left is 6, need 4, room 3, so cost is 3 and the clip ends at
        // 5.
        cost = std::min(need, room);
        km::Log::Errorf("=======OnRoundChanged==============={}::{}::{}", need, room, cost);
        if (cost <= 0) {
            if (ArmController* arm = Arm()) arm->OnReload();
            readyForRoundStart = true;
            OnWaveChange();
            return;
        }
        player->bulletsInClip += cost;
    } else {
        // Tops the clip up rather than adding a full load: with capacity 5, 3 shots left and 1 in
        // the clip, full is 3 and cost is 2. A cost of 0 or less means no refill, so the wave is
        // requested directly.
        const int full = std::min(ClipCapacity(), ShotsLeft());
        cost = full - player->bulletsInClip;
        if (cost <= 0) {
            readyForRoundStart = true;
            OnWaveChange();
            return;
        }
        player->bulletsInClip = full;
    }
    if (s) {
        // Marked before the arm starts, so the shooter is already in its filling state if the fill
        // ends at once. This path does not raise readyForRoundStart itself; the wave that follows
        // relies on NewRoundStart or another caller having raised it.
        s->isFillingBullet = true;
        s->weaponsDepotState(Shooter::WeaponsDepotState::Disable);
    }
    FillThroughArm(cost);
}

// Goes to the next wave without touching the clip: drag input and shooting are enabled again
// first, then the wave is requested.
void ShootView::OnRoundChangeWithPhysic(int currRoundIndex) {
    if (currRoundIndex <= 0) return;
    DragProcessor::SetActivated(true);
    if (Shooter* s = shooter.Get()) s->isStopShoot = false;
    readyForRoundStart = true;
    OnWaveChange();
}

// Prepares the next shot after one has been taken: it readies a projectile, then reloads or
// refills if the round has not advanced, and finally tells the shooter it is ready. Without a
// player or a shooter nothing happens.
void ShootView::NewRoundStart() {
    const auto player = Player();
    Shooter* s = shooter.Get();
    if (!player || !s) return;
    const std::shared_ptr<ShootData> shot = player->curShoot();
    // The projectile for the next shot: the previous one re-armed when it may be (never for a
    // shotgun), else a new one.
    if (shot) {
        if (player->weaponType() != WeaponType::Shotgun &&
            s->getNewOrResetArrow(shot->getHited(), EnvMaterials::None, shot->targetType))
            s->resetPreArrow();
        else
            s->getNewArrow();
    }
    // Equal rounds mean the last shot did not advance the round, so the clip is handled here.
    // After an advance, the refill is left to OnRoundChanged and only the wave flag is raised.
    if (shot && shot->round == player->curRound) {
        if (MaxRound() == 0) RoundStart();
        bool needFill = false;
        if (player->bulletsInClip > 0) {
            // Bullets remain, so the arm just reloads; bulletsInClip is not changed here.
            if (ArmController* arm = Arm()) arm->OnReload();
        } else {
            int b;
            bool fill = true;
            const WeaponType type = player->weaponType();
            if (CellIndex() != 0) {
                const int used =
                    player->weapon() ? corvane::Player::instance().GetDungonBullet(player->weapon()->id) : 0;
                // With 7 used and capacity 5, 3 bullets remain and the clip gets 3. With 10 or
                // more used the clamp gives 0, fill becomes false and the arm merely reloads.
                b = std::min(ClipCapacity(), std::clamp(kDungonBullets - used, 0, kDungonBullets));
                fill = b > 0;
                if (fill) {
                    DragProcessor::SetActivated(false);
                    s->isFillingBullet = true;
                    s->weaponsDepotState(Shooter::WeaponsDepotState::Disable);
                }
            } else {
                // Drag input is blocked during the refill. A Machinegun gets it back in
                // OnFillBulletsEnd, and weapons other than Machinegun and Shotgun get it back in
                // the ready callback below.
                DragProcessor::SetActivated(false);
                if (type == WeaponType::Machinegun) s->isStopShoot = true;
                if (type == WeaponType::Shotgun) {
                    s->isFillingBullet = true;
                    s->weaponsDepotState(Shooter::WeaponsDepotState::Disable);
                }
                b = std::min(ClipCapacity(), ShotsLeft());
            }
            if (!fill) {
                if (ArmController* arm = Arm()) arm->OnReload();
            } else {
                // The new count must be stored before the fill starts, because OnFillBulletsEnd
                // may run inside the call and passes this value to the clip display.
                player->bulletsInClip = b;
                needFill = true;
                FillThroughArm(b);
                if (type != WeaponType::Machinegun && type != WeaponType::Shotgun) {
                    const km::Handle<Shooter> sh = shooter;
                    auto ready = [sh, id = player->weapon() ? player->weapon()->id : 0] {
                        Shooter* r = sh.Get();
                        if (!r) return;
                        r->InitScopeCam(id);
                        DragProcessor::SetActivated(true);
                    };
                    // The scope camera is set up and dragging enabled once the arm reports idle.
                    // With no arm there is nothing to wait for, so ready runs immediately;
                    // otherwise input would stay blocked.
                    if (ArmController* arm = s->armCtrl.Get())
                        arm->OnIdle(ready);
                    else
                        ready();
                }
            }
        }
        s->PlayerOnReady(false, readyForRoundStart, needFill);
        return;
    }
    // The round advanced or there is no shot yet. On wave levels the raised flag lets OnWaveChange
    // proceed and is also passed to the shooter.
    if (MaxRound() > 0) readyForRoundStart = true;
    s->PlayerOnReady(false, readyForRoundStart, false);
}

// Refreshes the clip from bulletsInClip, which the caller has already updated, then lifts the
// blocks that fit the weapon. Other weapon types get no further step here, as NewRoundStart
// handles their input.
void ShootView::OnFillBulletsEnd() {
    const auto player = Player();
    if (!player) return;
    if (MagazineClipController* clip = clipController.Get())
        clip->OnFillBullets(player->bulletsInClip, player);
    Shooter* s = shooter.Get();
    const WeaponType type = player->weaponType();
    if (type == WeaponType::Machinegun) {
        DragProcessor::SetActivated(true);
        if (s) s->isStopShoot = false;
    } else if (type == WeaponType::Shotgun) {
        // The shooter hands over once the arm's ready clip has run (then the next wave may start).
        const km::Handle<ShootView> self = GetHandleAs<ShootView>();
        if (s) {
            s->isStopShoot = false;
            s->SetRedayState([self] {
                if (ShootView* v = self.Get()) v->OnWaveChange();
            });
        }
    }
}

// Reacts only to the start of aiming; other aim states leave the arm and isShootReady as they are.
void ShootView::OnShooterAimStatusChanged(Aiming_Status status) {
    if (status != Aiming_Status::Aim_Start) return;
    if (ArmController* arm = Arm()) arm->OnAim();
    isShootReady = true;
}

float ShootView::RecoveryLeftBullets(const std::shared_ptr<PlayerInfo>& curPlayer,
                                     const corvane::ChallengeDataDefine* challenge) {
    if (MagazineClipController* clip = clipController.Get())
        km::Routines::Start(clip->GetGameObject(), clip->RecoveryLeftBullets(curPlayer, challenge),
                            "recovery");
    const int left = curPlayer ? MagazineClipController::LeftBullets(*curPlayer) : 0;
    // The result grows by 0.3 per remaining bullet from a base of 1.0: 5 left gives 2.2, 1 left
    // gives 1.0 and none left gives 0.7.
    return static_cast<float>(left - 1) * 0.3f + 1.0f;
}

void ShootView::ShowCurrBullets(const std::shared_ptr<PlayerInfo>& curPlayer) {
    if (!curPlayer) return;
    if (MagazineClipController* clip = clipController.Get())
        clip->ShowCurrBullets(curPlayer->curArrow, curPlayer->bulletsInClip);
}

void ShootView::ShowCurrent(const std::shared_ptr<PlayerInfo>& curPlayer, bool isBelleDie) {
    if (IsTimeLevel()) return;
    km::Messenger::Broadcast<std::shared_ptr<PlayerInfo>, bool>("UPDATE_PLAYER_SCORE", curPlayer, isBelleDie);
}

// Takes elapsed time, not time left. On a timed level, the first call with the widget inactive
// shows it and hides the stars; later calls skip that switch.
void ShootView::SetCountDown(float time) {
    const auto player = Player();
    GameCountDown* widget = countDown.Get();
    if (!widget || !player) return;
    if (IsTimeLevel() && !widget->GetGameObject()->IsActiveSelf()) {
        widget->GetGameObject()->SetActive(true);
        SetActive(TargetScoreStar, false);
    }
    const float limit = static_cast<float>(player->initedSecord);
    // A budget of 0 or less has no fraction left to show.
    widget->OnCountDown(static_cast<float>(player->initedSecord - static_cast<int>(time)),
                        limit > 0.0f ? 1.0f - time / limit : 0.0f);
}

void ShootView::OnRewardTime(int time) {
    if (mMediator) mMediator->OnReceiveTime(time);
}

void ShootView::Update() {
    // Elapsed time grows only after timerEnable is set, so the opening countdown does not eat into
    // the player's budget.
    if (!timerEnable) return;
    elapsedTime += static_cast<float>(km::Time::DeltaTime());
    SetCountDown(elapsedTime);
    if (OnElapsedTimeUpdate) OnElapsedTimeUpdate(elapsedTime);
}

// Timed levels hold the countdown animation and the delayed start that depends on it, so the round
// cannot begin during a pause. Other levels hold the ready animation and a pending wave start
// instead.
void ShootView::OnPause(bool isPause) {
    auto pauseTween = [isPause](const km::TweenHandle& h) {
        if (isPause)
            h.Pause();
        else
            h.Resume();
    };
    if (IsTimeLevel()) {
        pauseTween(m_ani);
        pauseTween(m_ctrlDelayCall);
        if (CountDownStart* start = countDownstart.Get()) start->PauseAni(isPause);
        return;
    }
    if (TargetStateContrlUI* ui = targetStateContrlUI.Get()) ui->PauseReadyAni(isPause);
    if (ltdAniStart.IsAlive()) {
        pauseTween(ltdAniStart);
        pauseTween(m_ctrlDelayCall);
    }
}

void ShootView::OnLevelEnd(int costBullets) {
    DragProcessor::SetActivated(false);
    if (ArmController* arm = Arm()) {
        // The bullet count is capped at one clip: capacity 5 and cost 8 give 5. No end callback is
        // passed, so this fill does not run OnFillBulletsEnd or reopen input.
        arm->OnWeaponFill(std::min(ClipCapacity(), costBullets), nullptr, nullptr);
        arm->OnExit();
    }
}

// The key is recorded on the player even when the HUD has no key widget; the widget handles the
// fall from the hit point.
void ShootView::OnDropKey(int targetId, glm::vec3 hitPoint) {
    if (const auto p = Player()) {
        p->keyTargetId = targetId;
        p->dropKey = true;
    }
    if (LevelKeyInfo* key = levelKeyInfo.Get()) key->OnFallKey(hitPoint);
}

// Shotgun counterpart of the Idle case in ShopDisableRiflt, but without the MaxRound test, so it
// also works on wave levels.
void ShootView::OnShotGunIdle() {
    if (currType != WeaponType::Shotgun) return;
    if (km::Button* b = weaponDepot.Get()) b->interactable = true;
    if (MateSkillContrl* mate = mateSkillContrl.Get())
        if (km::CanvasGroup* g = mate->btn_removeWind.Get()) g->alpha = 1.0f;
}

void ShootView::OnShotGunAim() {
    if (currType != WeaponType::Shotgun) return;
    if (km::Button* b = weaponDepot.Get()) b->interactable = false;
}

// The job is passed to the cue widget when there is one. Without it the job runs at once, so the
// step that follows the cue is not lost.
void ShootView::ShowObstacleCue(const std::string& name, corvane::TargetController* targetCtrl,
                                std::function<void()> doJob) {
    if (ObstacleInfo* info = obstacleInfo.Get())
        info->ShowObstacleCue(name, targetCtrl, std::move(doJob));
    else if (doJob)
        doJob();
}

// ---- settlement ----

void ShootView::OnSettle() {
    constexpr float kTopY = 330.0f;
    constexpr float kWeaponX = 150.0f;
    constexpr double kSlide = 0.5;
    if (km::GameObject* top = rectTop.Get())
        km::UiTweens::AnchorPosY(top->GetComponent<km::RectTransform>(), kTopY, kSlide);
    if (km::GameObject* button = btn_weapon.Get())
        km::UiTweens::AnchorPosX(button->GetComponent<km::RectTransform>(), kWeaponX, kSlide);
    if (MateSkillContrl* mate = mateSkillContrl.Get())
        if (km::CanvasGroup* g = mate->btn_removeWind.Get()) g->GetGameObject()->SetActive(false);
}

void ShootView::OnDestroy() {
    // The status hook is removed and the pending tweens are killed below, so neither starts a
    // round or changes buttons after the view ends. The muzzle effect tables are static and would
    // outlive this view unless emptied here.
    if (Shooter* s = shooter.Get()) s->OnStatusChanged = nullptr;
    StaticObjectManager::muzzleEffectDic().clear();
    StaticObjectManager::muzzleBulletEffectDic().clear();
    // Currency words are reused within one match only.
    ObjectPool::GetInstance()->OnClear();
    ltdAniStart.Kill();
    m_ctrlDelayCall.Kill();
    m_ani.Kill();
}

// Members filled at run time, such as shooter, btnCancel, scoreView and guidePanel, are not
// registered here. transTarget is, although StartLoad replaces its value.
KM_COMPONENT(
    ShootView, "ShootView", km::Field("transTarget", &ShootView::transTarget),
    km::Field("countDown", &ShootView::countDown),
    km::Field("floatingWordContrl", &ShootView::floatingWordContrl),
    km::Field("obstacleInfo", &ShootView::obstacleInfo), km::Field("rewardCtrl", &ShootView::rewardCtrl),
    km::Field("pauseCtrl", &ShootView::pauseCtrl), km::Field("goHand", &ShootView::goHand),
    km::Field("waveCount_cn", &ShootView::waveCount_cn), km::Field("waveCount_en", &ShootView::waveCount_en),
    km::Field("waveText_cn", &ShootView::waveText_cn), km::Field("waveText_en", &ShootView::waveText_en),
    km::Field("levelKeyInfo", &ShootView::levelKeyInfo),
    km::Field("uiProgressTip", &ShootView::uiProgressTip), km::Field("textStage", &ShootView::textStage),
    km::Field("countDownstart", &ShootView::countDownstart), km::Field("rectTop", &ShootView::rectTop),
    km::Field("btn_weapon", &ShootView::btn_weapon), km::Field("weaponDepot", &ShootView::weaponDepot),
    km::Field("TargetScoreStar", &ShootView::TargetScoreStar),
    km::Field("bulletCount", &ShootView::bulletCount), km::Field("cancelTips", &ShootView::cancelTips),
    km::Field("pauseMgr", &ShootView::pauseMgr), km::Field("gobuff", &ShootView::gobuff),
    km::Field("rectTrans", &ShootView::rectTrans), km::Field("subEyeImg", &ShootView::subEyeImg),
    km::Field("subEyeBoader", &ShootView::subEyeBoader),
    km::Field("btnMateSkillInfo", &ShootView::btnMateSkillInfo),
    km::Field("cancleAndroid", &ShootView::cancleAndroid), km::Field("cancelIOS", &ShootView::cancelIOS),
    km::Field("tipsMgr", &ShootView::tipsMgr),
    km::Field("targetStateContrlUI", &ShootView::targetStateContrlUI),
    km::Field("clipController", &ShootView::clipController), km::Field("windUI", &ShootView::windUI),
    km::Field("mateSkillContrl", &ShootView::mateSkillContrl),
    km::Field("totalBullet", &ShootView::totalBullet), km::Field("ringUI", &ShootView::ringUI),
    km::Field("heartPos", &ShootView::heartPos));
