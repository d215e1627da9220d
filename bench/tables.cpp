// Loading a synthetic table file of about 5 MB (20,000 rows of four tables): the body digest,
// the parse, the index build, and the whole load. The whole load is also given as a ratio to the
// digest of the same bytes (the digest reads every byte, so it is the floor; the aim is 1.2x).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "data/tables/TableDigest.h"

namespace {

using corvane::TableData;

// Builds the file bytes on the first call and hands back the same static vector afterwards, so the
// benchmarks all work on identical content and spans over it stay valid until the program ends.
// That first call serializes every row, which is why the benchmarks fetch the file, or something
// derived from it, before their timed loop starts.
const std::vector<uint8_t>& SyntheticFile() {
    static const std::vector<uint8_t> file = [] {
        tabfile::DataWriter w;
        for (int i = 0; i < 20000; ++i) {
            // Four consecutive values of i share one id, one for each table: i = 0 to 3 give id 1,
            // i = 4 gives id 2 and i = 19999 gives id 5000. Each table therefore gets 5,000 rows
            // with the keys 1 to 5000 and no duplicates, although the rows of the four tables are
            // written interleaved.
            const int id = i / 4 + 1;
            switch (i % 4) {
                case 0: {
                    corvane::WeaponDefine r;
                    r.id = id;
                    r.originalId = id;
                    r.name = "Kestrel R" + std::to_string(id);
                    r.srcName = "Weapon_Rifle_" + std::to_string(id);
                    r.skin = "Skin_Default";
                    r.price = id * 10;
                    r.bulletFlySpeed = 600.0f;
                    r.properties = {40, 35, 30, 45};
                    r.weaponPos = {0.12f, -0.18f, 0.35f};
                    r.weaponRotate = {0.0f, 180.0f, 0.0f};
                    r.crosshair = "Crosshair_Rifle";
                    TableData::SerializeRow(r, w);
                    break;
                }
                case 1: {
                    corvane::TargetDataDefine r;
                    r.ID = id;
                    r.ResourceName = "Target_Board_" + std::to_string(id);
                    r.Life = 1;
                    r.Hit = "Hit";
                    r.Death = "Death";
                    r.Scale = 1.0f;
                    r.TargetPos = {1.0f, 1.2f, 20.0f};
                    r.TargetRot = {0.0f, 180.0f, 0.0f};
                    TableData::SerializeRow(r, w);
                    break;
                }
                case 2: {
                    corvane::LevelDefine r;
                    r.ID = id;
                    r.roundTargetIds = "11|12|13&14";
                    r.rewardedItems = "1:60|3:1";
                    r.attendAnims = {"Attend_01", "Attend_02"};
                    r.initAngleRot = {0.0f, 0.0f};
                    TableData::SerializeRow(r, w);
                    break;
                }
                default: {
                    corvane::SoundDefine r;
                    r.ID = id;
                    // The padding makes each name 106 to 109 characters long, far past the inline
                    // buffer of the usual std::string implementations, so a string field that owns
                    // its text needs a heap allocation here.
                    r.name = "SE_SOUND_" + std::to_string(id) + std::string(96, 'x');
                    r.vol = 1;
                    TableData::SerializeRow(r, w);
                    break;
                }
            }
        }
        return w.File(TableData::GetBuildID());
    }();
    return file;
}

// Offset of the body in SyntheticFile().
size_t BodyStart() {
    const auto& file = SyntheticFile();
    tabfile::ByteStream stream(file);
    tabfile::DataReader reader(stream);
    // Reading the header moves the stream forward, so the position afterwards is the offset of the
    // first body byte.
    reader.ReadHeader(TableData::GetBuildID());
    return static_cast<size_t>(reader.Position());
}

// Mean seconds of one digest over ten runs, timed by hand because BM_WholeLoad needs the number
// itself as a divisor. The body span is taken before the clock starts, which keeps building the
// file and finding the body out of the figure.
double SecondsOfMd5() {
    const auto body = std::span(SyntheticFile()).subspan(BodyStart());
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRuns = 10;
    for (int i = 0; i < kRuns; ++i)
        benchmark::DoNotOptimize(tabfile::Md5Hex(body));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRuns;
}

// Call this after the timed loop, when state.iterations() holds the final count. The rate is based
// on the whole file, header included, even where a benchmark works on the body alone, so the
// throughput figures share one base and can be compared.
void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(SyntheticFile().size()));
    state.counters["file_MB"] = static_cast<double>(SyntheticFile().size()) / (1024.0 * 1024.0);
}

void BM_Md5(benchmark::State& state) {
    const auto body = std::span(SyntheticFile()).subspan(BodyStart());
    for (auto _ : state)
        benchmark::DoNotOptimize(tabfile::Md5Hex(body));
    SetBytes(state);
}
BENCHMARK(BM_Md5)->Unit(benchmark::kMillisecond);

void BM_Parse(benchmark::State& state) {
    const auto& file = SyntheticFile();
    const size_t bodyStart = BodyStart();
    for (auto _ : state) {
        tabfile::ByteStream stream(file);
        // Reading consumes the stream, so each iteration makes a new one and places it straight at
        // the first row; the header is not part of this figure.
        stream.pos = static_cast<int64_t>(bodyStart);
        tabfile::DataReader reader(stream);
        auto tables = std::make_unique<TableData>();
        if (!TableData::ReadRows(*tables, reader)) state.SkipWithError(reader.Error().c_str());
        benchmark::DoNotOptimize(tables.get());
        state.PauseTiming();
        tables.reset();  // freeing the rows is not part of the parse
        state.ResumeTiming();
    }
    SetBytes(state);
}
BENCHMARK(BM_Parse)->Unit(benchmark::kMillisecond);

// Only BuildIndexes is timed. It needs tables that are already filled and not yet indexed, so each
// iteration parses a new set with the clock paused, and frees it with the clock paused again.
void BM_Index(benchmark::State& state) {
    const auto& file = SyntheticFile();
    const size_t bodyStart = BodyStart();
    for (auto _ : state) {
        state.PauseTiming();
        tabfile::ByteStream stream(file);
        stream.pos = static_cast<int64_t>(bodyStart);
        tabfile::DataReader reader(stream);
        auto tables = std::make_unique<TableData>();
        TableData::ReadRows(*tables, reader);
        state.ResumeTiming();
        // The reader that parsed the rows is passed on, and its Error() supplies the message when
        // the index build fails.
        if (!TableData::BuildIndexes(*tables, reader)) state.SkipWithError(reader.Error().c_str());
        state.PauseTiming();
        tables.reset();
        state.ResumeTiming();
    }
    // Must match the loop bound in SyntheticFile(); nothing derives it from the data.
    state.counters["rows"] = 20000;
}
BENCHMARK(BM_Index)->Unit(benchmark::kMillisecond);

void BM_WholeLoad(benchmark::State& state) {
    // Measured before the loop, which also builds the static file, so the first timed load does
    // not pay for that.
    const double md5 = SecondsOfMd5();
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        TableFileResult result = DataManager::Stream2Config(SyntheticFile());
        // The load is summed with a separate clock since the ratio below needs plain seconds. The
        // sum is taken before the tables are released, so freeing them counts in neither this
        // total nor the benchmark's own time.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!result.tables) state.SkipWithError(result.error.c_str());
        state.PauseTiming();
        result.tables.reset();
        state.ResumeTiming();
    }
    SetBytes(state);
    // Mean seconds per load over seconds per digest: loads averaging 12 ms against a 10 ms digest
    // give 1.2.
    state.counters["x_md5"] = total / static_cast<double>(state.iterations()) / md5;
}
BENCHMARK(BM_WholeLoad)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
