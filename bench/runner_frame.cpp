// The real runner's steady frame: start-up and the first battle's load run on a fresh persistent
// folder, then idle frames. Counters: heap allocations per frame on every thread, counted at the
// malloc level (the floor is 0), and the time per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/Runner.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "support/AllocCounter.h"

namespace {

namespace fs = std::filesystem;

void BM_RunnerSteadyFrame(benchmark::State& state) {
    static int run = 0;
    const fs::path persist = fs::temp_directory_path() /
                             ("km-bench-runner-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    fs::create_directories(persist);
    km::ServiceRegistry::ResetAll();
    km::Log::SetSink([](km::LogLevel, std::string_view) {});  // start-up's log lines are expected
    km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1);
    km::app::RunFrames(240, 1.0 / 60.0);  // the first battle's load ends by about frame 145
    const size_t before = km::test::AllocationsSoFar();
    for (auto _ : state)
        km::app::RunFrames(1, 1.0 / 60.0);
    const size_t allocations = km::test::AllocationsSoFar() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.SetLabel("time = ns per frame; allocs_per_frame floor = 0");
    km::app::Finish();
    km::ServiceRegistry::ResetAll();
    std::error_code ec;
    fs::remove_all(persist, ec);
}
BENCHMARK(BM_RunnerSteadyFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
