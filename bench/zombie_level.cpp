// Zombie level costs.
//
// BM_Level18Autoplay: level 18 (the zombie level on the factory field) played by the automatic
// player ("perfect") headless in process, from a folder whose progress is set to level 17, until
// its Next. Counters (the minimum of the runs): level_ms, the wall time of the frames while level
// 18's match is the current one; level_game_s, their game time; x_realtime, game time over wall
// time; and x_md5, level_ms over the MD5 of the install data's bytes, measured in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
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

constexpr int kRuns = 3;
constexpr int kMaxFrames = 18000;
constexpr double kDt = 1.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

int MatchLevel() {
    auto* m =
        dynamic_cast<ShootMediator*>(OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
    return m && m->CurPlayer ? m->CurPlayer->choosenFieldID : 0;
}

void Quiet() {
    km::ServiceRegistry::ResetAll();
    km::Log::SetSink([](km::LogLevel, std::string_view) {});
}

void BM_Level18Autoplay(benchmark::State& state) {
    std::vector<double> levelMs;
    double gameS = 0.0;
    bool finished = true;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            state.PauseTiming();
            const fs::path persist =
                fs::temp_directory_path() /
                ("km-bench-zombie-" + std::to_string(::getpid()) + "-" + std::to_string(r));
            fs::remove_all(persist);
            fs::create_directories(persist);
            // A started folder, then its progress set to level 17 as a player who finished it.
            Quiet();
            km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1);
            km::app::RunFrames(60, kDt);
            km::app::Finish();
            const std::string set =
                std::string(KM_SAVETOOL) + " usr " + persist.string() + " --set level=17 >/dev/null 2>&1";
            if (std::system(set.c_str()) != 0) {
                state.SkipWithError("savetool could not set the level");
                return;
            }
            Quiet();
            std::string why;
            std::unique_ptr<AutoPlayer> player = AutoPlayer::Make("perfect", why);
            player->SetLevelLimit(1);
            km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1);
            player->AttachToFrameLoop();
            state.ResumeTiming();
            Clock::duration inLevel{};
            int levelFrames = 0;
            for (int f = 0; f < kMaxFrames && !player->Stopped(); ++f) {
                const bool in = MatchLevel() == 18;
                const auto t0 = Clock::now();
                km::app::RunFrames(1, kDt);
                if (in) {
                    inLevel += Clock::now() - t0;
                    ++levelFrames;
                }
            }
            state.PauseTiming();
            levelMs.push_back(Ms(inLevel));
            gameS = levelFrames * kDt;
            finished = finished && player->Stopped() && levelFrames > 0;
            player.reset();
            km::app::Finish();
            km::ServiceRegistry::ResetAll();
            std::error_code ec;
            fs::remove_all(persist, ec);
            state.ResumeTiming();
        }
    }
    if (!finished) state.SkipWithError("the automatic player did not reach level 18's Next");
    const double ms = *std::min_element(levelMs.begin(), levelMs.end());
    const std::string bytes = benchfloor::BytesUnder(KM_INSTALLDATA_DIR);
    const double md5Ms = benchfloor::Md5MinMs(bytes, kRuns);
    state.counters["level_ms"] = ms;
    state.counters["level_game_s"] = gameS;
    state.counters["x_realtime"] = ms > 0.0 ? gameS * 1000.0 / ms : 0.0;
    state.counters["x_md5"] = md5Ms > 0.0 ? ms / md5Ms : 0.0;
}
BENCHMARK(BM_Level18Autoplay)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
