// Every kind of delayed call counts its wait on the frame clock (engine/loop/FrameLoop.h): the
// same wait, made at the same point of a frame, fires in the same frame whichever one made it.
#include <gtest/gtest.h>

#include <functional>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/DelayedCalls.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "support/EngineTest.h"

namespace km::test {

int64_t gFiredIn = -1;

void NoteFired() {
    if (gFiredIn < 0) gFiredIn = Time::FrameCount();
}

class ClockProbe : public Component {
public:
    void Fire() { NoteFired(); }
    void OnDestroy() override { NoteFired(); }
};

KM_COMPONENT(ClockProbe, "ClockProbe", Op("Fire", &ClockProbe::Fire));

namespace {

// Makes its wait once: in its first Update, or in its first fixed step.
class Maker : public Component {
public:
    std::function<void()> make;
    bool inFixedStep = false;
    void Update() override {
        if (!inFixedStep) MakeOnce();
    }
    void FixedUpdate() override {
        if (inFixedStep) MakeOnce();
    }
    void MakeOnce() {
        if (!make) return;
        auto m = std::move(make);
        make = nullptr;
        m();
    }
};

Routine WaitThenNote(double seconds) {
    co_await WaitSeconds{seconds};
    NoteFired();
}

using DelayedCallClocksTest = EngineTest;

TEST_F(DelayedCallClocksTest, EveryDelayedCallFiresInTheFrameTheFrameClockReachesItsDueTime) {
    enum class When { BetweenFrames, InUpdate, InFixedStep };
    struct Moment {
        const char* name;
        When when;
        double frameDt;
        double fixedDt;
        double seconds;
        int64_t frame;
    };
    const Moment moments[] = {
        // Made at time 0: due at 2 s, reached in frame 120.
        {"before the first frame", When::BetweenFrames, 1.0 / 60, 1000.0, 2.0, 120},
        // Made in frame 1 at 1/60 s: due at 2 + 1/60 s, frame 121.
        {"in Update", When::InUpdate, 1.0 / 60, 1000.0, 2.0, 121},
        // Made in frame 1's first fixed step (fixed time 0.02 s, frame time 0.05 s): due at
        // 0.05 + 1.98 = 2.03 s, frame 41 (counted from the fixed time it would be frame 40).
        {"in a fixed step", When::InFixedStep, 0.05, 0.02, 1.98, 41},
    };
    struct Call {
        const char* name;
        void (*make)(GameObject* host, GameObject* victim, double seconds);
    };
    const Call calls[] = {
        {"routine", [](GameObject* h, GameObject*, double s) { Routines::Start(h, WaitThenNote(s)); }},
        {"timer", [](GameObject*, GameObject*, double s) { Timers::DelayedCall(NoteFired, s); }},
        {"destroy after", [](GameObject*, GameObject* v, double s) { Timers::DestroyAfter(v, s); }},
        {"tween delayed call", [](GameObject*, GameObject*, double s) { Tweens::DelayedCall(s, NoteFired); }},
        {"call by name", [](GameObject*, GameObject* v,
                            double s) { DelayedCalls::Invoke(*v->GetComponent<ClockProbe>(), "Fire", s); }},
    };
    for (const Moment& m : moments) {
        for (const Call& k : calls) {
            SCOPED_TRACE(std::string(k.name) + ", made " + m.name);
            ResetAll();
            gFiredIn = -1;
            Time::SetFixedDeltaTime(m.fixedDt);
            GameObject* host = GameObject::Create("host");
            GameObject* victim = GameObject::Create("victim");
            victim->AddComponent<ClockProbe>();
            auto make = [&k, host, victim, s = m.seconds] { k.make(host, victim, s); };
            if (m.when == When::BetweenFrames) {
                make();
            } else {
                auto* maker = host->AddComponent<Maker>();
                maker->inFixedStep = m.when == When::InFixedStep;
                maker->make = make;
            }
            FrameLoop::Step(static_cast<int>(m.frame) + 5, m.frameDt);
            EXPECT_EQ(gFiredIn, m.frame);
        }
    }
}

}  // namespace
}  // namespace km::test
