// Levels 1 to 3 played by the automatic player ("perfect") headless in process on a fresh
// persistent folder, as fast as the machine goes, until level 3's Next.
//
// Counters (each the minimum of the runs): level3_ms, the wall time of the frames while level 3's
// match is the current one (its load to its Next); level3_game_s, the game time of those frames;
// x_realtime_level3, game time over wall time for them (the aim: 1000 or more); road_ms and
// x_realtime_road, the same for the whole run from start-up; frames; and x_md5, road_ms over the
// MD5 of the install data's bytes (everything the run may read; already in memory), measured in
// the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Floors.h"
#include "app/Runner.h"
#include "battle/match/ShootMediator.h"
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "frame/mvc/OrvexFacade.h"
#include "shooting/player/PlayerInfo.h"
#include "tools/AutoPlayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr int kMaxFrames = 18000;
constexpr double kDt = 1.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string InstallBytes() {
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(KM_INSTALLDATA_DIR))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(in), {});
        }
    return all;
}

int MatchLevel() {
    auto* m =
        dynamic_cast<ShootMediator*>(OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
    return m && m->CurPlayer ? m->CurPlayer->choosenFieldID : 0;
}

void BM_AutoplayLevelsOneToThree(benchmark::State& state) {
    std::vector<double> level3Ms, roadMs, level3Game;
    int frames = 0;
    bool finished = true;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            state.PauseTiming();
            const fs::path persist =
                fs::temp_directory_path() /
                ("km-bench-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(r));
            fs::remove_all(persist);
            fs::create_directories(persist);
            km::ServiceRegistry::ResetAll();
            km::Log::SetSink([](km::LogLevel, std::string_view) {});
            std::string why;
            std::unique_ptr<AutoPlayer> player = AutoPlayer::Make("perfect", why);
            player->SetLevelLimit(3);
            state.ResumeTiming();
            const auto start = Clock::now();
            km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1);
            player->AttachToFrameLoop();
            Clock::duration inLevel3{};
            int level3Frames = 0;
            int f = 0;
            for (; f < kMaxFrames && !player->Stopped(); ++f) {
                const bool three = MatchLevel() == 3;
                const auto t0 = Clock::now();
                km::app::RunFrames(1, kDt);
                if (three) {
                    inLevel3 += Clock::now() - t0;
                    ++level3Frames;
                }
            }
            roadMs.push_back(Ms(Clock::now() - start));
            level3Ms.push_back(Ms(inLevel3));
            level3Game.push_back(level3Frames * kDt);
            frames = f;
            finished = finished && player->Stopped();
            state.PauseTiming();
            player.reset();
            km::app::Finish();
            km::ServiceRegistry::ResetAll();
            std::error_code ec;
            fs::remove_all(persist, ec);
            state.ResumeTiming();
        }
    }
    if (!finished) state.SkipWithError("the automatic player did not reach level 3's Next");
    const double l3 = *std::min_element(level3Ms.begin(), level3Ms.end());
    const double road = *std::min_element(roadMs.begin(), roadMs.end());
    const std::string bytes = InstallBytes();
    const double md5Ms = benchfloor::Md5MinMs(bytes, kRuns);
    state.counters["level3_ms"] = l3;
    state.counters["level3_game_s"] = level3Game.front();
    state.counters["x_realtime_level3"] = l3 > 0.0 ? level3Game.front() * 1000.0 / l3 : 0.0;
    state.counters["road_ms"] = road;
    state.counters["x_realtime_road"] = road > 0.0 ? frames * kDt * 1000.0 / road : 0.0;
    state.counters["frames"] = frames;
    state.counters["x_md5"] = md5Ms > 0.0 ? road / md5Ms : 0.0;
}
BENCHMARK(BM_AutoplayLevelsOneToThree)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
