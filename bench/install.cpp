// The install (copy of "ReadWritePath.zip" from the install folder into the persistent folder,
// then the checked unzip there, driven frame by frame as at start-up) side by side with
// `unzip -q` of the same archive into another empty folder, on two archives:
// - "mixed": 50 MB in 2,400 entries: many small texts, medium files about 2:1 compressible and a
//   few large ones, some of them stored random bytes;
// - "sample": the game's own archive from the build's install data (8 KB).
// BM_InstallVersusUnzip/mixed and /sample time the install in this process against the unzip
// process (counters: seconds of each and their ratio). Then both run as whole processes (this program started
// again with --install-child, against `unzip -q`), five pairs after one warm-up pair, and the ratio install /
// unzip of each pair is printed: min and median per archive. Without `unzip` on the PATH the comparisons are
// skipped with a line.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/ServiceRegistry.h"
#include "process/RunInstall.h"
#include "src/frame/ZipFixture.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

const fs::path& BenchDir() {
    static const fs::path dir =
        fs::temp_directory_path() / ("km-bench-install-" + std::to_string(::getpid()));
    return dir;
}

// The mixed archive's entries, the same in every run.
std::vector<km::test::ZipEntry> MixedEntries() {
    std::vector<km::test::ZipEntry> entries;
    std::mt19937 rng(7);
    auto letters = [&](size_t size) {  // about 2:1 compressible
        std::string s(size, '\0');
        for (char& c : s)
            c = static_cast<char>('a' + rng() % 16);
        return s;
    };
    auto text = [&](size_t size) {  // rows of numbers, like a table source
        std::string s;
        while (s.size() < size)
            s += std::to_string(rng() % 100000) + (rng() % 8 == 0 ? "\n" : ",");
        s.resize(size);
        return s;
    };
    auto random = [&](size_t size) {  // incompressible
        std::string s(size, '\0');
        for (char& c : s)
            c = static_cast<char>(rng());
        return s;
    };
    auto name = [&](const char* kind, size_t i) {
        return "ReadWritePath/" + std::string(kind) + std::to_string(i % 24) + "/file" + std::to_string(i) +
               ".bin";
    };
    for (size_t i = 0; i < 2000; ++i)
        entries.push_back({name("Text", i), text(1024 + rng() % 6144)});
    for (size_t i = 0; i < 390; ++i)
        entries.push_back({name("Data", i), letters(32768 + rng() % 65536)});
    for (size_t i = 0; i < 6; ++i)
        entries.push_back({name("Large", i), letters(2u << 20)});
    for (size_t i = 0; i < 4; ++i)
        entries.push_back({name("Bundle", i), random(3u << 20), true});
    return entries;
}

// The install folder of each archive, made once.
const fs::path& MixedInstall() {
    static const fs::path dir = [] {
        const fs::path d = BenchDir() / "mixed";
        fs::create_directories(d);
        km::test::WriteZip(d / "ReadWritePath.zip", MixedEntries());
        return d;
    }();
    return dir;
}

const fs::path& SampleInstall() {
    static const fs::path dir = [] {
        const fs::path d = BenchDir() / "sample";
        fs::create_directories(d);
        const fs::path built = fs::canonical("/proc/self/exe").parent_path().parent_path() / "installdata";
        std::error_code ec;
        fs::copy_file(built / "ReadWritePath.zip", d / "ReadWritePath.zip", ec);
        if (ec) std::fprintf(stderr, "bench_install: no sample archive in %s\n", built.c_str());
        return d;
    }();
    return dir;
}

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The install as start-up runs it, from a fresh process state; true when it fully succeeded.
bool Install(const fs::path& install, const fs::path& persist) {
    km::ServiceRegistry::ResetAll();
    return km::bench::RunInstall(install, persist);
}

bool HaveUnzip() {
    return std::system("command -v unzip >/dev/null 2>&1") == 0;
}

// Runs `argv` as a process with its output dropped; the seconds from start to exit, or a
// negative value when it could not start or did not exit with 0.
double TimeProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    const double s = Seconds(std::chrono::steady_clock::now() - start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? s : -1;
}

void FreshFolder(const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
}

double RunUnzip(const fs::path& install, const fs::path& out) {
    return TimeProcess({"unzip", "-q", (install / "ReadWritePath.zip").string(), "-d", out.string()});
}

void BM_InstallVersusUnzip(benchmark::State& state, bool sample) {
    if (!HaveUnzip()) {
        state.SkipWithError("unzip not found");
        return;
    }
    const fs::path& install = sample ? SampleInstall() : MixedInstall();
    double inProcess = 0, unzip = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const fs::path persist = BenchDir() / "persist";
        const fs::path other = BenchDir() / "unzip";
        FreshFolder(persist);
        FreshFolder(other);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!Install(install, persist)) state.SkipWithError("the install failed");
        inProcess += Seconds(std::chrono::steady_clock::now() - start);
        unzip += RunUnzip(install, other);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["install_s"] = inProcess / n;
    state.counters["unzip_s"] = unzip / n;
    state.counters["ratio"] = unzip > 0 ? inProcess / unzip : 0;
    km::ServiceRegistry::ResetAll();
}
BENCHMARK_CAPTURE(BM_InstallVersusUnzip, mixed, false)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_InstallVersusUnzip, sample, true)->Unit(benchmark::kMillisecond)->Iterations(20);

// Both as whole processes; prints the ratios of five pairs after a warm-up pair.
void CompareProcesses(const char* label, const fs::path& install) {
    if (!fs::exists(install / "ReadWritePath.zip")) return;
    const fs::path persist = BenchDir() / "persist";
    const fs::path other = BenchDir() / "unzip";
    std::vector<double> ratios, installs, unzips;
    for (int i = 0; i < 6; ++i) {
        FreshFolder(persist);
        FreshFolder(other);
        const double a = TimeProcess({KM_INSTALL_PROCESS_EXE, install.string(), persist.string()});
        const double b = RunUnzip(install, other);
        if (a <= 0 || b <= 0) {
            std::printf("%-7s the %s process failed\n", label, a <= 0 ? "install" : "unzip");
            return;
        }
        if (i == 0) continue;  // warm-up
        installs.push_back(a);
        unzips.push_back(b);
        ratios.push_back(a / b);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%-7s install %7.2f ms  unzip -q %7.2f ms  (medians)  ratio min %.2f  median %.2f\n", label,
                median(installs) * 1e3, median(unzips) * 1e3, *std::min_element(ratios.begin(), ratios.end()),
                median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\ninstall / unzip -q as processes (five pairs):\n");
    if (HaveUnzip()) {
        CompareProcesses("mixed", MixedInstall());
        CompareProcesses("sample", SampleInstall());
    } else {
        std::printf("skipped: unzip not found\n");
    }
    std::error_code ec;
    fs::remove_all(BenchDir(), ec);
    return 0;
}
