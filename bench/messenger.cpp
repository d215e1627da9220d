// Messenger broadcast cost: 10,000 broadcasts to 10 listeners per iteration (a busy frame).
// Items are listener calls; the figure to read is ns per item.
#include <benchmark/benchmark.h>

#include <string_view>

#include "engine/events/Messenger.h"

namespace {

constexpr km::EventId kHit{"TARGET_BE_HIT"};

// Reports ns per item beside items per second.
void PerItem(benchmark::State& state, int64_t itemsPerIteration) {
    state.SetItemsProcessed(state.iterations() * itemsPerIteration);
    // The rate divides by elapsed seconds and the inversion flips it, so scaling the count by 1e9
    // yields nanoseconds: 1,000,000 items in 0.005 s give 0.001 / 0.005 = 0.2, inverted to 5 ns.
    state.counters["ns_per_item"] =
        benchmark::Counter(static_cast<double>(state.iterations() * itemsPerIteration) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Starts from a reset messenger so that an earlier benchmark's listeners don't add to the count.
// The listeners hold `sink` by reference, so it must outlive them; callers reset again before
// their local goes out of scope.
void AddListeners(int count, int& sink) {
    km::Messenger::Reset();
    for (int i = 0; i < count; ++i)
        km::Messenger::AddListener<int>(kHit, [&sink](int v) { sink += v; });
}

void BM_BroadcastPreHashed(benchmark::State& state) {
    int sink = 0;
    AddListeners(10, sink);
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            km::Messenger::Broadcast(kHit, i);
        benchmark::DoNotOptimize(sink);
    }
    PerItem(state, 10000 * 10);
    km::Messenger::Reset();
}
BENCHMARK(BM_BroadcastPreHashed);

void BM_BroadcastByName(benchmark::State& state) {
    int sink = 0;
    AddListeners(10, sink);
    // Same text as kHit, but passed as a run-time string rather than a constexpr id.
    std::string_view name = "TARGET_BE_HIT";
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            km::Messenger::Broadcast(name, i);
        benchmark::DoNotOptimize(sink);
    }
    PerItem(state, 10000 * 10);
    km::Messenger::Reset();
}
BENCHMARK(BM_BroadcastByName);

void BM_BroadcastNoListeners(benchmark::State& state) {
    km::Messenger::Reset();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i)
            km::Messenger::Broadcast("CHECK_FIRE_ANIM");
    }
    // With nobody listening, an item here is one broadcast, not a listener call.
    PerItem(state, 10000);
}
BENCHMARK(BM_BroadcastNoListeners);

}  // namespace

BENCHMARK_MAIN();
