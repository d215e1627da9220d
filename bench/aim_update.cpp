// The aim controller's update in an aiming frame, with 10 and 50 live targets of the round
// standing ahead of the shooter (each costs one occlusion ray in the nearest-target search), a
// finger down and moving, the report bound as the shooter binds it.
//
// Counters: ns_per_frame (the update alone); allocs_per_frame, heap allocations per aiming frame
// once warm, counted at the malloc level (floor 0); x_floor, the update over the bare occlusion
// rays of the same targets (Physics::Raycast from each centre away from the eye) measured in the
// same run: the search and the turn's own share on top of the physics. A guide: under 20 us with
// 50 targets and no allocation.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "data/tables/DataManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "shooting/aim/AimController.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/tuning/GamePredata.h"
#include "support/AllocCounter.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Range {
    AimController* aim = nullptr;
    km::GameObject* eye = nullptr;
    std::shared_ptr<TargetManager> mgr;
    std::vector<glm::vec3> centres;
    corvane::WeaponDefine row;
    std::shared_ptr<PlayerInfo> player;
};

std::unique_ptr<Range> Build(int targets) {
    km::ServiceRegistry::ResetAll();
    DataManager::Instance().csvData = std::make_unique<corvane::TableData>();
    GamePredata::Instance().HumanRotRatio = {0.12f, 0.1f};
    GamePredata::Instance().HumanHorizontalFreeArea = {-45, 45};
    GamePredata::Instance().HumanVerticalFreeArea = {-20, 20};
    auto range = std::make_unique<Range>();
    range->mgr = TargetManager::Instance(nullptr);
    for (int i = 0; i < targets; ++i) {
        km::GameObject* obj = km::GameObject::Create("target");
        const glm::vec3 at{static_cast<float>(i % 10) * 2.0f - 9.0f, static_cast<float>(i / 10) * 2.0f,
                           20.0f + static_cast<float>(i)};
        obj->GetTransform().SetPosition(at);
        auto* box = obj->AddComponent<km::BoxCollider>();
        box->SetSize({1, 1, 0.2f});
        auto* ctrl = obj->AddComponent<corvane::TargetController>();
        ctrl->colliders.push_back({box->GetHandleAs<km::Collider>(), 10});
        corvane::TargetDataDefine row;
        row.ID = 9001 + i;
        row.Attrib = static_cast<int>(TargetAttribs::ExistByRound);
        row.Life = 1;
        auto t = std::make_unique<TargetObject>();
        t->InitInfo(row, obj, range->mgr.get(), 0, {}, {});
        t->InitData();
        range->mgr->AddTarget(0, std::move(t));
        range->centres.push_back(at);
    }
    km::GameObject* body = km::GameObject::Create("Body");
    body->GetTransform().SetPosition({0, 1.5f, 0});
    km::GameObject* pivot = km::GameObject::Create("Aim");
    pivot->GetTransform().SetParent(&body->GetTransform(), false);
    range->eye = km::GameObject::Create("Eye");
    range->eye->GetTransform().SetParent(&pivot->GetTransform(), false);
    auto* camera = range->eye->AddComponent<km::Camera>();
    km::GameObject* scope = km::GameObject::Create("cross_center");
    scope->GetTransform().SetParent(&range->eye->GetTransform(), false);
    scope->GetTransform().SetLocalPosition({0, 0, 0.5f});
    AimController* aim = pivot->AddComponent<AimController>();
    aim->m_aimTrans = pivot->GetHandle();
    aim->m_parentTrans = body->GetHandle();
    aim->m_3dCamera = camera->GetHandleAs<km::Camera>();
    aim->eye = range->eye->GetHandle();
    aim->scope = scope->GetHandle();
    aim->targetMgr = range->mgr;
    aim->curHandLike = [] { return Hand::RightHand; };
    float last = 0;
    aim->OnDetect = [last](float ratio, glm::vec3) mutable { last = ratio; };
    range->row.id = 81;
    range->player = std::make_shared<PlayerInfo>();
    range->player->weapon(&range->row);
    aim->Start();
    aim->Init(-30, 30, -15, 15, range->player);
    aim->BeginTouch();
    aim->OnPull();
    range->aim = aim;
    return range;
}

// ns per bare occlusion ray of every target.
double FloorNs(const Range& range) {
    const glm::vec3 eye = range.eye->GetTransform().GetPosition();
    km::PhysicsHit hit;
    const int rounds = 2000;
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const glm::vec3& c : range.centres) {
            const glm::vec3 v = c - eye;
            const float d = glm::length(v);
            benchmark::DoNotOptimize(km::Physics::Raycast(c, v / d, hit, d));
        }
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / rounds;
}

void BM_AimUpdate(benchmark::State& state) {
    std::unique_ptr<Range> range = Build(static_cast<int>(state.range(0)));
    const double floor = FloorNs(*range);
    // A finger down and moving half a pixel back and forth.
    km::InputFrame frames[2];
    for (int i = 0; i < 2; ++i) {
        km::Touch t;
        t.phase = km::TouchPhase::Moved;
        t.position = {540.0f + 0.5f * static_cast<float>(i), 960};
        t.deltaPosition = {i ? 0.5f : -0.5f, 0};
        t.deltaTime = 1.0f / 60.0f;
        frames[i].touches.reserve(1);
        frames[i].touches.push_back(t);
    }
    for (int warm = 0; warm < 4; ++warm) {
        km::Input::BeginFrame(frames[warm % 2]);
        range->aim->LateUpdate();
    }
    double ns = 0;
    size_t allocations = 0;
    int64_t n = 0;
    for (auto _ : state) {
        km::Input::BeginFrame(frames[n++ % 2]);
        const km::test::AllocScope scope;
        const auto start = Clock::now();
        range->aim->LateUpdate();
        ns += std::chrono::duration<double, std::nano>(Clock::now() - start).count();
        allocations += scope.Count();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_frame"] = ns / iterations;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
    state.counters["x_floor"] = ns / iterations / floor;
    state.SetLabel("allocs_per_frame floor = 0");
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_AimUpdate)->Arg(10)->Arg(50);

}  // namespace

BENCHMARK_MAIN();
