// Enabling and disabling N particle systems (each enable joins the particle list, each disable
// leaves it): the cost per toggle should not grow with N. Reports ns per toggle and its ratio to
// the floor measured in the same run, a raw one-byte write per toggle.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "Floors.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"

namespace {

void BM_ToggleParticleSystems(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    km::ServiceRegistry::ResetAll();
    std::vector<km::ParticleSystem*> systems;
    systems.reserve(n);
    for (size_t i = 0; i < n; ++i)
        systems.push_back(km::GameObject::Create("p")->AddComponent<km::ParticleSystem>());
    km::FrameLoop::Step(1);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (auto* p : systems)
            p->SetEnabled(false);
        for (auto* p : systems)
            p->SetEnabled(true);
    }
    const std::chrono::duration<double> d = std::chrono::steady_clock::now() - t0;
    const double toggles = 2.0 * static_cast<double>(n) * static_cast<double>(state.iterations());
    const double perToggle = d.count() / toggles;
    const double floor = benchfloor::SecondsPerByteWrite(n, 2 * static_cast<int64_t>(state.iterations()));
    state.counters["ns_per_toggle"] = perToggle * 1e9;
    state.counters["floor_ns"] = floor * 1e9;
    state.counters["ratio_to_floor"] = perToggle / floor;
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_ToggleParticleSystems)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
