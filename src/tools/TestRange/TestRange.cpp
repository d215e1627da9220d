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
#include "shooting/aim/FingerDetect.h"
#include "shooting/arm/ArmController.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/hud/MagazineClipController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowManager.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/shooter/MissCollider.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

namespace {

constexpr std::string_view kRigTemplate = ResourcePaths::ShootScene;
// The splash's root with the shooting sounds' controller.
constexpr std::string_view kGunSounds = "Prefabs/GunSounds";
// The crosshair's centre, in front of the eye.
constexpr glm::vec3 kCrossCenter{0.0f, 0.0f, 0.5f};

km::GameObject* Child(km::GameObject* parent, const char* name) {
    km::GameObject* child = km::GameObject::Create(name);
    child->GetTransform().SetParent(&parent->GetTransform(), false);
    return child;
}

}  // namespace

Shooter* TestRange::shooter() const {
    km::GameObject* r = rig_.Get();
    return r ? r->GetComponent<Shooter>() : nullptr;
}

void TestRange::Awake() {
    if (!km::GameObject::FindWithTag("Global")) {
        km::GameObject* global = km::GameObject::Create("Global");
        global->SetTag("Global");
        global->AddComponent<BGMusic>();
        global->AddComponent<UIManager>();
        global->AddComponent<Global>();
    }
    if (!SoundController::instance()) km::Instantiate(kGunSounds);
    const km::Handle<TestRange> self = GetHandleAs<TestRange>();
    wait_ = corvane::Game::WaitCallUntil([] { return DataManager::Instance().csvData != nullptr; },
                                         [self] {
                                             if (TestRange* r = self.Get()) r->SetUp();
                                         },
                                         this);
}

void TestRange::SetUp() {
    Qel::Data::PlayerProxy* proxy =
        QelCore::Core::DCore ? QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>() : nullptr;
    if (!proxy) {
        km::Log::Error("TestRange: no level-progress record, no range");
        return;
    }
    proxy->create(1, 100, 100, 100, 1, kHand, GameMode::Play, GameType::TargetPractice, 0);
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
    const auto tmpl = std::dynamic_pointer_cast<const km::Template>(asset);
    km::GameObject* rigObj = tmpl ? km::Instantiate(*tmpl) : nullptr;
    Shooter* s = rigObj ? rigObj->GetComponent<Shooter>() : nullptr;
    if (!s) {
        km::Log::Errorf("TestRange: {} gave no shooter, no range", kRigTemplate);
        return;
    }
    rig_ = rigObj->GetHandle();
    rigObj->GetTransform().SetPosition(rigPosition);
    if (LocalMoveCamera* cam = s->camTrack.Get()) {
        cam->SetOriginalPos();
        const km::Handle<TestRange> self = GetHandleAs<TestRange>();
        cam->CameraTrackFinished = [self] {
            if (TestRange* r = self.Get()) r->RoundEnd();
        };
        cam->loadEnvCollisionFx(GameType::TargetPractice);
    }
    StaticObjectManager::goField() = range;

    targetMgr_ = TargetManager::Instance(nullptr);
    int rowId = kFirstRowId;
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
            s->arrowParentList.push_back(Child(pivot, "ArrowHolder")->GetHandle());
    if (const km::Camera* eye = s->eyeCamera.Get()) {
        s->original_Fov = eye->fieldOfView;
        s->original_Pos = eye->GetTransform().GetLocalPosition();
    }
    if (const km::Camera* gun = s->gunCamera.Get()) s->original_gun_fov = gun->fieldOfView;
    if (km::GameObject* mount = s->m_transCrosshairPos.Get()) {
        km::GameObject* crosshair = Child(mount, "Crosshair");
        s->crosshairCtrl = crosshair->AddComponent<CrosshairObject>()->GetHandleAs<CrosshairObject>();
        km::GameObject* centre = Child(crosshair, "cross_center");
        centre->GetTransform().SetLocalPosition(kCrossCenter);
        s->m_transScopePos = centre->GetHandle();
    }
    BindAim(*s);
    Qel::Util::DragProcessor::SetWatchMode(false);
    s->loadStatus = Shoot_ResCls::set(Shoot_Res_Status::Crosshair_Loaded, Shoot_Res_Status::AttendAnim);
    s->Status(Shoot_Status::Idle);
    s->OnAimStatusChanged = [self = GetHandleAs<TestRange>()](Aiming_Status status) {
        TestRange* r = self.Get();
        Shooter* sh = r ? r->shooter() : nullptr;
        ArmController* arm = sh ? sh->armCtrl.Get() : nullptr;
        if (arm && status == Aiming_Status::Aim_Start) arm->OnAim();
    };
    for (const auto& h : s->arrowParentList)
        holders_.push_back(h);
    Magazine(MagazineStep::Init);
    const corvane::WeaponDefine* weapon = player_->weapon();
    if (weapon) Swap(weapon->id);
}

void TestRange::Magazine(MagazineStep step) {
    MagazineClipController* clip = clipController.Get();
    if (!clip || !player_) return;
    switch (step) {
        case MagazineStep::Init: {
            corvane::TableData* tables = DataManager::Instance().csvData.get();
            const corvane::LevelDefine* level = tables ? tables->GetLevelByID(challenge_.ID) : nullptr;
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
            km::Routines::Start(clip->GetGameObject(), clip->RecoveryLeftBullets(player_, &challenge_),
                                "recovery");
            break;
    }
}

void TestRange::Swap(int weaponId) {
    const km::Handle<TestRange> self = GetHandleAs<TestRange>();
    km::Routines::Start(GetGameObject(),
                        StaticObjectManager::SwapWeaponNew(weaponId, false,
                                                           [self](bool ok) {
                                                               TestRange* r = self.Get();
                                                               Shooter* s = r ? r->shooter() : nullptr;
                                                               if (!ok || !s) return;
                                                               // The loader holds the arrows at the model's
                                                               // node; the range keeps its own holders.
                                                               s->arrowParentList = r->holders_;
                                                               r->NewPool();
                                                               s->OnChangeShotGun();
                                                           }),
                        "swap");
}

bool TestRange::CostShot(Shooter& s) {
    player_->CostBullet();
    Magazine(MagazineStep::Shot);
    ArmController* arm = s.armCtrl.Get();
    const int left = player_->initedArrowCnt - player_->curArrow;
    if (left <= 0) return false;
    if (!arm) return true;
    if (player_->bulletsInClip > 0) {
        arm->OnReload();
        return true;
    }
    const int refill = std::min(player_->currClipCapcity, left);
    player_->bulletsInClip = refill;
    s.isFillingBullet = true;
    arm->OnWeaponFill(refill, nullptr, [self = GetHandleAs<TestRange>()] {
        TestRange* r = self.Get();
        if (Shooter* sh = r ? r->shooter() : nullptr) sh->isFillingBullet = false;
        if (r) r->Magazine(MagazineStep::Filled);
    });
    const WeaponType type = player_->weaponType();
    if (type != WeaponType::Shotgun && type != WeaponType::Machinegun) arm->OnIdle(nullptr);
    return true;
}

void TestRange::BindAim(Shooter& s) {
    km::Camera* eye = s.eyeCamera.Get();
    s.fDetector = std::make_shared<FingerDetect>(s.eyeCamera, player_->curHand);
    if (AimController* aim = s.aimCtrl.Get()) {
        const GamePredata& tuning = GamePredata::Instance();
        aim->Init(tuning.CameraHorizontalFreeRange.Min, tuning.CameraHorizontalFreeRange.Max,
                  tuning.CameraVerticalFreeRange.Min, tuning.CameraVerticalFreeRange.Max, player_);
        aim->eye = eye ? eye->GetGameObject()->GetHandle() : km::Handle<km::GameObject>();
        aim->scope = s.m_transScopePos;
        aim->targetMgr = targetMgr_;
        const std::weak_ptr<PlayerInfo> player = player_;
        aim->curHandLike = [player] {
            const std::shared_ptr<PlayerInfo> p = player.lock();
            return p ? p->curHand : Hand::LeftHand;
        };
    }
    s.HandLike(player_->curHand);
    // The view's inset scope picture is not there yet: the range prints the strength it gets.
    const km::Handle<TestRange> self = GetHandleAs<TestRange>();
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

void TestRange::NewPool() {
    const corvane::WeaponDefine* weapon = player_ ? player_->weapon() : nullptr;
    if (!weapon) return;
    ArrowManager::clearInstance();
    pool_ = ArrowManager::getInstance(weapon->baseArrowID, player_->initedArrowCnt);
    TakeArrow();
}

void TestRange::TakeArrow() {
    Shooter* s = shooter();
    if (!s || !pool_ || s->arrowParentList.empty()) return;
    const km::Handle<TestRange> self = GetHandleAs<TestRange>();
    const std::shared_ptr<ArrowManager> pool = pool_;
    pool_->getArrow([self, pool](ArrowObject* arrow) {
        TestRange* r = self.Get();
        Shooter* s = r ? r->shooter() : nullptr;
        km::GameObject* holder = s ? s->arrowParentList.front().Get() : nullptr;
        if (!holder) return;
        OrvexUtils::AddChild(arrow->GetGameObject(), &holder->GetTransform());
        arrow->GetTransform().SetLocalRotation(glm::identity<glm::quat>());
        arrow->GetTransform().SetLocalPosition(glm::vec3(0.0f));
        s->mArrowObj = arrow->GetHandleAs<ArrowObject>();
        s->loadStatus = Shoot_ResCls::set(s->loadStatus, Shoot_Res_Status::Arrow_Loaded);
        if (r->player_->weaponType() != WeaponType::Shotgun) return;
        const int fakes = static_cast<int>(s->arrowParentList.size()) - 1;
        if (!arrow->InitFakeArrowArray(fakes)) return;
        const km::Handle<ArrowObject> main = arrow->GetHandleAs<ArrowObject>();
        for (int i = 0; i < fakes; ++i)
            pool->GetFakeArrow([self, main](ArrowObject* fake) {
                TestRange* r = self.Get();
                Shooter* s = r ? r->shooter() : nullptr;
                ArrowObject* m = main.Get();
                if (s && m)
                    m->AddFakeArrow(fake, s->arrowParentList);
                else
                    km::GameObject::Destroy(fake->GetGameObject());
            });
    });
}

void TestRange::RoundEnd() {
    Shooter* s = shooter();
    if (!s || !CostShot(*s)) return;
    TakeArrow();
    s->bulletFlying = false;
    s->PlayerOnReady(false, false, false);
}

void TestRange::Update() {
    km::GameObject* r = rig_.Get();
    if (!r) return;
    for (const auto& [key, weaponId] : kWeaponKeys) {
        if (!km::Input::GetKeyDown(key)) continue;
        if (!player_) continue;
        if (Shooter* s = shooter())
            if (ArrowObject* old = s->mArrowObj.Get()) {
                if (old->fakeArrows)
                    for (const auto& fake : *old->fakeArrows)
                        if (ArrowObject* f = fake.Get()) km::GameObject::Destroy(f->GetGameObject());
                km::GameObject::Destroy(old->GetGameObject());
                s->mArrowObj = {};
            }
        Swap(weaponId);
    }
    if (km::Input::GetKeyDown('e') && !matchEnded_) {
        matchEnded_ = true;
        if (Shooter* s = shooter()) s->isStopShoot = true;
        Magazine(MagazineStep::MatchEnd);
    }
    for (size_t lane = 0; lane < kLaneYaw.size(); ++lane) {
        if (!km::Input::GetKeyDown(km::KeyCode::Alpha0 + 1 + static_cast<int>(lane))) continue;
        r->GetTransform().SetRotation(km::math::Euler(0.0f, kLaneYaw[lane], 0.0f));
    }
}

KM_COMPONENT(TestRange, "TestRange", km::Field("range", &TestRange::range),
             km::Field("targets", &TestRange::targets),
             km::Field("penetrableTargets", &TestRange::penetrableTargets),
             km::Field("rigPosition", &TestRange::rigPosition),
             km::Field("clipController", &TestRange::clipController));
