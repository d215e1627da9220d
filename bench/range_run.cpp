// The test range's seven-shot script (tests/app/fixtures/testrange-seven-shots.input) run headless
// in process as fast as the machine goes: start-up on a fresh persistent folder, the range's
// set-up and cue, the seven shots with their flights, 2300 frames at 1/60 s (38.3 s of game time).
//
// Counters (each the minimum of the runs): run_ms (start-up and frames) and frames_ms (the frames
// alone); x_realtime and x_realtime_frames, game time over each (the aim, as for a whole battle:
// 1000); us_per_frame (beside the idle runner frame of about 2.4 us); shots (the range's shots
// used: 7); and x_md5, run_ms over the MD5 of the install data's bytes (everything the run may
// read; already in memory), measured in the same run.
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
#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/scene/SceneManager.h"
#include "shooting/player/PlayerInfo.h"
#include "tools/TestRange/TestRange.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;
constexpr int kFrames = 2300;
constexpr double kDt = 1.0 / 60.0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

std::string FileText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The bytes of every file of the install data.
std::string InstallBytes() {
    std::string all;
    for (const auto& e : fs::recursive_directory_iterator(KM_INSTALLDATA_DIR))
        if (e.is_regular_file()) all += FileText(e.path());
    return all;
}

void BM_RangeSevenShots(benchmark::State& state) {
    const auto script = km::InputScript::Parse(
        FileText(fs::path(KM_SOURCE_DIR) / "tests/app/fixtures/testrange-seven-shots.input"), "seven-shots");
    if (!script) {
        state.SkipWithError("the seven-shot script does not parse");
        return;
    }
    std::vector<double> runs, frameRuns;
    int shots = 0;
    for (auto _ : state) {
        for (int r = 0; r < kRuns; ++r) {
            state.PauseTiming();
            const fs::path persist =
                fs::temp_directory_path() /
                ("km-bench-range-" + std::to_string(::getpid()) + "-" + std::to_string(r));
            fs::remove_all(persist);
            fs::create_directories(persist);
            km::ServiceRegistry::ResetAll();
            km::Log::SetSink([](km::LogLevel, std::string_view) {});
            km::InputScriptPlayer player(*script);
            state.ResumeTiming();
            const auto start = Clock::now();
            km::app::StartServices(persist.string(), KM_INSTALLDATA_DIR, 1, "TestRange");
            const auto started = Clock::now();
            player.AttachToFrameLoop();
            km::app::RunFrames(kFrames, kDt, &player);
            runs.push_back(Ms(Clock::now() - start));
            frameRuns.push_back(Ms(Clock::now() - started));
            state.PauseTiming();
            const TestRange* range = km::SceneManager::FindFirst<TestRange>();
            shots = range && range->player() ? range->player()->curArrow : 0;
            km::app::Finish();
            km::ServiceRegistry::ResetAll();
            std::error_code ec;
            fs::remove_all(persist, ec);
            state.ResumeTiming();
        }
    }
    if (shots != 7) state.SkipWithError("the run did not use the seven shots");
    const double runMs = *std::min_element(runs.begin(), runs.end());
    const std::string bytes = InstallBytes();
    const double md5Ms = benchfloor::Md5MinMs(bytes, kRuns);
    const double framesMs = *std::min_element(frameRuns.begin(), frameRuns.end());
    state.counters["run_ms"] = runMs;
    state.counters["frames_ms"] = framesMs;
    state.counters["x_realtime"] = runMs > 0.0 ? kFrames * kDt * 1000.0 / runMs : 0.0;
    state.counters["x_realtime_frames"] = framesMs > 0.0 ? kFrames * kDt * 1000.0 / framesMs : 0.0;
    state.counters["us_per_frame"] = framesMs * 1000.0 / kFrames;
    state.counters["shots"] = shots;
    state.counters["install_bytes"] = static_cast<double>(bytes.size());
    state.counters["x_md5"] = md5Ms > 0.0 ? runMs / md5Ms : 0.0;
}
BENCHMARK(BM_RangeSevenShots)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
