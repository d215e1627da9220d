// The table load at the size of the sample tables and at 10x and 100x of it, against its
// floor, the MD5 of the same body, measured in the same run:
//   - BM_LoadVsMd5/N: the load as the game runs it (the file read from disk, digest and rows)
//     against the MD5 of the body already in memory, both in this process. Counters: the
//     minimum and median of five paired runs of each, and `x_md5`, the ratio of the minimums
//     (`x_md5_median` of the medians).
//   - BM_LoadSteps/N: each step of the load alone on this thread (read, rows, key indexes),
//     as a share of the MD5: what the load costs in sequence, when the spare threads get no core.
//   - BM_TabledumpVsMd5sum: `tabledump FILE Level 1` against `md5sum FILE`, both as whole
//     processes with their output thrown away, on the 100x file (about 30 MB); the same
//     counters. It skips with a line when md5sum is missing.
// The tables are compiled from the sample sources in content/tables; copy k of every row gets
// the key `key + k * span` (span: the width of the table's key range), so every copy is a new row.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "data/tables/TableCompiler.h"
#include "data/tables/TableDigest.h"
#include "data/tables/TableLoad.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using corvane::TableData;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 5;

const fs::path& BenchDir() {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("km-bench-tables-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

struct RemoveBenchDir {
    ~RemoveBenchDir() {
        std::error_code ec;
        fs::remove_all(BenchDir(), ec);
    }
};

const corvane::TableCompiler& SampleTables() {
    static const auto compiler = [] {
        auto c = std::make_unique<corvane::TableCompiler>();
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(fs::path(KM_SOURCE_DIR) / "content" / "tables"))
            if (entry.path().extension() == ".csv") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files)
            if (!c->AddFile(f)) std::fprintf(stderr, "bench_table_load: %s\n", c->Error().c_str());
        return c;
    }();
    return *compiler;
}

// The sample tables `copies` times over, as a table file on disk.
const fs::path& ScaledFile(int copies) {
    static std::map<int, fs::path> files;
    if (auto it = files.find(copies); it != files.end()) return it->second;
    tabfile::DataWriter writer;
    SampleTables().Rows().ForEachTable([&](const auto& rows) {
        if (rows.empty()) return;
        int32_t low = std::numeric_limits<int32_t>::max(), high = std::numeric_limits<int32_t>::min();
        for (const auto& row : rows) {
            low = std::min(low, row.Key());
            high = std::max(high, row.Key());
        }
        const int32_t span = high - low + 1;
        for (int k = 0; k < copies; ++k) {
            for (const auto& row : rows) {
                auto copy = row;
                using Row = std::decay_t<decltype(copy)>;
                Row::VisitFields(copy, [&](int index, const char*, auto& field) {
                    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, int32_t>)
                        if (index == 0) field += k * span;
                });
                TableData::SerializeRow(copy, writer);
            }
        }
    });
    const std::vector<uint8_t> bytes = writer.File(TableData::GetBuildID());
    const fs::path path = BenchDir() / ("TableData-" + std::to_string(copies) + "x.bin");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return files.emplace(copies, path).first->second;
}

std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t BodyStart(std::span<const uint8_t> file) {
    tabfile::ByteStream stream(file);
    tabfile::DataReader reader(stream);
    reader.ReadHeader(TableData::GetBuildID());
    return static_cast<size_t>(reader.Position());
}

double Since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Report(benchmark::State& state, const std::vector<double>& load, const std::vector<double>& floor,
            const char* loadName, const char* floorName) {
    const double loadMin = *std::min_element(load.begin(), load.end());
    const double floorMin = *std::min_element(floor.begin(), floor.end());
    state.counters[std::string(loadName) + "_ms_min"] = loadMin * 1e3;
    state.counters[std::string(loadName) + "_ms_median"] = Median(load) * 1e3;
    state.counters[std::string(floorName) + "_ms_min"] = floorMin * 1e3;
    state.counters[std::string(floorName) + "_ms_median"] = Median(floor) * 1e3;
    state.counters["x_md5"] = loadMin / floorMin;
    state.counters["x_md5_median"] = Median(load) / Median(floor);
}

void BM_LoadVsMd5(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const fs::path& path = ScaledFile(copies);
    const std::vector<uint8_t> file = ReadAll(path);
    const auto body = std::span<const uint8_t>(file).subspan(BodyStart(file));
    // Enough repeats that a timed run of the small files lasts a few milliseconds.
    const int repeats = std::max(1, 100 / copies);
    std::vector<double> load, md5;
    for (auto _ : state) {
        load.clear();
        md5.clear();
        for (int run = 0; run < kRuns; ++run) {
            // Each load is followed by an MD5, so that both see the same machine.
            double loadSeconds = 0.0, md5Seconds = 0.0;
            for (int i = 0; i < repeats; ++i) {
                auto start = Clock::now();
                auto request = ReadTableFileNow(path);
                TableFileResult result = DataManager::Stream2Config(request->TakeBytes());
                loadSeconds += Since(start);
                if (!result.tables) state.SkipWithError(result.error.c_str());
                start = Clock::now();
                benchmark::DoNotOptimize(tabfile::Md5Hex(body));
                md5Seconds += Since(start);
            }
            load.push_back(loadSeconds / repeats);
            md5.push_back(md5Seconds / repeats);
        }
    }
    state.counters["file_MB"] = static_cast<double>(file.size()) / (1024.0 * 1024.0);
    Report(state, load, md5, "load", "md5");
}
BENCHMARK(BM_LoadVsMd5)->Arg(1)->Arg(10)->Arg(100)->Iterations(1)->Unit(benchmark::kMillisecond);

// Where the time of one load goes, each step timed alone on this thread against the MD5 of the
// same body: the file read (`read`), the rows (`rows`, without their key indexes), the key
// indexes (`index`) and the MD5 of the body as the load reads it (`md5_mapped`, from the bytes
// just read). Counters: each step's minimum over the runs as a ratio to the MD5's minimum
// (`x_md5_<step>`); their sum is what the load costs when nothing runs beside it.
void BM_LoadSteps(benchmark::State& state) {
    const int copies = static_cast<int>(state.range(0));
    const fs::path& path = ScaledFile(copies);
    const std::vector<uint8_t> file = ReadAll(path);
    const size_t bodyStart = BodyStart(file);
    const auto body = std::span<const uint8_t>(file).subspan(bodyStart);
    const int repeats = std::max(1, 100 / copies);
    constexpr int kSteps = 5;
    static constexpr const char* kNames[kSteps] = {"read", "md5_mapped", "rows", "index", "md5"};
    std::vector<double> seconds[kSteps];
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            double sum[kSteps] = {};
            for (int i = 0; i < repeats; ++i) {
                auto start = Clock::now();
                auto request = ReadTableFileNow(path);
                TableBytes bytes = request->TakeBytes();
                sum[0] += Since(start);
                start = Clock::now();
                benchmark::DoNotOptimize(tabfile::Md5Hex(bytes.Span().subspan(bodyStart)));
                sum[1] += Since(start);
                tabfile::ByteStream stream(bytes.Span());
                tabfile::DataReader reader(stream);
                std::string stored;
                reader.ReadHeaderFields(TableData::GetBuildID(), stored);
                auto tables = std::make_unique<TableData>();
                start = Clock::now();
                bool ok = TableData::ReadRows(*tables, reader);
                sum[2] += Since(start);
                start = Clock::now();
                ok = ok && TableData::BuildIndexes(*tables, reader);
                sum[3] += Since(start);
                if (!ok) state.SkipWithError(reader.Error().c_str());
                start = Clock::now();
                benchmark::DoNotOptimize(tabfile::Md5Hex(body));
                sum[4] += Since(start);
            }
            for (int k = 0; k < kSteps; ++k)
                seconds[k].push_back(sum[k] / repeats);
        }
    }
    const double md5Min = *std::min_element(seconds[4].begin(), seconds[4].end());
    state.counters["md5_ms_min"] = md5Min * 1e3;
    for (int k = 0; k < kSteps - 1; ++k)
        state.counters[std::string("x_md5_") + kNames[k]] =
            *std::min_element(seconds[k].begin(), seconds[k].end()) / md5Min;
}
BENCHMARK(BM_LoadSteps)->Arg(1)->Arg(10)->Iterations(1)->Unit(benchmark::kMillisecond);

// Seconds of one run of `argv` with its output to /dev/null; negative when it did not exit 0.
double RunProcess(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool ran = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0 &&
                     waitpid(pid, &status, 0) == pid;
    const double seconds = Since(start);
    posix_spawn_file_actions_destroy(&actions);
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

void BM_TabledumpVsMd5sum(benchmark::State& state) {
    const std::string path = ScaledFile(100).string();
    if (RunProcess({"md5sum", path}) < 0) {
        state.SkipWithError("md5sum is missing: no process figures");
        return;
    }
    std::vector<double> dump, md5sum;
    for (auto _ : state) {
        dump.clear();
        md5sum.clear();
        for (int run = 0; run < kRuns; ++run) {
            dump.push_back(RunProcess({KM_TABLEDUMP_EXE, path, "Level", "1"}));
            md5sum.push_back(RunProcess({"md5sum", path}));
            if (dump.back() < 0) state.SkipWithError("tabledump failed");
        }
    }
    state.counters["file_MB"] = static_cast<double>(fs::file_size(path)) / (1024.0 * 1024.0);
    Report(state, dump, md5sum, "tabledump", "md5sum");
}
BENCHMARK(BM_TabledumpVsMd5sum)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    const RemoveBenchDir cleanup;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
