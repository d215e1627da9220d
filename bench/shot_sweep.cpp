// The fire sweep's cost: a rifle sweep (50 ray casts) and a shotgun sweep (30 capsule casts)
// along a 100-unit path through 200 and 1,000 box colliders, 20 of them round targets standing on
// the path (each one recorded: they let the shot through). Each cast is one
// Shooter::CheckValidCollision: the query, the nearest-first order and the target lookups.
//
// Counters: ns_per_cast; slice_ms, the heaviest of the three frame slices the sweep is split
// into (a guide: under 0.5 ms at 1,000 colliders); x_floor, ns per cast over the bare query of the
// same segments measured in the same run (Physics::RaycastAll / CapsuleCastAll through the
// component layer), the sweep's own share on top of the physics.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "data/tables/DataManager.h"
#include "engine/camera/Camera.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Paths.h"
#include "engine/scene/GameObject.h"
#include "shooting/player/PlayerInfo.h"
#include "shooting/record/ShootData.h"
#include "shooting/shooter/Shooter.h"
#include "shooting/tuning/GamePredata.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kPathLength = 100.0f;
constexpr int kTargets = 20;

struct Range {
    Shooter* shooter = nullptr;
    std::shared_ptr<TargetManager> mgr;
    corvane::WeaponDefine row;
};

// Colliders scattered over a 60 x 20 x 100 field ahead of the shooter, plus the round targets on
// the path, and a shooter whose record the casts fill.
std::unique_ptr<Range> Build(int colliders, WeaponType type) {
    km::ServiceRegistry::ResetAll();
    // The shotgun's radius reads the player record, which lives in the persistent folder.
    const auto folder = std::filesystem::temp_directory_path() / "km-bench-shot-sweep";
    std::filesystem::create_directories(folder);
    km::Paths::SetPersistent(folder);
    DataManager::Instance().csvData = std::make_unique<corvane::TableData>();
    GamePredata::Instance().ShotgunRange = 0.02f;
    auto range = std::make_unique<Range>();
    range->mgr = TargetManager::Instance(nullptr);
    uint32_t seed = 12345;
    auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < colliders - kTargets; ++i) {
        km::GameObject* obj = km::GameObject::Create("box");
        obj->GetTransform().SetPosition({next(-30, 30), next(-10, 10), next(5, 105)});
        obj->AddComponent<km::BoxCollider>()->SetSize({next(0.5f, 3), next(0.5f, 3), next(0.5f, 3)});
    }
    for (int i = 0; i < kTargets; ++i) {
        km::GameObject* obj = km::GameObject::Create("target");
        obj->GetTransform().SetPosition({0, 0, 4.0f + 4.5f * static_cast<float>(i)});
        auto* box = obj->AddComponent<km::BoxCollider>();
        box->SetSize({1, 1, 0.2f});
        auto* ctrl = obj->AddComponent<corvane::TargetController>();
        ctrl->colliders.push_back({box->GetHandleAs<km::Collider>(), 10});
        corvane::TargetDataDefine row;
        row.ID = 9001 + i;
        row.Attrib = static_cast<int>(TargetAttribs::IsPenetrative);
        row.Life = 1;
        auto target = std::make_unique<TargetObject>();
        target->InitInfo(row, obj, range->mgr.get(), 0, {}, {});
        range->mgr->AddTarget(0, std::move(target));
    }
    km::GameObject* rig = km::GameObject::Create("Rig");
    range->shooter = rig->AddComponent<Shooter>();
    range->row.id = 81;
    range->row.weaponType = static_cast<int>(type);
    auto player = std::make_shared<PlayerInfo>();
    player->weapon(&range->row);
    range->shooter->mCurPlayer(player);
    return range;
}

// The sweep's segments: the rifle's 50 or the shotgun's 30 along +z.
struct Segment {
    glm::vec3 from, to;
};
std::vector<Segment> Segments(int count) {
    std::vector<Segment> out;
    const float d = kPathLength / static_cast<float>(count);
    for (int i = 0; i < count; ++i)
        out.push_back({{0, 0, d * static_cast<float>(i)}, {0, 0, d * static_cast<float>(i + 1)}});
    return out;
}

// ns per bare query of the same segments.
double FloorNs(const std::vector<Segment>& segs, bool capsule) {
    std::array<km::PhysicsHit, 30> hits{};
    const int rounds = 200;
    const auto start = Clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const Segment& s : segs) {
            const float d = glm::distance(s.from, s.to);
            if (capsule)
                benchmark::DoNotOptimize(
                    km::Physics::CapsuleCastAll(s.from, s.to, 0.02f * s.to.z, {0, 0, 1}, d, hits));
            else
                benchmark::DoNotOptimize(km::Physics::RaycastAll(s.from, {0, 0, 1}, d, hits));
        }
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    return ns / (rounds * static_cast<double>(segs.size()));
}

void Sweep(benchmark::State& state, WeaponType type) {
    const bool shotgun = type == WeaponType::Shotgun;
    const int count = shotgun ? 30 : 50;
    const int yieldStep = count / 3 + 1;
    std::unique_ptr<Range> range = Build(static_cast<int>(state.range(0)), type);
    const std::vector<Segment> segs = Segments(count);
    const float dt = 0.1f / static_cast<float>(count);
    const double floor = FloorNs(segs, shotgun);
    std::array<double, 3> sliceNs{};
    ShootData record = ShootData::GetData({0, 0, 0}, {0, 0, kPathLength}, {0, 0, kPathLength}, {}, 0.1f,
                                          EnvMaterials::None, HitObjectType::None, 0);
    record.weaponType = type;
    record.listResults->reserve(kTargets);
    size_t recorded = 0;
    for (auto _ : state) {
        record.listResults->clear();
        auto sliceStart = Clock::now();
        int slice = 0;
        for (int i = 0; i < count; ++i) {
            range->shooter->CheckValidCollision(record, segs[static_cast<size_t>(i)].to,
                                                segs[static_cast<size_t>(i)].from, dt * static_cast<float>(i),
                                                dt);
            if (i == yieldStep || i == 2 * yieldStep || i == count - 1) {
                const auto now = Clock::now();
                sliceNs[static_cast<size_t>(slice++)] +=
                    std::chrono::duration<double, std::nano>(now - sliceStart).count();
                sliceStart = now;
            }
        }
        recorded = record.listResults->size();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double perCast = (sliceNs[0] + sliceNs[1] + sliceNs[2]) / (iterations * count);
    state.counters["ns_per_cast"] = perCast;
    state.counters["slice_ms"] = *std::max_element(sliceNs.begin(), sliceNs.end()) / iterations / 1e6;
    state.counters["x_floor"] = perCast / floor;
    state.counters["targets"] = static_cast<double>(recorded);
    km::ServiceRegistry::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "km-bench-shot-sweep", ec);
}

void BM_RifleSweep(benchmark::State& state) {
    Sweep(state, WeaponType::Riflt);
}
BENCHMARK(BM_RifleSweep)->Arg(200)->Arg(1000);

void BM_ShotgunSweep(benchmark::State& state) {
    Sweep(state, WeaponType::Shotgun);
}
BENCHMARK(BM_ShotgunSweep)->Arg(200)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
