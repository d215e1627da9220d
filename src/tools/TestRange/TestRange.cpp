/*
 * Builds a stand-alone shooting range and drives its rounds. Awake waits for the tables; SetUp
 * then makes the player, the rig and the targets, and last starts a weapon swap. The swap's
 * callback, not SetUp, calls Bind, so the shooter is bound only after its weapon parts are in
 * place. From there the camera's end-of-track callback leads into RoundEnd, which charges the
 * shot, readies the next arrow and calls Refill, while Update serves the keys. player_ and rig_
 * stay empty until SetUp fills them, so the code reached later tests them first.
 */
#include "tools/TestRange/TestRange.h"

#include <algorithm>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "battle/StaticObjectManager.h"
#include "data/TableDefines.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/BGMusic.h"
#include "frame/sound/SoundController.h"
#include "frame/startup/Global.h"
#include "frame/util/OrvexUtils.h"
#include "shooting/aim/AimController.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/MissCollider.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/fields/FieldManager.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

namespace {

constexpr std::string_view kRigTemplate = ResourcePaths::ShootScene;
// The splash's root with the shooting sounds' controller.
constexpr std::string_view kGunSounds = "Prefabs/GunSounds";
// How long the range's obstacle cue stays open.
constexpr float kCueTime = 1.0f;

km::GameObject* Child(km::GameObject* parent, const char* name) {
    km::GameObject* child = km::GameObject::Create(name);
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    return child;
}

}  // namespace

void TestRangeView::ShowObstacleCue(const std::string& name, corvane::TargetController*,
                                    std::function<void()> doJob) {
    km::Trace::Emit("shot", "cue", name);
    corvane::Game::DelayedCall(
        [doJob = std::move(doJob)] {
            // Calling an empty std::function throws, so a cue requested without a job ends here
            // quietly.
            if (doJob) doJob();
        },
        kCueTime, this);
}

// Looks the shooter up through the rig's handle on each call instead of keeping a pointer. The
// result is null until SetUp has stored the rig, so callers must test it.
Shooter* TestRange::shooter() const {
    km::GameObject* r = rig_.Get();
    return r ? r->GetComponent<Shooter>() : nullptr;
}

void TestRange::Awake() {
    // The search goes by tag, so the tag set on the new object below is what stops a second load
    // from adding another one.
    if (!km::GameObject::FindWithTag("Global")) {
        km::GameObject* global = km::GameObject::Create("Global");
        global->SetTag("Global");
        global->AddComponent<BGMusic>();
        global->AddComponent<UIManager>();
        global->AddComponent<Global>();
    }
    if (!SoundController::instance()) km::Instantiate(kGunSounds);
    // The wait can outlast this component. The callback therefore carries a handle and resolves it
    // when it runs, rather than trusting a raw pointer; the other delayed callbacks here follow
    // the same pattern.
    const km::Handle<TestRange> self = GetHandleAs<TestRange>();
    wait_ = corvane::Game::WaitCallUntil([] { return DataManager::Instance().csvData != nullptr; },
                                         [self] {
                                             if (TestRange* r = self.Get()) r->SetUp();
                                         },
                                         this);
}

// The steps build on each other: the battle parameters must be created before CreateSimulate reads
// them, and the targets and the magazine need the player. Each early return leaves the later parts
// unset; a rig that fails to load, for example, leaves player_ filled but shooter() null.
void TestRange::SetUp() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (!proxy) {
        km::Log::Error("TestRange: no level-progress record, no range");
        return;
    }
    proxy->create(1, 100, 100, 100, 1, kHand, GameMode::Play, GameType::TargetPractice, 0);
    // This is a reference to the member, not a copy, because Magazine later hands out the address
    // of challenge_ and the filled row has to stay alive for that.
    corvane::ChallengeDataDefine& challenge = challenge_;
    challenge.ID = 1;
    challenge.ConstraintType = static_cast<int32_t>(Global::Enum_ConstraintType::Count);
    challenge.ConstraintValue = 7;
    player_ = PlayerInfo::CreateSimulate(proxy->param(), challenge, GameType::TargetPractice);
    if (!player_) {
        km::Log::Error("TestRange: no battle player for level 1, no range");
        return;
    }

    const auto asset = Qel::Loader::ResLoaderMgr::Instance().Load(std::string(kRigTemplate), "",
                                                                  Qel::Loader::ResCacheMode::Template);
    // An asset of another type casts to null and so ends in the same error message as a rig
    // without a Shooter.
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    km::GameObject* rigObj = tmpl ? km::Instantiate(*tmpl) : nullptr;
    Shooter* s = rigObj ? rigObj->GetComponent<Shooter>() : nullptr;
    if (!s) {
        km::Log::Errorf("TestRange: {} gave no shooter, no range", kRigTemplate);
        return;
    }
    // Stored only once the Shooter has been found, so a filled rig_ means that the set-up got past
    // this check.
    rig_ = rigObj->GetHandle();
    rigObj->GetTransform().SetPosition(rigPosition);
    if (LocalMoveCamera* cam = s->camTrack.Get()) {
        cam->SetOriginalPos();
        const km::Handle<TestRange> self = GetHandleAs<TestRange>();
        // RoundEnd has no other caller here, so this callback is what moves the range from one
        // shot to the next.
        cam->CameraTrackFinished = [self] {
            if (TestRange* r = self.Get()) r->RoundEnd();
        };
    }
    StaticObjectManager::goField() = range;

    targetMgr_ = TargetManager::Instance(nullptr);
    int rowId = kFirstRowId;
    // Registers one box as a target with a single life. An empty handle returns before rowId is
    // raised, so the ids have no gaps: of three boxes with the second empty, the others get 9001
    // and 9002. The counter runs on through all three lists below.
    const auto add = [&](const km::Handle<km::GameObject>& box, TargetAttribs attrib) {
        km::GameObject* obj = box.Get();
        if (!obj) return;
        corvane::TargetDataDefine row;
        row.ID = rowId++;
        row.Attrib = static_cast<int32_t>(attrib);
        row.Life = 1;
        row.ResourceName = obj->GetName();
        auto target = std::make_unique<TargetObject>();
        target->InitInfo(row, obj, targetMgr_.get(), 0, {}, {});
        if (target->targetCtrl.Get())
            target->InitData();
        else
            target->InitData(nullptr);
        targetMgr_->AddTarget(0, std::move(target));
    };
    for (const auto& box : targets)
        add(box, TargetAttribs::ExistByRound);
    for (const auto& box : penetrableTargets)
        add(box, TargetAttribs::IsPenetrative);
    for (const auto& box : machinegunTargets) {
        add(box, TargetAttribs::ExistByRound);
        // add has moved the target into the manager, so it has to be found again by its collider
        // before that collider can be switched on.
        if (TargetObject* t =
                box.Get() ? targetMgr_->foundTarget(0, box->GetComponent<km::Collider>()) : nullptr)
            t->ActivateCollider(true);
    }
    // Max_Target_Z depends on the registered targets, so this step has to follow the three loops
    // above.
    if (MissCollider* miss = MissCollider::ctorOne()) {
        km::GameObject* root = range.Get();
        miss->SetEnvs(targetMgr_->Max_Target_Z(), MagicNum::MISS_TARGET_OFSSET,
                      root ? &root->GetTransform() : nullptr);
    }

    s->mCurPlayer(player_);
    AimController* aim = s->aimCtrl.Get();
    km::GameObject* pivot = aim ? aim->m_aimTrans.Get() : nullptr;
    if (pivot)
        for (int i = 0; i < kArrowHolders; ++i)
            holders_.push_back(Child(pivot, "ArrowHolder")->GetHandle());
    // The position is relative to the eye's parent, so turning the rig to another lane does not
    // make it stale.
    if (const km::Camera* eye = s->eyeCamera.Get()) s->original_Pos = eye->GetTransform().GetLocalPosition();
    PrintAssist(*s);
    s->OnAimStatusChanged = [self = GetHandleAs<TestRange>()](Aiming_Status status) {
        TestRange* r = self.Get();
        Shooter* sh = r ? r->shooter() : nullptr;
        ArmController* arm = sh ? sh->armCtrl.Get() : nullptr;
        // Every status other than Aim_Start is dropped here.
        if (arm && status == Aiming_Status::Aim_Start) arm->OnAim();
    };
    // Needs challenge_ and player_, both filled above, since Magazine passes them on.
    Magazine(MagazineStep::Init);
    // The weapon button builds its list from the record and the battle parameters set above.
    if (km::GameObject* button = weaponButton.Get()) button->SetActive(true);
    // The first weapon takes the same path as a later swap, but holders_ must be filled before it
    // starts because the callback hands them to the shooter. Without a weapon row nothing is
    // started here, and the shooter stays unbound until a weapon key brings a successful swap.
    const corvane::WeaponDefine* weapon = player_->weapon();
    if (weapon) Swap(weapon->id);
}

// Returns quietly when the range has no magazine corner or no player, so callers need not test for
// either.
void TestRange::Magazine(MagazineStep step) {
    MagazineClipController* clip = clipController.Get();
    if (!clip || !player_) return;
    switch (step) {
        case MagazineStep::Init: {
            corvane::TableData* tables = DataManager::Instance().csvData.get();
            const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge_.ID) : nullptr;
            // A missing level row does not stop the set-up: the corner is then opened with weapon
            // type 0.
            clip->OnInit(&challenge_, static_cast<WeaponType>(level ? level->fittedWeapon : 0), player_);
            break;
        }
        case MagazineStep::Shot:
            clip->ShowCurrBullets(player_->curArrow, player_->bulletsInClip);
            break;
        case MagazineStep::Filled:
            clip->OnFillBullets(player_->bulletsInClip, player_);
            break;
        case MagazineStep::MatchEnd:
            // The bonus is a routine that runs over time, and it is started on the corner's own
            // object rather than on this component.
            km::Routines::Start(clip->GetGameObject(), clip->RecoveryLeftBullets(player_, &challenge_),
                                "recovery");
            break;
    }
}

// Each successful swap ends here, but bound_ lets only the first one through. SetPlayer receives
// raw pointers to the field manager and the view, which is why the manager is kept in a member and
// the view is made a component of this object.
void TestRange::Bind(Shooter& s) {
    if (bound_) return;
    bound_ = true;
    fieldMgr_ = std::make_shared<FieldManager>();
    view_ = GetGameObject()->AddComponent<TestRangeView>()->GetHandleAs<TestRangeView>();
    s.SetPlayer(GameType::TargetPractice, player_, fieldMgr_.get(), view_.Get(), nullptr);
}

// Starts the swap as a routine and finishes the work in its callback, so nothing has changed yet
// when this returns. A failed swap, or a rig that has gone by then, leaves the shooter's holders
// and the clip as they were.
void TestRange::Swap(int weaponId, bool takeClip) {
    const km::Handle<TestRange> self = GetHandleAs<TestRange>();
    km::Routines::Start(GetGameObject(),
                        StaticObjectManager::SwapWeaponNew(
                            weaponId, false,
                            [self, takeClip](bool ok) {
                                TestRange* r = self.Get();
                                Shooter* s = r ? r->shooter() : nullptr;
                                if (!ok || !s) return;
                                const corvane::WeaponDefine* row =
                                    r->player_ ? r->player_->weapon() : nullptr;
                                // The row is read inside the callback because the loader has
                                // written the new weapon by then; read before the swap, it would
                                // give the old weapon's capacity.
                                if (takeClip && row) r->player_->ModifyBulletsClip(row->clipCapcity);
                                // The loader holds the arrows at the model's
                                // node; the range keeps its own holders.
                                s->arrowParentList = r->holders_;
                                // A swap that replaced the crosshair
                                // leaves the new one unmounted.
                                if (r->bound_) s->CrosshairLoaded(StaticObjectManager::goCrossHair1().Get());
                                s->OnChangeShotGun();
                                // Comes last so that the match set-up finds the holders in place.
                                // On the first pass the crosshair step above was skipped, since
                                // bound_ was still false and the set-up mounts the crosshair
                                // itself.
                                r->Bind(*s);
                            }),
                        "swap");
}

// Expects player_ to be set and shots to be left; RoundEnd checks both before calling. Bullets
// still in the clip mean a plain reload and false.
bool TestRange::Refill(Shooter& s) {
    ArmController* arm = s.armCtrl.Get();
    if (player_->bulletsInClip > 0) {
        if (arm) arm->OnReload();
        return false;
    }
    const int left = player_->initedArrowCnt - player_->curArrow;
    const WeaponType type = player_->weaponType();
    // The clip never gets more than the shots that remain. With 7 granted, 5 spent and a capacity
    // of 5, left is 2 and the clip is set to 2.
    player_->bulletsInClip = std::min(player_->currClipCapcity, left);
    // Input stays off during the fill; the machine gun turns it on again in the fill callback, the
    // types outside the shotgun and machine gun in the idle callback.
    Qel::Util::DragProcessor::SetActivated(false);
    if (type == WeaponType::Shotgun) {
        s.isFillingBullet = true;
        s.weaponsDepotState(Shooter::WeaponsDepotState::Disable);
    }
    if (type == WeaponType::Machinegun) s.isStopShoot = true;
    const km::Handle<Shooter> sh = s.GetHandleAs<Shooter>();
    if (!arm) return true;
    // The end of the fill: a shotgun's hand-over; a machine gun fires again; the idle of the other
    // weapons opens input again.
    arm->OnWeaponFill(player_->bulletsInClip, nullptr, [sh, type, self = GetHandleAs<TestRange>()] {
        TestRange* range = self.Get();
        if (range) range->Magazine(MagazineStep::Filled);
        Shooter* r = sh.Get();
        if (!r) return;
        if (type == WeaponType::Shotgun) r->SetRedayState(nullptr);
        if (type == WeaponType::Machinegun) {
            Qel::Util::DragProcessor::SetActivated(true);
            // The remaining shots are counted again when the fill ends: with 2 left the gun is
            // released, with 0 it stays stopped.
            r->isStopShoot =
                range && range->player_ && range->player_->initedArrowCnt - range->player_->curArrow <= 0;
        }
    });
    if (type != WeaponType::Shotgun && type != WeaponType::Machinegun) {
        const int id = player_->weapon() ? player_->weapon()->id : 0;
        arm->OnIdle([sh, id] {
            Shooter* r = sh.Get();
            if (!r) return;
            r->InitScopeCam(id);
            Qel::Util::DragProcessor::SetActivated(true);
        });
    }
    return true;
}

void TestRange::PrintAssist(Shooter& s) {
    // The view's inset scope picture is not there: the range prints the strength it gets.
    const km::Handle<TestRange> self = GetHandleAs<TestRange>();
    // The rounded text is compared, not the number, so small changes print nothing: 0.501 followed
    // by 0.504 gives "0.50" both times.
    s.OnAssistant = [self](float strength) {
        TestRange* r = self.Get();
        if (!r) return;
        std::string shown = fmt::format("{:.2f}", strength);
        if (shown == r->assist_) return;
        r->assist_ = std::move(shown);
        km::Trace::Emit("shot", "assist", r->assist_);
    };
    s.OnAssistantPos = [](km::Handle<km::GameObject>) {};
}

// Charges the shot before anything else, because the remaining count, the magazine display and the
// refill decision all read the player's state after the cost.
void TestRange::RoundEnd() {
    Shooter* s = shooter();
    if (!s || !player_) return;
    player_->CostBullet();
    Magazine(MagazineStep::Shot);
    s->bulletFlying = false;
    // With 7 shots granted and one charged per round, the sixth round leaves 1 and goes on, while
    // the seventh leaves 0 and returns before another arrow is readied.
    if (player_->initedArrowCnt - player_->curArrow <= 0) {
        s->isStopShoot = true;  // the granted shots are spent: a held machine gun stops
        return;
    }
    const std::shared_ptr<ShootData> shot = player_->curShoot();
    // The tests run left to right, so getNewOrResetArrow is not called at all for a shotgun or
    // when there is no shot record; both go straight to a new arrow.
    if (shot && player_->weaponType() != WeaponType::Shotgun &&
        s->getNewOrResetArrow(shot->getHited(), EnvMaterials::None, shot->targetType))
        s->resetPreArrow();
    else
        s->getNewArrow();
    // The arrow is chosen before the refill, and the result tells PlayerOnReady whether a fill has
    // been started.
    const bool needFill = Refill(*s);
    s->PlayerOnReady(false, false, needFill);
}

// No key has any effect until SetUp has stored the rig.
void TestRange::Update() {
    km::GameObject* r = rig_.Get();
    if (!r) return;
    for (const auto& [key, weaponId] : kWeaponKeys) {
        if (!km::Input::GetKeyDown(key)) continue;
        if (!player_) continue;
        if (Shooter* s = shooter())
            if (ArrowObject* old = s->mArrowObj.Get()) {
                // The fake arrows are reached through the old arrow's list, so they are destroyed
                // before the arrow that holds it.
                if (old->fakeArrows)
                    for (const auto& fake : *old->fakeArrows)
                        if (ArrowObject* f = fake.Get()) km::GameObject::Destroy(f->GetGameObject());
                km::GameObject::Destroy(old->GetGameObject());
                // Cleared at once so that the shooter holds no arrow while the swap is running.
                s->mArrowObj = {};
            }
        Swap(weaponId, weaponId == kMachinegunId);
    }
    // The flag latches, so pressing the key again does not start the bonus a second time.
    if (km::Input::GetKeyDown('e') && !matchEnded_) {
        matchEnded_ = true;
        if (Shooter* s = shooter()) s->isStopShoot = true;
        Magazine(MagazineStep::MatchEnd);
    }
    if (km::Input::GetKeyDown(km::KeyCode::Alpha0 + kMachinegunLaneKey))
        r->GetTransform().SetRotation(km::math::Euler(0.0f, kMachinegunLaneYaw, 0.0f));
    // Index 0 belongs to key 1: key 3 reads kLaneYaw[2] and turns the rig to 40 degrees. The
    // rotation is set, not added, so repeated presses leave it unchanged.
    for (size_t lane = 0; lane < kLaneYaw.size(); ++lane) {
        if (!km::Input::GetKeyDown(km::KeyCode::Alpha0 + 1 + static_cast<int>(lane))) continue;
        r->GetTransform().SetRotation(km::math::Euler(0.0f, kLaneYaw[lane], 0.0f));
    }
}

// The names are plain strings, separate from the C++ members: renaming a member does not rename
// its entry here.
KM_COMPONENT(TestRange, "TestRange", km::Field("range", &TestRange::range),
             km::Field("targets", &TestRange::targets),
             km::Field("penetrableTargets", &TestRange::penetrableTargets),
             km::Field("machinegunTargets", &TestRange::machinegunTargets),
             km::Field("weaponButton", &TestRange::weaponButton),
             km::Field("rigPosition", &TestRange::rigPosition),
             km::Field("clipController", &TestRange::clipController));
