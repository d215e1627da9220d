// Binding a match's projectile side: the follow camera's impact effects (loadEnvCollisionFx, ten
// materials x 5 instances) and the projectile pool's first batch (5 arrows of the rifle's
// template), from the requests until the last instance exists, frames stepped at 1/60 s as the
// game steps them.
//
// Counters: bind_ms (the minimum of the runs; a guide: under 5 ms), frames (frames stepped until
// bound), objects (objects the bind made), and x_md5, bind_ms over the MD5 of the same eleven
// template documents' bytes (already in memory), measured in the same run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Floors.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneWorld.h"
#include "shooting/camera/LocalMoveCamera.h"
#include "shooting/projectile/ArrowManager.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kResources = std::string(KM_SOURCE_DIR) + "/content/resources";
constexpr int kRuns = 20;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Fresh() {
    km::ServiceRegistry::ResetAll();
    km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
    km::Resources::SetRoot(kResources);
    km::SceneManager::Register("Empty", [](km::Scene&) {});
    km::SceneManager::LoadScene("Empty");
    auto tables = std::make_unique<corvane::TableData>();
    auto& row = tables->Arrow.emplace_back();
    row.ID = 1;
    row.prefabName = "Bullet_Rifle";
    row.hitEffect = "FX_Hit_Bullet";
    tabfile::ByteStream stream(std::span<const uint8_t>{});
    tabfile::DataReader reader(stream);
    corvane::TableData::BuildIndexes(*tables, reader);
    DataManager::Instance().csvData = std::move(tables);
}

// The bytes of the documents the bind instantiates.
std::string Documents() {
    std::string all;
    std::vector<std::string> paths = {"Prefabs/Arrow/Bullet_Rifle"};
    for (int m = static_cast<int>(EnvMaterials::grass); m <= static_cast<int>(EnvMaterials::brick); ++m)
        paths.push_back("Prefabs/Effect/" + std::string(kEnvMaterialNames[static_cast<size_t>(m)]));
    for (const auto& p : paths) {
        std::ifstream in(km::Resources::FileOf(p), std::ios::binary);
        all.append(std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

void BM_MatchBind(benchmark::State& state) {
    std::vector<double> bind;
    int frames = 0;
    size_t objects = 0;
    bool bound = true;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            state.PauseTiming();
            Fresh();
            km::GameObject* obj = km::GameObject::Create("Trackor");
            auto* cam = obj->AddComponent<LocalMoveCamera>();
            const size_t before = km::SceneWorld::LiveObjectCount();
            state.ResumeTiming();
            const auto start = Clock::now();
            cam->loadEnvCollisionFx(GameType::TargetPractice);
            const auto pool = ArrowManager::getInstance(1, 7);
            int f = 0;
            while ((cam->Fx_Dic.size() < 10 || !pool->preloadDone()) && f < 60) {
                km::FrameLoop::Step(1, 1.0 / 60.0);
                ++f;
            }
            bind.push_back(Ms(Clock::now() - start));
            state.PauseTiming();
            bound = bound && cam->Fx_Dic.size() == 10 && pool->queued() == 5;
            frames = f;
            objects = km::SceneWorld::LiveObjectCount() - before;
            state.ResumeTiming();
        }
    }
    if (!bound) state.SkipWithError("the bind did not complete");
    Fresh();
    const double bindMs = *std::min_element(bind.begin(), bind.end());
    const std::string bytes = Documents();
    const double md5Ms = benchfloor::Md5MinMs(bytes, kRuns);
    state.counters["bind_ms"] = bindMs;
    state.counters["frames"] = frames;
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["document_bytes"] = static_cast<double>(bytes.size());
    state.counters["x_md5"] = md5Ms > 0.0 ? bindMs / md5Ms : 0.0;
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_MatchBind)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
