// Binding a match: the entrance, the three load bits, the ready step and the obstacle cue; the
// projectile on the weapon between shots; the refill hand-over, the replacement weapon of a
// dungeon battle, the field's camera set-up and the point monsters aim at.
#include <algorithm>
#include <string>

#include "battle/StaticObjectManager.h"
#include "battle/root/LevelHelper.h"
#include "battle/view/PracticeShootView.h"
#include "battle/view/ShootView.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/sound/SoundManager.h"
#include "frame/util/OrvexUtils.h"
#include "modes/dungeon/DungonManager.h"
#include "rewards/RewardRandomInfo.h"
#include "services/ads/ContrastTest.h"
#include "shooting/aim/AimController.h"
#include "shooting/aim/FingerDetect.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/hud/WeaponSystermEnter.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"
#include "targets/fields/FieldManager.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

using Qel::Util::DragProcessor;

namespace {

// Stands in for the eye camera's own field of view as original_Fov, in target practice with the
// persistent banner only.
constexpr float kBannerFov = 55.0f;
constexpr float kFreezeEntranceDelay = 0.02f;
// Replaces the player's initedArrowCnt in a dungeon; actual combat keeps a single arrow.
constexpr int kDungonArrows = 5;
// Added to the time level delay when both apply, so such a level waits 2 + 3 = 5 seconds before
// the status turns Idle.
constexpr float kLotteryWeaponDelay = 2.0f;
constexpr float kTimeLevelDelay = 3.0f;
// Share of the Ready clip that must pass before aiming opens: a clip of 2 s gives a wait of 1.2 s.
constexpr float kReadyShare = 0.6f;
// CheckBulletCount in ShooterReady.cpp uses its own constant of the same name and value. Change
// both together, or GetTheBestWeapon may offer a weapon that the bullet check refuses.
constexpr int kDungonBullets = 10;
// More shots than this left make a weapon a replacement.
constexpr int kReplacementShots = 3;
constexpr float kFieldFarPlane = 3000.0f;
constexpr float kFarPlane = 1300.0f;
constexpr float kDefaultFov = 50.0f;
const glm::vec3 kCameraHome(0.0f, 5.0f, 0.0f);
constexpr const char* kCrossCenter = "cross_center";
constexpr const char* kWomanWarrior = "Woman_Warrior";

// Removes each occurrence, not just the last, so a copy of a copy such as "Box(Clone)(Clone)"
// still gives "Box" and matches the same preference key.
std::string WithoutClone(std::string name) {
    constexpr std::string_view kClone = "(Clone)";
    for (size_t at; (at = name.find(kClone)) != std::string::npos;)
        name.erase(at, kClone.size());
    return name;
}

Qel::Data::PlayerProxy* Proxy() {
    return QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
}

}  // namespace

// ---- binding ----

void Shooter::SetPlayer(GameType gameType, std::shared_ptr<PlayerInfo> player, FieldManager* fm,
                        BaseShootView* view, std::function<void()> done) {
    // Leaves before anything is touched: the previous binding stays as it was and done is not
    // called.
    if (!player) {
        km::Log::Error("Shooter.SetPlayer: no player, no match");
        return;
    }
    mFm = fm;
    // Besides giving access to the view, this handle tells later steps whether the field still
    // exists, as mFm is a raw pointer that cannot tell by itself.
    baseView = view ? view->GetHandleAs<BaseShootView>() : km::Handle<BaseShootView>();
    mCurPlayer_ = std::move(player);
    if (LocalMoveCamera* cam = camTrack.Get()) cam->loadEnvCollisionFx(gameType);
    // Only clears the watch mode early for a playing user; Set_Load_Status writes the final value
    // once everything is loaded.
    if (mCurPlayer_->mode == GameMode::Play) DragProcessor::SetWatchMode(false);
    fDetector = std::make_shared<FingerDetect>(eyeCamera, mCurPlayer_->curHand);
    // Saved so that JumpFieldAttendAnim can put it back after the entrance. The banner value must
    // come after this line, or it would be overwritten.
    if (const km::Camera* eye = eyeCamera.Get()) original_Fov = eye->fieldOfView;
    if (ContrastTest::persistentBanner && gameType == GameType::TargetPractice) original_Fov = kBannerFov;
    if (const km::Camera* gun = gunCamera.Get()) original_gun_fov = gun->fieldOfView;
    // The ready step runs `done`: it is kept before the entrance starts, since an entrance
    // without a clip ends at once.
    OnAttendAnimEnd = std::move(done);
    // Drops what an earlier binding left waiting, so that its start message or delayed call cannot
    // trigger an entrance in this match.
    startListener_.Cancel();
    corvane::Game::CancelCall(s_delayedCall);
    s_delayedCall = {};

    int arrows = 1;
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    // Two ways into the match: actual combat jumps over the entrance and reports through
    // JumpFieldAttendAnim, while the other modes go through StartAnimation, at once or on the
    // start message. Either way the result ends in Set_Load_Status.
    if (gameType == GameType::ActualCombat) {
        if (mFm)
            mFm->JumpAttend([self](Shoot_Res_Status status) {
                if (Shooter* s = self.Get()) s->JumpFieldAttendAnim(status);
            });
    } else {
        // The obstacle check stands first so that it runs even without a field. It needs
        // mCurPlayer_, which is why the player is bound above.
        if (CheckNewObstacle() && mFm) mFm->AttendAnimOk = true;
        arrows = DungonManager::Instance().IsDungon ? kDungonArrows : mCurPlayer_->initedArrowCnt;
        auto* shootView = dynamic_cast<ShootView*>(view);
        mView = shootView ? shootView->GetHandleAs<ShootView>() : km::Handle<ShootView>();
        if (shootView) {
            km::Messenger::MarkAsPermanent(LevelHelper::kStart);
            // No callback is given here, so this call sets no load bit; the one that reports its
            // end is made in StartAnimation.
            if (mFm) mFm->PlayAttend(nullptr);
            if (LevelHelper::IsInGame()) {
                StartAnimation();
            } else {
                // Before the game has started, the entrance gets 0.02 s to run and is then paused,
                // and the listener for the start message is only added at that point.
                s_delayedCall = corvane::Game::DelayedCall(
                    [self] {
                        Shooter* s = self.Get();
                        if (!s) return;
                        // The view is asked first, for mFm may dangle once the view is gone.
                        if (s->mFm && s->baseView.Get()) s->mFm->SafePause();
                        s->startListener_ =
                            km::Subscription(km::Messenger::AddListener<>(LevelHelper::kStart, [self] {
                                if (Shooter* sh = self.Get()) {
                                    // Cancels itself before starting, so a repeated start message
                                    // does not play the entrance again for this binding.
                                    sh->startListener_.Cancel();
                                    sh->StartAnimation();
                                }
                            }));
                    },
                    kFreezeEntranceDelay, this);
            }
        }
    }

    if (AimController* aim = aimCtrl.Get()) {
        const GamePredata& tuning = GamePredata::Instance();
        aim->Init(tuning.CameraHorizontalFreeRange.Min, tuning.CameraHorizontalFreeRange.Max,
                  tuning.CameraVerticalFreeRange.Min, tuning.CameraVerticalFreeRange.Max, mCurPlayer_);
    }
    HandLike(mCurPlayer_->curHand);
    mDefaultDrawSpeed = 1.0f;
    mDefaultDrawTime = 1.2f;
    const corvane::WeaponDefine* weapon = mCurPlayer_->weapon();
    // With no weapon the arrow id falls back to 0. The Arrow_Loaded bit follows when the arrow is
    // delivered.
    LoadArrow(arrows, weapon ? weapon->baseArrowID : 0);
    // In target practice the crosshair already exists and is bound right here, which sets its load
    // bit during this call. The other modes set up the arm with the weapon instead.
    if (gameType == GameType::TargetPractice) {
        CrosshairLoaded(StaticObjectManager::goCrossHair1().Get());
    } else if (ArmController* arm = armCtrl.Get()) {
        arm->InitWeaponInfo(weapon ? weapon->id : 0, mCurPlayer_.get());
    }
    if (auto* practice = dynamic_cast<PracticeShootView*>(view)) {
        practice->InitFireAnimLength();
        practice->ShowCurBullets();
        // A rate of zero or less leaves the displayed shoot speed alone.
        if (const ArmController* arm = armCtrl.Get(); arm && arm->shootIncreaseRate > 0.0f)
            practice->OnModifyShootSpeed(arm->shootIncreaseRate);
    }
}

void Shooter::StartAnimation() {
    // The view owns the field environment: once it is gone there is no entrance to play.
    if (!baseView.Get()) mFm = nullptr;
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    const int level = mCurPlayer_ ? mCurPlayer_->choosenFieldID : 0;
    // The guide of a level never applies here (UIManager::ExecuteGuideAni), so the entrance plays.
    if (!UIManager::ExecuteGuideAni(level)) {
        const auto entranceEnded = [self](Shoot_Res_Status bits) {
            if (Shooter* s = self.Get()) s->Set_Load_Status(bits);
        };
        // Without a field the end is reported immediately; otherwise the AttendAnim bit would not
        // come and OnReady would not run.
        if (mFm)
            mFm->PlayAttend(entranceEnded);
        else
            entranceEnded(Shoot_Res_Status::AttendAnim);
    }
    // From here on the weapon in use for the level's fittedWeapon is swapped in. A level without a
    // table row ends the method, but the entrance above is already under way.
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* row = tables ? tables->GetLevelByID(level) : nullptr;
    if (!row) return;
    const int32_t weaponId = corvane::Player::instance().GetWeaponInUse(row->fittedWeapon);
    // The routine is started on the game's object, not on the shooter's.
    if (corvane::Game* host = corvane::Game::instance())
        km::Routines::Start(host->GetGameObject(),
                            StaticObjectManager::SwapWeaponNew(weaponId, false, [](bool) {}),
                            "SwapWeaponNew");
}

// ---- load bits ----

void Shooter::CrosshairLoaded(km::GameObject* crosshair) {
    if (!crosshair) return;
    if (km::GameObject* mount = m_transCrosshairPos.Get()) {
        OrvexUtils::AddChild(crosshair, &mount->GetTransform());
        StaticObjectManager::UpdateCrosshairPos(&crosshair->GetTransform());
    }
    CrosshairObject* cross = crosshair->GetComponent<CrosshairObject>();
    crosshairCtrl = cross ? cross->GetHandleAs<CrosshairObject>() : km::Handle<CrosshairObject>();
    InitCrosshairState();
    // The centre becomes the fire point of MachinegunTouchFire, so a crosshair lacking it does not
    // count as loaded.
    km::Transform* centre = OrvexUtils::FindChild(&crosshair->GetTransform(), kCrossCenter);
    if (!centre) {
        km::Log::Errorf("Shooter.CrosshairLoaded: {} has no {}, input stays closed", crosshair->GetName(),
                        kCrossCenter);
        // Cleared so that no centre of an earlier crosshair stays in use; MachinegunTouchFire
        // fires nothing without it.
        m_transScopePos = {};
        return;
    }
    // Must be set before the load bit, because Set_Load_Status may copy it into the aim controller
    // during that very call.
    m_transScopePos = centre->GetGameObject()->GetHandle();
    Set_Load_Status(Shoot_Res_Status::Crosshair_Loaded);
}

// Asks for the first projectile of a match; getNewArrow later takes further ones from the same
// manager. Both deliver through AddArrowToWeapon.
void Shooter::LoadArrow(int totalArrows, int arrowID) {
    arrowManager = ArrowManager::getInstance(arrowID, totalArrows);
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    arrowManager->getArrow([self](ArrowObject* arrow) {
        if (Shooter* s = self.Get()) s->AddArrowToWeapon(arrow);
    });
}

// The first holder takes the real arrow and each other holder a fake one, so three holders mean
// one real arrow and two fakes. A null arrow leaves the load bit unset.
void Shooter::AddArrowToWeapon(ArrowObject* arrow) {
    if (!arrow) return;
    Go_Arrow = arrow->GetGameObject()->GetHandle();
    mArrowObj = arrow->GetHandleAs<ArrowObject>();
    if (!arrowParentList.empty()) {
        if (km::GameObject* holder = arrowParentList.front().Get()) {
            OrvexUtils::AddChild(arrow->GetGameObject(), &holder->GetTransform());
            // Local rotation and position are cleared after the parenting, so the arrow sits
            // exactly on its holder.
            arrow->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
            arrow->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        }
        const int fakes = static_cast<int>(arrowParentList.size()) - 1;
        if (arrowManager && arrow->InitFakeArrowArray(fakes)) {
            const km::Handle<Shooter> self = GetHandleAs<Shooter>();
            const km::Handle<ArrowObject> main = arrow->GetHandleAs<ArrowObject>();
            for (int i = 0; i < fakes; ++i)
                arrowManager->GetFakeArrow([self, main](ArrowObject* fake) {
                    Shooter* s = self.Get();
                    ArrowObject* m = main.Get();
                    // A fake is handed over only while both the shooter and the main arrow exist.
                    // Otherwise nobody would own it, so it is destroyed here.
                    if (s && m)
                        m->AddFakeArrow(fake, s->arrowParentList);
                    else
                        km::GameObject::Destroy(fake->GetGameObject());
                });
        }
    }
    // Set whether or not the fakes have come, and even when the weapon has no holder: only the
    // real arrow counts as loaded.
    Set_Load_Status(Shoot_Res_Status::Arrow_Loaded);
}

// End of the jumped entrance: the field of view saved by SetPlayer is put back before the bits are
// passed on.
void Shooter::JumpFieldAttendAnim(Shoot_Res_Status status) {
    if (km::Camera* eye = eyeCamera.Get()) eye->fieldOfView = original_Fov;
    Set_Load_Status(status);
}

// Collects the loading results in whatever order they arrive. The blocks test the collected bits,
// not just the new ones, so they run again on later calls; a new arrow between shots, for example,
// plays the idle animation and binds the aim controller once more.
void Shooter::Set_Load_Status(Shoot_Res_Status bits) {
    loadStatus = Shoot_ResCls::set(loadStatus, bits);
    if (Shoot_ResCls::check(loadStatus, Shoot_Res_Status::Crosshair_Loaded)) {
        prepareBowAnimSpeed();
        PlayBowAnimation(Bow_Anim::idle);
    }
    if (Shoot_ResCls::check(loadStatus, Shoot_Res_Status::All_Done)) {
        AimController* aim = aimCtrl.Get();
        km::Camera* eye = eyeCamera.Get();
        if (!aim || !eye) return;
        aim->eye = eye->GetGameObject()->GetHandle();
        // Installed only when no query is set yet. It holds the player weakly, so the aim
        // controller does not keep an old match's player alive, and answers LeftHand once that
        // player is gone.
        if (!aim->curHandLike) {
            const std::weak_ptr<PlayerInfo> player = mCurPlayer_;
            aim->curHandLike = [player] {
                const std::shared_ptr<PlayerInfo> p = player.lock();
                return p ? p->curHand : Hand::LeftHand;
            };
        }
        aim->scope = m_transScopePos;
        // Called for its effect, not its result: the next line reads the _targetMgr field
        // directly.
        targetMgr();
        aim->targetMgr = _targetMgr;
        DragProcessor::SetWatchMode(mCurPlayer_ && mCurPlayer_->mode == GameMode::Watch);
    }
    // Compares the bits of this call, not the collected ones, so a later arrow or crosshair does
    // not start the ready step again. It also means that the ready step does not wait for those
    // two.
    if (bits == Shoot_Res_Status::AttendAnim) OnReady();
}

// ---- the ready step ----

void Shooter::OnReady() {
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    BaseShootView* view = baseView.Get();
    // With a new obstacle the ready step waits for the end of the cue; without a view to show it,
    // the match goes on directly.
    if (isExistNewObstacle && view) {
        view->ShowObstacleCue(obstacleName, promptTarget.Get(), [self] {
            if (Shooter* s = self.Get()) s->OnShootReady();
        });
    } else {
        // The guide edition, which would open its panel first, is off in this game.
        OnShootReady();
    }
    // Not tied to the cue: the flash may play while the cue is still showing.
    if (mCurPlayer_ && UIManager::openTargetFlash(mCurPlayer_->choosenFieldID)) targetMgr()->PlayFlashAni();
}

void Shooter::OnShootReady() {
    const int level = mCurPlayer_ ? mCurPlayer_->choosenFieldID : 0;
    // Only the change to Idle is put off by this delay. OnAttendAnimEnd and the drag setting below
    // take effect straight away.
    float delay =
        RewardRandomInfo::CheckReward(level) == LotteryResults::RewardWeapon ? kLotteryWeaponDelay : 0.0f;
    if (mCurPlayer_ && mCurPlayer_->ConstraintType == Global::Enum_ConstraintType::Time)
        delay += kTimeLevelDelay;
    // A repeated ready step replaces the waiting one, so an older timer cannot force Idle in the
    // middle of a later action.
    corvane::Game::CancelCall(readyCall_);
    readyCall_ = {};
    if (delay > 0.0f) {
        const km::Handle<Shooter> self = GetHandleAs<Shooter>();
        readyCall_ = corvane::Game::DelayedCall(
            [self] {
                if (Shooter* s = self.Get()) s->Status(Shoot_Status::Idle);
            },
            delay, this);
    } else {
        Status(Shoot_Status::Idle);
    }
    // The callback is not cleared after use, so it runs once for each ready step.
    if (OnAttendAnimEnd) OnAttendAnimEnd();
    DragProcessor::SetAllowMoveInShoot(CurWeaponType() == WeaponType::Shotgun);
}

// Goes through the rounds from 0 to maxRoundIndex inclusive and stops at the first obstacle whose
// key is not yet stored. Further new ones stay unmarked and can be found by a later call. The flag
// is not reset here, so a find from an earlier call still returns true.
bool Shooter::CheckNewObstacle() {
    if (!mCurPlayer_) return isExistNewObstacle;
    km::Preferences& prefs = km::Preferences::Instance();
    TargetManager* mgr = targetMgr();
    for (int round = 0; round <= mCurPlayer_->maxRoundIndex; ++round) {
        for (TargetObject* t : mgr->FoundPromptTarget(round)) {
            corvane::TargetController* ctrl = t->targetCtrl.Get();
            if (!ctrl || ctrl->promptType == corvane::TargetController::TargetPromptType::None) continue;
            const km::GameObject* obj = t->m_objShape.Get();
            const std::string name = WithoutClone(obj ? obj->GetName() : std::string());
            // The warrior figure is only skipped in the new-crown settlement or the guide edition.
            if (name == kWomanWarrior && UIManager::isNewCrownSettle) continue;
            // A controller of the Woman type is accepted only if its shape has the warrior's name.
            if (ctrl->TcType == corvane::TargetController::ObstacleType::Woman && name != kWomanWarrior)
                continue;
            // Variants share the part before the first underscore: "Woman_Warrior" is stored as
            // "Woman". A name without an underscore is used whole, since npos takes the entire
            // string.
            const std::string key = name.substr(0, name.find('_'));
            if (prefs.HasKey(key)) continue;
            // Stored at the moment of the find, not after the cue, so the obstacle is not
            // announced again even if the match ends before the cue is shown.
            prefs.SetInt(key, 1);
            obstacleName = name;
            promptTarget = ctrl->GetHandleAs<corvane::TargetController>();
            isExistNewObstacle = true;
            return true;
        }
    }
    return isExistNewObstacle;
}

// ---- the projectile between shots ----

void Shooter::getNewArrow() {
    Go_Arrow = {};
    // The weapon counts as unloaded until AddArrowToWeapon sets the bit again. mArrowObj is left
    // alone and refers to the previous arrow until then.
    Clear_Load_Status(Shoot_Res_Status::Arrow_Loaded);
    km::Trace::Emit("shot", "arrow", "new");
    if (!arrowManager) return;
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    arrowManager->getArrow([self](ArrowObject* arrow) {
        if (Shooter* s = self.Get()) s->AddArrowToWeapon(arrow);
    });
}

// Puts the arrow already in use back on the weapon. The load bits stay as they are, because no new
// arrow is requested.
void Shooter::resetPreArrow() {
    km::Trace::Emit("shot", "arrow", "reuse");
    ArrowObject* arrow = mArrowObj.Get();
    if (!arrow) return;
    // Forgets the last target, which getNewOrResetArrow would otherwise read for the next shot.
    arrow->final_to = nullptr;
    arrow->GetGameObject()->SetActive(true);
    arrow->HideArrowEffect(true);
    arrow->ShowFakeArrow();
    arrow->GetTransform().SetLocalPosition(glm::vec3(0.0f));
    arrow->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
    arrow->ResetSubArrowObject();
}

// Ground and wall give false in both cases. A miss gives true unless the object type is Target; a
// hit gives true only if the arrow's final target is penetrative. Without an arrow or final target
// the flags are 0, so a hit gives false.
bool Shooter::getNewOrResetArrow(bool hitted, EnvMaterials /*missTag*/, HitObjectType objType) const {
    const ArrowObject* arrow = mArrowObj.Get();
    const TargetObject* finalTarget = arrow ? arrow->final_to : nullptr;
    const int32_t flags = finalTarget ? finalTarget->viewAttribute() : 0;
    const bool groundOrWall = objType == HitObjectType::Ground || objType == HitObjectType::Wall;
    if (!hitted) return !groundOrWall && objType != HitObjectType::Target;
    return !groundOrWall && TargetAttriExt::check(flags, TargetAttribs::IsPenetrative);
}

// ---- hand-overs ----

void Shooter::SetStatusAim() {
    Status(Shoot_Status::Aiming);
    // A shotgun takes the aiming status even while dragging is off, but then without the gauge
    // sound.
    if (CurWeaponType() == WeaponType::Shotgun && !DragProcessor::IsActivated()) return;
    Qel::Sound::SoundManager::Instance().PlaySoundfx(Qel::Sound::SoundEnum::SE_GAUGE, false);
}

void Shooter::SetRedayState(std::function<void()> OnRoundChange) {
    ArmController* arm = armCtrl.Get();
    // Without an arm nothing is scheduled and OnRoundChange is not called.
    if (!arm) return;
    const km::Handle<Shooter> self = GetHandleAs<Shooter>();
    arm->OnReday(nullptr, [self, OnRoundChange = std::move(OnRoundChange)](km::Animator* animator,
                                                                           const std::string&) {
        Shooter* s = self.Get();
        if (!s) return;
        const float wait = kReadyShare * GetClipLength(animator, "Ready");
        // Restarting the ready animation replaces the earlier wait, so the hand-over below happens
        // once, timed by the latest clip.
        corvane::Game::CancelCall(s->redayCall_);
        s->redayCall_ = corvane::Game::DelayedCall(
            [self, OnRoundChange] {
                // Looked up again because the shooter can disappear during the wait.
                Shooter* sh = self.Get();
                if (!sh) return;
                // Comes before dragging is switched on, and SetStatusAim looks at that switch: if
                // it is still off, a shotgun gets no gauge sound here.
                sh->SetStatusAim();
                DragProcessor::SetActivated(true);
                sh->isFillingBullet = false;
                sh->weaponsDepotState(WeaponsDepotState::Enable);
                if (OnRoundChange) OnRoundChange();
            },
            wait, s);
    });
}

// Returns the first owned weapon, by falling orderNum, with more than three shots left. The sorted
// list is kept in mWeaponListByOrder, so a weapon gained later is not considered until that field
// is cleared.
int Shooter::GetTheBestWeapon() {
    if (!mWeaponListByOrder) {
        std::vector<const corvane::WeaponDefine*> list;
        corvane::TableData* tables = DataManager::Instance().csvData.get();
        for (const int32_t id : WeaponSystermEnter::owendWeaponList())
            if (const corvane::WeaponDefine* w = tables ? tables->GetWeaponByid(id) : nullptr)
                list.push_back(w);
        // The stable sort keeps weapons of equal orderNum in the order of the owned list, so the
        // choice is repeatable.
        std::stable_sort(list.begin(), list.end(),
                         [](const corvane::WeaponDefine* a, const corvane::WeaponDefine* b) {
                             return a->orderNum > b->orderNum;
                         });
        mWeaponListByOrder = std::move(list);
    }
    const bool rifleBattle = CurWeaponType() == WeaponType::Riflt;
    if (mWeaponListByOrder->empty()) return rifleBattle ? 1 : 23;
    const Qel::Data::PlayerProxy* proxy = Proxy();
    const bool cell = proxy && proxy->param().cellIndex != 0;
    corvane::Player& player = corvane::Player::instance();
    for (const corvane::WeaponDefine* w : *mWeaponListByOrder) {
        // In a dungeon cell the stored number is bullets used, so it is turned round: 6 used
        // leaves 4 and qualifies, 7 used leaves 3 and does not. The clamp holds the result between
        // 0 and 10 if the count is out of range.
        const int left = cell ? std::clamp(kDungonBullets - player.GetDungonBullet(w->id), 0, kDungonBullets)
                              : player.GetWeaponBulletCount(w->id);
        if (left > kReplacementShots) return w->id;
    }
    // Reached when no owned weapon has enough shots; the default is returned without looking at
    // its own bullets.
    return rifleBattle ? StaticObjectManager::kDefaultRifle : StaticObjectManager::kDefaultShotgun;
}

// ---- the field ----

void Shooter::adjustCamera(const std::string& field_name, const corvane::FieldDataDefine* field_cfg) {
    const float farPlane = field_name == "field" ? kFieldFarPlane : kFarPlane;
    km::Camera* eye = eyeCamera.Get();
    LocalMoveCamera* follow = camTrack.Get();
    // The eye, gun and follow cameras get the same far plane; any of them may be absent.
    for (km::Camera* c : {eye, gunCamera.Get(), follow ? follow->curCamera.Get() : nullptr})
        if (c) c->farClipPlane = farPlane;
    // Moves the eye camera's parent, not the camera, so the camera's own local offset is kept.
    if (eye)
        if (km::Transform* holder = eye->GetTransform().GetParent()) holder->SetLocalPosition(kCameraHome);
    if (follow) follow->GetTransform().SetLocalPosition(kCameraHome);
    corvane::TableData* tables = DataManager::Instance().csvData.get();
    const corvane::LevelDefine* level = tables && field_cfg ? tables->GetLevelByID(field_cfg->ID) : nullptr;
    if (!level)
        km::Log::Errorf("Shooter.adjustCamera: no level row for field {}, field of view {}",
                        field_cfg ? field_cfg->ID : 0, kDefaultFov);
    if (!eye) return;
    // A level fov of 0 counts as not set and gives 50, the same as an unknown level. SetPlayer
    // saves this value as original_Fov if it runs afterwards.
    eye->fieldOfView = level && level->fov != 0 ? static_cast<float>(level->fov) : kDefaultFov;
}

// Each call draws a new point around the player's centre, or around the shooter itself without an
// aim controller.
glm::vec3 Shooter::GetPlayerTargetPos() const {
    km::Random& random = km::Random::Global();
    const AimController* aim = aimCtrl.Get();
    const glm::vec3 centre = aim ? aim->GetPlayerCenter() : GetTransform().GetPosition();
    const float x = random.Range(offsetScopeX.x, offsetScopeX.y);
    const float y = random.Range(offsetScopeY.x, offsetScopeY.y);
    // The vertical offset is subtracted: a drawn y of 0.5 puts the point 0.5 below the centre, so
    // positive bounds in offsetScopeY reach downwards.
    return centre + glm::vec3(x, -y, 0.0f);
}
