// Animation phase cost: 500 objects playing a looping clip (a child moved, turned and scaled, a
// component property, two events per cycle) and 100 animators looping between two states.
// The figure to read is ns per frame. Zero allocations per steady frame is checked by the test
// AnimTest.SteadyFramesWith500PlayersAnd100AnimatorsAllocateNothing.
#include <benchmark/benchmark.h>

#include "engine/anim/AnimSceneSupport.h"
#include "engine/anim/AnimationHooks.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/time/Time.h"

namespace {

int g_events = 0;

void Setup() {
    km::ServiceRegistry::ResetAll();
    km::Time::SetFixedDeltaTime(1000.0);
    km::AnimationHooks::SetEventInvoker([](km::GameObject&, std::string_view, const km::EventArg&) {
        ++g_events;
        return true;
    });
    km::AnimationHooks::SetPropertySetter(
        [](km::GameObject&, std::string_view, std::string_view, float) { return true; });
    km::test::BuildAnimatedScene(500, 100);
    km::FrameLoop::Step(60);
}

void PerFrame(benchmark::State& state) {
    state.counters["ns_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A whole engine frame of that scene (update hooks, animation phase, flush).
void BM_FrameWithAnimation(benchmark::State& state) {
    Setup();
    for (auto _ : state)
        km::FrameLoop::Step(1);
    PerFrame(state);
    benchmark::DoNotOptimize(g_events);
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_FrameWithAnimation);

// The animation phase alone.
void BM_AnimationPhase(benchmark::State& state) {
    Setup();
    for (auto _ : state)
        km::AnimationSystem::Advance(1.0 / 60.0);
    PerFrame(state);
    benchmark::DoNotOptimize(g_events);
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_AnimationPhase);

}  // namespace

BENCHMARK_MAIN();
