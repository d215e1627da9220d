// The install of a 50 MB read-write archive with 2,000 entries (copy from the install folder,
// then the checked unzip into the persistent folder, driven frame by frame as at start-up),
// side by side with `unzip -q` of the same archive into another folder. Counters: seconds of
// each and their ratio (install / unzip).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ServiceRegistry.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "frame/res/CopyOnInstall.h"
#include "src/frame/ZipFixture.h"

namespace {

namespace fs = std::filesystem;

class Worker : public km::Component {};

const fs::path& BenchDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("km-bench-install-" + std::to_string(::getpid()));
        fs::create_directories(d / "install");
        std::vector<km::test::ZipEntry> entries;
        std::mt19937 rng(7);
        const size_t size = 50u * 1024 * 1024 / 2000;
        for (int i = 0; i < 2000; ++i) {
            std::string bytes(size, '\0');
            for (char& c : bytes)
                c = static_cast<char>('a' + rng() % 16);  // about 2:1 compressible
            entries.push_back(
                {"ReadWritePath/Data" + std::to_string(i % 20) + "/file" + std::to_string(i) + ".bin",
                 std::move(bytes)});
        }
        km::test::WriteZip(d / "install" / "ReadWritePath.zip", entries);
        return d;
    }();
    return dir;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double RunInstall(const fs::path& persist) {
    km::ServiceRegistry::ResetAll();
    km::Paths::SetInstall(BenchDir() / "install");
    km::Paths::SetPersistent(persist);
    km::Preferences::Instance().Open(persist);
    Worker* worker = km::GameObject::Create("Global")->AddComponent<Worker>();
    bool done = false;
    const auto start = std::chrono::steady_clock::now();
    CopyOnInstall().ApplicationOn(worker, nullptr, {}, [&](bool) { done = true; }, {}, {}, {});
    while (!done)
        km::FrameLoop::Step(1);
    return Seconds(std::chrono::steady_clock::now() - start);
}

double RunUnzip(const fs::path& out) {
    const std::string cmd = "unzip -q -o '" + (BenchDir() / "install" / "ReadWritePath.zip").string() +
                            "' -d '" + out.string() + "'";
    const auto start = std::chrono::steady_clock::now();
    if (std::system(cmd.c_str()) != 0) return 0;
    return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_InstallVersusUnzip(benchmark::State& state) {
    double install = 0, unzip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path persist = BenchDir() / "persist";
        const fs::path other = BenchDir() / "unzip";
        fs::remove_all(persist);
        fs::remove_all(other);
        fs::create_directories(persist);
        fs::create_directories(other);
        state.ResumeTiming();
        install += RunInstall(persist);
        unzip += RunUnzip(other);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["install_s"] = install / n;
    state.counters["unzip_s"] = unzip / n;
    state.counters["ratio"] = unzip > 0 ? install / unzip : 0;
    km::ServiceRegistry::ResetAll();
}
BENCHMARK(BM_InstallVersusUnzip)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(BenchDir(), ec);
    return 0;
}
