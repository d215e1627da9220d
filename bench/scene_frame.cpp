// Engine overhead of one frame: 1,000 objects with frame hooks, 200 pending waits (100 timers and
// 100 routines waiting on seconds) and 100 routines resuming every frame. Reports ns per frame.
#include <benchmark/benchmark.h>

#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"
#include "engine/time/Time.h"

namespace {

class Mover : public km::Component {
public:
    void Update() override { GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + step); }
    void LateUpdate() override { ++late; }
    glm::vec3 step{0.001f, 0.0f, 0.0f};
    int late = 0;
};

// The loop never ends, and the frame keeps only the pointer, so the counter must outlive every
// resume.
km::Routine Looping(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await km::NextFrame{};
    }
}

km::Routine LongWait() {
    // At 1/60 s a frame, 1e9 seconds is 6e10 frames, so the wait stays pending throughout the
    // measurement.
    co_await km::WaitSeconds{1e9};
}

void BM_SceneFrame(benchmark::State& state) {
    // The library may call this function several times to settle its iteration count; objects left
    // from an earlier call would add to the 1,000.
    km::ServiceRegistry::ResetAll();
    int ticks = 0;
    for (int i = 0; i < 1000; ++i) {
        km::GameObject* o = km::GameObject::Create("o");
        o->AddComponent<Mover>();
        // The first 100 objects each carry both routines; the other 900 have only the component.
        if (i < 100) km::Routines::Start(o, Looping(&ticks));
        if (i < 100) km::Routines::Start(o, LongWait());
        if (i < 100) km::Timers::DelayedCall([] {}, 1e9);
    }
    // These frames run before the timed loop, which keeps first-frame work out of the figure.
    km::FrameLoop::Step(3);
    for (auto _ : state)
        km::FrameLoop::Step(1, 1.0 / 60);
    benchmark::DoNotOptimize(ticks);
    state.SetLabel("time = ns per frame");
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
