#pragma once
// Fixture for the hit and chain tests: the target fixture plus a registry without a match, box
// targets made in code (a controller of a chosen type listing the box's collider), a scripted
// random source and the `event` trace lines of TARGET_BE_HIT and TARGET_DEAD.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "frame/util/UtilitySources.h"
#include "src/targets/TargetsFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace targettest {

class HitsTest : public TargetsTest {
protected:
    using Type = corvane::TargetController::ObstacleType;

    void SetUp() override {
        TargetsTest::SetUp();
        mgr = TargetManager::Instance(nullptr);
        corvane::UtilitySources::SetFloatDraw([this](float min, float max) {
            if (draws_.empty()) return min;
            const float v = draws_.front();
            draws_.pop_front();
            return v < min ? min : (v > max ? max : v);
        });
        CaptureTrace();
    }

    // The next draws of the random source (each in [0, 100] for the damage roll); min after.
    void Draws(std::initializer_list<float> values) { draws_.assign(values.begin(), values.end()); }

    // A box collider of `size` centred at `pos`, on a layer and with a tag.
    km::GameObject* Box(std::string_view name, const glm::vec3& pos, const glm::vec3& size = {1, 1, 1},
                        std::string_view layer = "Target", std::string_view tag = "Target") {
        km::GameObject* obj = km::GameObject::Create(name);
        obj->GetTransform().SetPosition(pos);
        obj->SetLayer(km::Layers::NameToLayer(layer));
        obj->SetTag(tag);
        obj->AddComponent<km::BoxCollider>()->SetSize(size);
        return obj;
    }
    // A real target of `round` on a box at `pos`: a controller of `type` listing the box at
    // `score`, a model centre at the box's centre.
    TargetObject* Target(int id, TargetAttribs attrib, int life, Type type,
                         const glm::vec3& pos = {0, 1.5f, 20}, int score = 10, int round = 0) {
        km::GameObject* obj = Box("T" + std::to_string(id), pos);
        auto* ctrl = obj->AddComponent<corvane::TargetController>();
        ctrl->TcType = type;
        ctrl->colliders.push_back({obj->GetComponent<km::Collider>()->GetHandleAs<km::Collider>(), score});
        km::GameObject* centre = km::GameObject::Create("modelCenter");
        centre->GetTransform().SetParent(&obj->GetTransform(), false);
        auto target = std::make_unique<TargetObject>();
        target->InitInfo(Row(id, static_cast<int>(attrib), life), obj, mgr.get(), round, {}, {});
        target->isRealTarget = true;
        target->ModelCenter = centre->GetHandle();
        return mgr->AddTarget(round, std::move(target));
    }
    // A shot of `round` with damage, crit chance and accuracy, and one hit on `t`'s first listed
    // collider with `score`.
    static ShootData Shot(TargetObject* t, int damage = 0, float crit = 0, float accuracy = 0, int score = 10,
                          int round = 0) {
        ShootData d = ShootData::GetData({0, 1.5f, 0}, {0, 1.5f, 20}, {0, 1.5f, 20}, {0, 1.5f, 10}, 0.1f,
                                         EnvMaterials::None, HitObjectType::Target, round);
        d.hitDamage = damage;
        d.hitCrit = crit;
        d.hitAccuracy = accuracy;
        km::Collider* col = t->targetCtrl->colliders.front().collider.Get();
        d.listResults->push_back(
            ShootResult::GetData(t->ID(), {0, 0, 1}, t->getWorldPos(), 0.1f, -1, score, col));
        return d;
    }
    static void Hit(TargetObject* t, ShootData& d, int sequence = 0) {
        t->MultiOnCollider(d, d.listResults->back(), sequence);
    }
    // The TARGET_BE_HIT and TARGET_DEAD lines without their frame ("TARGET_DEAD 304 5").
    std::vector<std::string> TargetEvents() const {
        std::vector<std::string> out;
        for (const std::string& l : TraceLines("event"))
            if (l.find(" TARGET_") != std::string::npos) out.push_back(l.substr(l.find("TARGET_")));
        return out;
    }
    void Frames(int n) { km::FrameLoop::Step(n, 1.0 / 60.0); }

    std::shared_ptr<TargetManager> mgr;
    std::deque<float> draws_;
};

}  // namespace targettest
