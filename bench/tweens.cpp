// Tween tick cost: 1,000 live tweens (moves, endless spins, value tweens with an update callback
// and pending delayed calls) advanced once per iteration. Items are tweens; read ns per item.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/ServiceRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

// The mixed benchmark must create exactly this many: 500 on objects, 400 value tweens and 100
// delayed calls. PerItem divides by it, so changing one of those loops alone would skew the
// result.
constexpr int kTweens = 1000;

void PerItem(benchmark::State& state, int64_t itemsPerIteration) {
    state.SetItemsProcessed(state.iterations() * itemsPerIteration);
    // An inverted rate turns items per second into time per item, and the division by 1e9 makes
    // that nanoseconds. For 1,000 items in 20 microseconds, 1e-6 / 2e-5 is 0.05, which inverts to
    // 20 ns.
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * itemsPerIteration) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TickThousandTweens(benchmark::State& state) {
    km::ServiceRegistry::ResetAll();
    std::vector<km::GameObject*> objects;
    for (int i = 0; i < 500; ++i)
        objects.push_back(km::GameObject::Create("o"));
    float sink = 0;
    for (int i = 0; i < 500; ++i) {
        if (i % 2) {
            // The huge duration keeps the move running for the whole benchmark, as the endless
            // loops do for the other tweens, so the live count stays constant.
            km::Tweens::Move(objects[i], {1, 2, 3}, 1e9).SetEase(km::Ease::OutCubic);
        } else {
            km::Tweens::RotateAroundLocal(objects[i], {0, 1, 0}, 360, 2.0).SetLoops(-1);
        }
    }
    // The callbacks hold sink by reference, so it has to outlive the last Tick.
    for (int i = 0; i < 400; ++i)
        km::Tweens::Value(0, 1, 5.0, [&sink](float v) { sink += v; }).SetLoops(-1, km::LoopType::Yoyo);
    for (int i = 0; i < 100; ++i)
        km::Tweens::DelayedCall(objects[i], 1e9, [] {});
    for (auto _ : state) {
        km::Tweens::Tick(1.0 / 60.0, 1.0 / 60.0);
        benchmark::DoNotOptimize(sink);
    }
    PerItem(state, kTweens);
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_TickThousandTweens);

// Every tween here calls back on sink, which isolates that path from the object moves, spins and
// delayed calls of the mixed benchmark.
void BM_ValueTweensOnly(benchmark::State& state) {
    km::ServiceRegistry::ResetAll();
    float sink = 0;
    for (int i = 0; i < kTweens; ++i)
        km::Tweens::Value(0, 1, 5.0, [&sink](float v) { sink += v; }).SetLoops(-1);
    for (auto _ : state) {
        km::Tweens::Tick(1.0 / 60.0, 1.0 / 60.0);
        benchmark::DoNotOptimize(sink);
    }
    PerItem(state, kTweens);
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_ValueTweensOnly);

}  // namespace

BENCHMARK_MAIN();
