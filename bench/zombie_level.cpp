// Zombie level costs.
//
// BM_Level18Autoplay: level 18 (the zombie level on the factory field) played by the automatic
// player ("perfect") from a folder whose progress is set to level 17, until its Next; the counters
// are AutoplayedLevel.h's.
#include "AutoplayedLevel.h"

namespace {

void BM_Level18Autoplay(benchmark::State& state) {
    benchlevel::BenchLevel(state, 18, 3);
}
BENCHMARK(BM_Level18Autoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
