#include "tools/TestRange/TestRange.h"

#include <memory>
#include <string>

#include "data/TableDefines.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "frame/async/CorvaneGame.h"
#include "frame/core/Core.h"
#include "frame/input/DragProcessor.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/res/ResourcePaths.h"
#include "frame/sound/BGMusic.h"
#include "frame/startup/Global.h"
#include "shooting/aim/AimController.h"
#include "shooting/crosshair/CrosshairObject.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/shooter/MissCollider.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/MagicNum.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

namespace {

constexpr std::string_view kRigTemplate = ResourcePaths::ShootScene;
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
    proxy->create(1, 100, 100, 100, 1, proxy->curHand(), GameMode::Play, GameType::TargetPractice, 0);
    corvane::ChallengeDataDefine challenge;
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
    if (pivot) s->arrowParentList.push_back(Child(pivot, "ArrowHolder")->GetHandle());
    if (km::GameObject* mount = s->m_transCrosshairPos.Get()) {
        km::GameObject* crosshair = Child(mount, "Crosshair");
        s->crosshairCtrl = crosshair->AddComponent<CrosshairObject>()->GetHandleAs<CrosshairObject>();
        km::GameObject* centre = Child(crosshair, "cross_center");
        centre->GetTransform().SetLocalPosition(kCrossCenter);
        s->m_transScopePos = centre->GetHandle();
    }
    Qel::Util::DragProcessor::SetWatchMode(false);
    s->loadStatus = Shoot_Res_Status::All_Done;
    s->Status(Shoot_Status::Idle);
}

void TestRange::Update() {
    km::GameObject* r = rig_.Get();
    if (!r) return;
    for (size_t lane = 0; lane < kLaneYaw.size(); ++lane) {
        if (!km::Input::GetKeyDown(km::KeyCode::Alpha0 + 1 + static_cast<int>(lane))) continue;
        r->GetTransform().SetRotation(km::math::Euler(0.0f, kLaneYaw[lane], 0.0f));
    }
}

KM_COMPONENT(TestRange, "TestRange", km::Field("range", &TestRange::range),
             km::Field("targets", &TestRange::targets),
             km::Field("penetrableTargets", &TestRange::penetrableTargets),
             km::Field("rigPosition", &TestRange::rigPosition));
