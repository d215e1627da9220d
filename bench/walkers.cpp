// 50 bound path walkers in a small room, each walking its waypoints and then roaming between two
// attack points with its skill controller answering no: the cost of a frame. Reports ns per frame
// and its ratio to the floor measured in the same run, a raw one-byte write per walker per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "Floors.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "modes/rooms/BaseRoomInfo.h"
#include "modes/rooms/BattleRoomManager.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/EnemyController.h"
#include "targets/monsters/EnemyPathfinding.h"
#include "targets/monsters/SkillController.h"

namespace {

// Creates one child object of `parent` for each position and returns handles to their
// PathPointInfo components, in the order of `at`.
PathPoints Points(km::GameObject* parent, const std::vector<glm::vec3>& at) {
    PathPoints out;
    for (const glm::vec3& p : at) {
        km::GameObject* o = km::GameObject::Create("point");
        o->GetTransform().SetParent(&parent->GetTransform());
        o->GetTransform().SetPosition(p);
        out.push_back(o->AddComponent<PathPointInfo>()->GetHandleAs<PathPointInfo>());
    }
    return out;
}

void BM_BoundWalkers(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    km::ServiceRegistry::ResetAll();
    // A fixed step of 1000 equals 60,000 frames of 1/60, while the 600 warm-up frames add up to
    // only 10.
    km::Time::SetFixedDeltaTime(1000.0);
    km::GameObject::Create("floor");
    km::GameObject* room = km::GameObject::Create("room");
    auto* info = room->AddComponent<BaseRoomInfo>();
    km::GameObject* node = km::GameObject::Create("pathNode");
    node->GetTransform().SetParent(&room->GetTransform());
    info->pathNode = node->GetHandle();
    km::GameObject* pathObj = km::GameObject::Create("path");
    pathObj->GetTransform().SetParent(&node->GetTransform());
    auto* path = pathObj->AddComponent<EnemyPathfinding>();
    path->pathType = 1;
    path->waypoints = Points(pathObj, {{0, 0, 10}, {10, 0, 20}, {0, 0, 30}});
    path->attackPoints = Points(pathObj, {{-15, 0, 40}, {15, 0, 40}});
    // Called once the path hangs under pathNode with its type and both point lists filled in, so
    // the collection finds it complete.
    info->CollectPaths();
    // The manager is a singleton that outlives this function and keeps a bare pointer to the
    // room's component, so the pointer is set back to null before the final reset.
    BattleRoomManager::Instance().roomInfo = info;

    // Owns the targets while the walkers receive bare pointers to them. Holding them through
    // unique_ptr keeps each address stable when the vector grows.
    std::vector<std::unique_ptr<TargetObject>> targets;
    for (size_t i = 0; i < n; ++i) {
        auto t = std::make_unique<TargetObject>();
        km::GameObject* o = km::GameObject::Create("monster");
        auto* agent = o->AddComponent<km::NavMeshAgent>();
        auto* walker = o->AddComponent<EnemyController>();
        walker->navMeshAgent = agent->GetHandleAs<km::NavMeshAgent>();
        t->SkillCtrl = o->AddComponent<SkillController>()->GetHandleAs<SkillController>();
        t->m_objShape = o->GetHandle();
        t->monsterPathType = 1;
        t->MoveSpeed = 6.0f;
        // The agent and skill handles, shape, path type and speed are all set before Init, and the
        // walker is activated only after it.
        walker->Init(t.get(), 1);
        walker->MonsterActive();
        targets.push_back(std::move(t));
    }
    // At speed 6, these 10 seconds allow about 60 units of travel. The waypoints take about 38
    // from the origin (10 + 14.1 + 14.1), and an attack point is another 18 away.
    km::FrameLoop::Step(600, 1.0 / 60.0);  // past the waypoints: roaming the attack points
    // Timed separately from the benchmark's own clock because the ratio needs the seconds; the
    // clock starts after setup and warm-up, so neither is counted.
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state)
        km::FrameLoop::Step(1, 1.0 / 60.0);
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    const double perFrame = d.count() / static_cast<double>(state.iterations());
    // The helper gives seconds per single write, so multiplying by n yields one write per walker
    // per frame, the same unit as perFrame. A frame of 50,000 ns over a floor of 50 ns would
    // report a ratio of 1000.
    const double floor =
        benchfloor::SecondsPerByteWrite(n, static_cast<int64_t>(state.iterations())) * static_cast<double>(n);
    state.counters["ns_per_frame"] = perFrame * 1e9;
    state.counters["floor_ns"] = floor * 1e9;
    state.counters["ratio_to_floor"] = perFrame / floor;
    BattleRoomManager::Instance().roomInfo = nullptr;
    // The walkers still hold pointers to these targets, so no frame may be stepped between this
    // line and the reset.
    targets.clear();
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_BoundWalkers)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
