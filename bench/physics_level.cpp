// Physics play costs.
//
// BM_Level19Autoplay: level 19 (the physics level) played by the automatic player ("perfect") from
// a folder whose progress is set to level 18, until its Next; the counters are AutoplayedLevel.h's.
//
// BM_TwentyDrumBlast: twenty oil drums in each other's range, thirty pieces each, on a ground box;
// one is shot dead and the chain sets off every other drum. Counters: blast_ms, the wall time of
// the frame of the blast (the kill with its nested broadcasts, then one frame with the physics
// step over the 600 freed pieces); kill_ms, the kill alone; frame_ms, a frame of the same scene at rest
// before the kill; x_rest, blast over rest; x_write, blast_ms over writing the same frame's worth of bytes
// (one byte per piece at 600 places, the floor of touching every piece once).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AutoplayedLevel.h"
#include "Floors.h"
#include "app/Runner.h"
#include "battle/match/ShootMediator.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/mvc/OrvexFacade.h"
#include "modes/physicplay/PhysicPlayBreakCtrl.h"
#include "shooting/player/PlayerInfo.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"
#include "tools/AutoPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRuns = 3;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

using benchlevel::Quiet;

void BM_Level19Autoplay(benchmark::State& state) {
    benchlevel::BenchLevel(state, 19, kRuns);
}
BENCHMARK(BM_Level19Autoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kDrums = 20;
constexpr int kPieces = 30;

km::Rigidbody* HeldBox(km::GameObject* obj, int layer, const glm::vec3& size) {
    obj->SetLayer(layer);
    obj->AddComponent<km::BoxCollider>()->SetSize(size);
    auto* body = obj->AddComponent<km::Rigidbody>();
    body->SetKinematic(true);
    body->SetUseGravity(false);
    return body;
}

// A drum in a ring of radius 2 (every drum within 4 of every other), its pieces in a 3 x 10 stack.
PhysicPlayBreakCtrl* Drum(int i, std::vector<std::unique_ptr<TargetObject>>& targets) {
    const float a = 6.2831853f * static_cast<float>(i) / kDrums;
    km::GameObject* root = km::GameObject::Create("drum" + std::to_string(i));
    root->GetTransform().SetPosition({2.0f * std::cos(a), 0.0f, 25.0f + 2.0f * std::sin(a)});
    km::GameObject* model = km::GameObject::Create("model");
    model->GetTransform().SetParent(&root->GetTransform(), false);
    km::GameObject* zone = km::GameObject::Create("zone");
    zone->GetTransform().SetParent(&model->GetTransform(), false);
    zone->GetTransform().SetLocalPosition({0, 0.6f, 0});
    HeldBox(zone, km::Layers::NameToLayer("Target"), {0.8f, 1.2f, 0.8f});
    km::GameObject* parts = km::GameObject::Create("parts");
    parts->GetTransform().SetParent(&root->GetTransform(), false);
    for (int p = 0; p < kPieces; ++p) {
        km::GameObject* piece = km::GameObject::Create("piece" + std::to_string(p));
        piece->GetTransform().SetParent(&parts->GetTransform(), false);
        piece->GetTransform().SetLocalPosition(
            {0.25f * static_cast<float>(p % 3) - 0.25f, 0.12f * static_cast<float>(p / 3) + 0.06f, 0});
        HeldBox(piece, km::Layers::NameToLayer("Fragment"), glm::vec3(0.2f, 0.1f, 0.2f));
    }
    auto* data = root->AddComponent<TargetData>();
    data->targetDataID = 100 + i;
    auto* ctrl = root->AddComponent<PhysicPlayBreakCtrl>();
    ctrl->model = model->GetHandle();
    ctrl->partsModel = parts->GetHandle();
    ctrl->boomPower = 500.0f;
    ctrl->boomRange = 4.5f;
    auto target = std::make_unique<TargetObject>();
    target->m_targetData.ID = 100 + i;
    target->m_targetData.Attrib = 2;
    target->m_life = 1;
    target->isRealTarget = true;
    target->m_objShape = root->GetHandle();
    target->m_shape = data->GetHandleAs<TargetData>();
    target->aniPlayer = ctrl->GetHandleAs<AnimationPlayer>();
    ctrl->targetObj = target.get();
    targets.push_back(std::move(target));
    return ctrl;
}

void BM_TwentyDrumBlast(benchmark::State& state) {
    std::vector<double> blastMs, restMs, killMs;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            state.PauseTiming();
            Quiet();
            km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
            km::SceneManager::Register("Empty", [](km::Scene&) {});
            km::SceneManager::LoadScene("Empty");
            km::Time::SetFixedDeltaTime(0.02);
            km::GameObject* ground = km::GameObject::Create("ground");
            ground->SetLayer(km::Layers::NameToLayer("Ground"));
            ground->GetTransform().SetPosition({0, -0.5f, 25});
            ground->AddComponent<km::BoxCollider>()->SetSize({100, 1, 100});
            std::vector<std::unique_ptr<TargetObject>> targets;
            std::vector<PhysicPlayBreakCtrl*> drums;
            for (int i = 0; i < kDrums; ++i)
                drums.push_back(Drum(i, targets));
            km::FrameLoop::Step(3, 0.02);
            state.ResumeTiming();
            auto t0 = Clock::now();
            km::FrameLoop::Step(1, 0.02);
            restMs.push_back(Ms(Clock::now() - t0));
            t0 = Clock::now();
            targets[0]->IsDead = true;
            drums[0]->death(nullptr, nullptr);
            killMs.push_back(Ms(Clock::now() - t0));
            km::FrameLoop::Step(1, 0.02);
            blastMs.push_back(Ms(Clock::now() - t0));
            state.PauseTiming();
            int exploded = 0;
            for (const auto& t : targets)
                exploded += t->IsDead;
            if (exploded != kDrums) state.SkipWithError("the chain did not set off every drum");
            targets.clear();
            km::ServiceRegistry::ResetAll();
            state.ResumeTiming();
        }
    }
    const double blast = *std::min_element(blastMs.begin(), blastMs.end());
    const double rest = *std::min_element(restMs.begin(), restMs.end());
    const double writeMs = benchfloor::SecondsPerByteWrite(kDrums * kPieces, 200) * kDrums * kPieces * 1000.0;
    state.counters["blast_ms"] = blast;
    state.counters["kill_ms"] = *std::min_element(killMs.begin(), killMs.end());
    state.counters["frame_ms"] = rest;
    state.counters["x_rest"] = rest > 0.0 ? blast / rest : 0.0;
    state.counters["x_write"] = writeMs > 0.0 ? blast / writeMs : 0.0;
}
BENCHMARK(BM_TwentyDrumBlast)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
