#pragma once
// One sample level played by the automatic player ("perfect") headless in process, for the level
// benchmarks: a fresh folder is started once, its progress set to the level before (savetool),
// then the game runs with the player until the level's Next, timing the frames while that level's
// match is the current one. Needs KM_INSTALLDATA_DIR and KM_SAVETOOL.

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

namespace benchlevel {

inline constexpr int kMaxFrames = 18000;
inline constexpr double kDt = 1.0 / 60.0;

// Every service reset, and the log silenced.
inline void Quiet() {
    km::ServiceRegistry::ResetAll();
    km::Log::SetSink([](km::LogLevel, std::string_view) {});
}

// The level of the current match (0: none).
inline int MatchLevel() {
    auto* m =
        dynamic_cast<ShootMediator*>(OrvexFacade::Instance().RetrieveMediator(ShootMediator::NAME).get());
    return m && m->CurPlayer ? m->CurPlayer->choosenFieldID : 0;
}

// `runs` plays of `level` inside the benchmark's loop. Counters (the minimum of the runs):
// level_ms, the wall time of the frames while the level's match is the current one; level_game_s,
// their game time; x_realtime, game time over wall time; x_md5, level_ms over the MD5 of the
// install data's bytes, measured in the same run.
inline void BenchLevel(benchmark::State& state, int level, int runs) {
    namespace fs = std::filesystem;
    using Clock = std::chrono::steady_clock;
    std::vector<double> levelMs;
    double gameS = 0.0;
    bool finished = true;
    for (auto _ : state) {
        for (int r = 0; r < runs; ++r) {
            state.PauseTiming();
            const fs::path persist =
                fs::temp_directory_path() / ("km-bench-level" + std::to_string(level) + "-" +
                                             std::to_string(::getpid()) + "-" + std::to_string(r));
            fs::remove_all(persist);
            fs::create_directories(persist);
            // A started folder, then its progress set as a player who finished the level before.
            Quiet();
            km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1);
            km::app::RunFrames(60, kDt);
            km::app::Finish();
            const std::string set = std::string(KM_SAVETOOL) + " usr " + persist.string() +
                                    " --set level=" + std::to_string(level - 1) + " >/dev/null 2>&1";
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
                const bool in = MatchLevel() == level;
                const auto t0 = Clock::now();
                km::app::RunFrames(1, kDt);
                if (in) {
                    inLevel += Clock::now() - t0;
                    ++levelFrames;
                }
            }
            state.PauseTiming();
            levelMs.push_back(std::chrono::duration<double, std::milli>(inLevel).count());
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
    if (!finished) state.SkipWithError("the automatic player did not reach the level's Next");
    const double ms = *std::min_element(levelMs.begin(), levelMs.end());
    const std::string bytes = benchfloor::BytesUnder(KM_INSTALLDATA_DIR);
    const double md5Ms = benchfloor::Md5MinMs(bytes, runs);
    state.counters["level_ms"] = ms;
    state.counters["level_game_s"] = gameS;
    state.counters["x_realtime"] = ms > 0.0 ? gameS * 1000.0 / ms : 0.0;
    state.counters["x_md5"] = md5Ms > 0.0 ? ms / md5Ms : 0.0;
}

}  // namespace benchlevel
