#pragma once
// Fixture for the shooting tests: the framework fixture (clean engine, the project's layers and
// tags, an empty scene), an emulated touch screen fed to the engine each frame, a table set built
// row by row, boxes with colliders, targets registered in the current TargetManager, and a
// shooter rig made in code (eye camera at the rig, scope point 0.5 in front of it).

#include <deque>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/camera/Camera.h"
#include "engine/core/FrameSystems.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/input/TouchSurface.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/time/Time.h"
#include "frame/input/DragProcessor.h"
#include "frame/input/InputManager.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/projectile/ArrowObject.h"
#include "shooting/shooter/Shooter.h"
#include "src/frame/FrameFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace shootingtest {

class ShootingTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        km::FrameSystems::Add(km::FramePhase::Input, "test-touch", [this] {
            km::InputFrame f;
            f.touches = surface.EndFrame(km::Time::RealTime());
            km::Input::BeginFrame(f);
        });
        mgr = TargetManager::Instance(nullptr);
    }

    // ---- tables ----
    corvane::TableData& Tables() {
        if (!pending_) pending_ = std::make_unique<corvane::TableData>();
        return *pending_;
    }
    corvane::WeaponDefine& AddWeapon(int id, WeaponType type, int clipCapcity = 10, int clip = 30) {
        auto& row = Tables().Weapon.emplace_back();
        row.id = id;
        row.weaponType = static_cast<int>(type);
        row.clipCapcity = clipCapcity;
        row.clip = clip;
        return row;
    }
    corvane::LevelDefine& AddLevel(int id, int fittedWeapon = 0) {
        auto& row = Tables().Level.emplace_back();
        row.ID = id;
        row.fittedWeapon = fittedWeapon;
        return row;
    }
    // Indexes the rows and publishes the set.
    void Publish() {
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        ASSERT_TRUE(corvane::TableData::BuildIndexes(Tables(), reader)) << stream.error;
        DataManager::Instance().csvData = std::move(pending_);
    }

    // ---- physics fixtures ----
    // A box collider of `size` centred at `pos` (world, no rotation), on a layer and with a tag.
    km::GameObject* Box(std::string_view name, const glm::vec3& pos, const glm::vec3& size,
                        std::string_view layer = "Target", std::string_view tag = "Target",
                        km::GameObject* parent = nullptr) {
        km::GameObject* obj = km::GameObject::Create(name);
        if (parent) obj->GetTransform().SetParent(&parent->GetTransform(), false);
        obj->GetTransform().SetPosition(pos);
        obj->SetLayer(km::Layers::NameToLayer(layer));
        obj->SetTag(tag);
        obj->AddComponent<km::BoxCollider>()->SetSize(size);
        return obj;
    }
    // Registers `obj` as a round target with a row made in code. score >= 0: with a controller
    // listing every collider of the object at that score; -1: without a controller.
    TargetObject* Target(km::GameObject* obj, TargetAttribs attrib, int score = 10, int round = 0) {
        if (score >= 0) {
            auto* ctrl = obj->AddComponent<corvane::TargetController>();
            std::vector<km::Collider*> colliders;
            obj->GetComponentsInChildren<km::Collider>(colliders, true);
            for (km::Collider* c : colliders)
                ctrl->colliders.push_back({c->GetHandleAs<km::Collider>(), score});
        }
        corvane::TargetDataDefine row;
        row.ID = nextRow_++;
        row.Attrib = static_cast<int>(attrib);
        row.Life = 1;
        row.ResourceName = obj->GetName();
        auto target = std::make_unique<TargetObject>();
        target->InitInfo(row, obj, mgr.get(), round, {}, {});
        target->isRealTarget = true;
        return mgr->AddTarget(round, std::move(target));
    }

    // ---- the rig ----
    // A battle player holding a weapon of `type` (a row kept by the fixture), mode Play, target
    // practice.
    std::shared_ptr<PlayerInfo> Player(WeaponType type, int id = 81) {
        auto& row = rows_.emplace_back();
        row.id = id;
        row.weaponType = static_cast<int>(type);
        auto p = std::make_shared<PlayerInfo>();
        p->mode = GameMode::Play;
        p->gameType = GameType::TargetPractice;
        p->initedArrowCnt = 7;
        p->weapon(&row);
        p->ArrowSpeedFactor = 1000.0f;
        return p;
    }
    // A shooter at `at` looking along +z with all three load bits set and the status Idle.
    Shooter* Rig(WeaponType type = WeaponType::Riflt, const glm::vec3& at = {0, 1.5f, 0}) {
        km::GameObject* root = km::GameObject::Create("Rig");
        root->GetTransform().SetPosition(at);
        km::GameObject* eye = km::GameObject::Create("Eye");
        eye->GetTransform().SetParent(&root->GetTransform(), false);
        auto* camera = eye->AddComponent<km::Camera>();
        km::GameObject* scope = km::GameObject::Create("cross_center");
        scope->GetTransform().SetParent(&eye->GetTransform(), false);
        scope->GetTransform().SetLocalPosition({0, 0, 0.5f});
        auto* input = root->AddComponent<Qel::Util::InputManager>();
        // References are set before the shooter's creation step, as a template's are.
        root->SetActive(false);
        auto* s = root->AddComponent<Shooter>();
        s->input = input->GetHandleAs<Qel::Util::InputManager>();
        s->eyeCamera = camera->GetHandleAs<km::Camera>();
        root->SetActive(true);
        s->m_transScopePos = scope->GetHandle();
        s->mCurPlayer(Player(type));
        Qel::Util::DragProcessor::SetWatchMode(false);
        s->loadStatus = Shoot_Res_Status::All_Done;
        s->Status(Shoot_Status::Idle);
        return s;
    }

    void Frames(int n = 1) { km::FrameLoop::Step(n, 1.0 / 60.0); }

    km::TouchSurface surface;
    std::shared_ptr<TargetManager> mgr;

private:
    std::unique_ptr<corvane::TableData> pending_;
    std::deque<corvane::WeaponDefine> rows_;
    int nextRow_ = 9001;
};

// A test arrow under `holder`: head 0.5 and the back of the head 0.35 in front of its centre, a
// clip player on its model, a rigid body and a thin box collider.
inline ArrowObject* MakeTestArrow(km::GameObject* holder) {
    km::GameObject* root = km::GameObject::Create("Arrow");
    root->SetActive(false);
    root->GetTransform().SetParent(&holder->GetTransform(), false);
    const auto child = [&](const char* name, float z) {
        km::GameObject* c = km::GameObject::Create(name);
        c->GetTransform().SetParent(&root->GetTransform(), false);
        c->GetTransform().SetLocalPosition({0, 0, z});
        return c;
    };
    auto* a = root->AddComponent<ArrowObject>();
    a->arrowHeader = child("Header", 0.5f)->GetHandle();
    a->arrowHeaderTail = child("HeaderTail", 0.35f)->GetHandle();
    a->arrowCenter = child("Center", 0.0f)->GetHandle();
    a->arrowAnim = child("Model", 0.0f)->AddComponent<km::ClipPlayer>()->GetHandleAs<km::ClipPlayer>();
    a->arrowRigid = root->AddComponent<km::Rigidbody>()->GetHandleAs<km::Rigidbody>();
    auto* col = root->AddComponent<km::BoxCollider>();
    col->SetSize({0.05f, 0.05f, 1.0f});
    a->arrowCollider = col->GetHandleAs<km::Collider>();
    root->SetActive(true);
    return a;
}

}  // namespace shootingtest
