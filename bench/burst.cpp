// Five fruits of 30 pieces each bursting in one physics step over a ground, then the steps until
// every piece rests.
//
// Counters (minimum over the iterations): burst_us, the five bursts (each fruit's death: shell
// hidden, pieces released and thrown) and the one physics step that follows; step_us, the mean
// time of a physics step (50 steps a second) from the burst until no piece moves faster than
// 0.05 (linear) or 0.05 rad/s; steps, how many steps that took; x_md5, burst_us over the MD5 of
// the 150 pieces' poses (position and rotation, 4,200 bytes) measured in the same run; x_md5_step
// the same for step_us.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Floors.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "targets/behaviours/burst/ExplodingFruit.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFruits = 5;
constexpr int kPieces = 30;
constexpr double kDt = 0.02;
constexpr int kMaxSteps = 3000;

double Us(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

struct Scene {
    std::vector<ExplodingFruit*> fruits;
    std::vector<km::Rigidbody*> bodies;
};

// A fruit at `at`: its shell, and 30 kinematic pieces under "Parts inner" in a 6 x 5 grid.
ExplodingFruit* MakeFruit(const glm::vec3& at, std::vector<km::Rigidbody*>& bodies) {
    km::GameObject* root = km::GameObject::Create("Fruit");
    root->SetActive(false);
    root->GetTransform().SetPosition(at);
    km::GameObject* outer = km::GameObject::Create("Parts outer");
    outer->GetTransform().SetParent(&root->GetTransform(), false);
    km::GameObject* inner = km::GameObject::Create("Parts inner");
    inner->GetTransform().SetParent(&root->GetTransform(), false);
    for (int i = 0; i < kPieces; ++i) {
        km::GameObject* piece = km::GameObject::Create("Piece");
        piece->GetTransform().SetParent(&inner->GetTransform(), false);
        piece->GetTransform().SetLocalPosition(
            {static_cast<float>(i % 6) * 0.25f - 0.6f, static_cast<float>(i / 6) * 0.25f, 0.0f});
        piece->AddComponent<km::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
        auto* body = piece->AddComponent<km::Rigidbody>();
        body->SetKinematic(true);
        bodies.push_back(body);
    }
    inner->SetActive(false);
    auto* fruit = root->AddComponent<ExplodingFruit>();
    root->SetActive(true);
    return fruit;
}

Scene MakeScene() {
    Scene s;
    km::GameObject* ground = km::GameObject::Create("ground");
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<km::BoxCollider>()->SetSize({200, 1, 200});
    for (int f = 0; f < kFruits; ++f)
        s.fruits.push_back(MakeFruit({static_cast<float>(f) * 4.0f - 8.0f, 1.5f, 20.0f}, s.bodies));
    km::FrameLoop::Step(1, kDt);
    return s;
}

bool Resting(const std::vector<km::Rigidbody*>& bodies) {
    for (const km::Rigidbody* b : bodies)
        if (glm::length(b->GetVelocity()) > 0.05f || glm::length(b->GetAngularVelocity()) > 0.05f)
            return false;
    return true;
}

std::string Poses(const std::vector<km::Rigidbody*>& bodies) {
    std::string bytes;
    for (const km::Rigidbody* b : bodies) {
        const km::Transform& t = b->GetGameObject()->GetTransform();
        const glm::vec3 p = t.GetPosition();
        const glm::quat q = t.GetRotation();
        const float v[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        bytes.append(reinterpret_cast<const char*>(v), sizeof v);
    }
    return bytes;
}

void BM_FiveFruitBursts(benchmark::State& state) {
    double burst = std::numeric_limits<double>::infinity(), step = burst, floor = burst;
    int steps = 0;
    for (auto _ : state) {
        state.PauseTiming();
        km::ServiceRegistry::ResetAll();
        km::Time::SetFixedDeltaTime(kDt);
        Scene s = MakeScene();
        state.ResumeTiming();
        const auto t0 = Clock::now();
        for (ExplodingFruit* fruit : s.fruits) {
            float seconds = fruit->death(nullptr, nullptr);
            benchmark::DoNotOptimize(seconds);
        }
        km::FrameLoop::Step(1, kDt);
        burst = std::min(burst, Us(Clock::now() - t0));
        state.PauseTiming();
        int n = 0;
        const auto t1 = Clock::now();
        while (n < kMaxSteps && !Resting(s.bodies)) {
            km::FrameLoop::Step(1, kDt);
            ++n;
        }
        if (n > 0) step = std::min(step, Us(Clock::now() - t1) / n);
        steps = n;
        floor = std::min(floor, benchfloor::Md5MinMs(Poses(s.bodies), 20) * 1000.0);
        km::ServiceRegistry::ResetAll();
        state.ResumeTiming();
    }
    state.counters["burst_us"] = burst;
    state.counters["step_us"] = step;
    state.counters["steps"] = steps;
    state.counters["md5_us"] = floor;
    state.counters["x_md5"] = burst / floor;
    state.counters["x_md5_step"] = step / floor;
}
BENCHMARK(BM_FiveFruitBursts)->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
