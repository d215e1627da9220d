// The cost of the player record's write-through saves: encoding a large record, and encoding plus
// the whole-file write (temporary file, check file, backup link, rename) with and without fsync,
// with the 50th and 99th percentile of one save and its ratio to a raw write of the same bytes
// (x_raw). Also counts the writes of a typical start-up.
//
// Files go to a folder under the working directory (a real disk, not a memory file system);
// KM_BENCH_DIR overrides it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/player/PlayerInfoExtension.h"
#include "data/player/VersionUpgradeAdapter.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "data/tables/EntryMap.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using corvane::EntryMap;
using corvane::Player;
using corvane::SaveFile;
using corvane::data::PlayerInfo;

fs::path BenchDir(const char* name) {
    const char* env = std::getenv("KM_BENCH_DIR");
    fs::path dir = (env && *env ? fs::path(env) : fs::current_path() / "bench-player-save") / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// 300 weapons, 500 levels, 300 fragment and bullet entries.
PlayerInfo LargeRecord() {
    PlayerInfo info;
    EntryMap(info.mutable_weaponsinuse()).Set(0, 81);
    EntryMap(info.mutable_weaponsinuse()).Set(2, 61);
    for (int i = 0; i < 300; ++i) {
        const int id = 1000 + i;
        EntryMap(info.mutable_weapons()).Set(id, i % 3 == 0 ? corvane::data::Own : corvane::data::InStock);
        EntryMap(info.mutable_weaponfragments()).Set(id, i % 40);
        EntryMap(info.mutable_weaponsbullets()).Set(id, i % 25);
        EntryMap(info.mutable_timestampofgetbullet()).Set(id, 1700000000 + i);
        EntryMap(info.mutable_dungonbullets()).Set(id, i % 10);
        EntryMap(info.mutable_fragmentcollected()).Set(id, i % 30);
        EntryMap(info.mutable_tempfragments()).Set(id, i % 5);
    }
    for (int level = 1; level <= 500; ++level) {
        EntryMap(info.mutable_levelrewards()).Set(level, 1);
        EntryMap(info.mutable_levelkeys()).Set(level, 40000 + level);
    }
    for (int i = 0; i < 40; ++i)
        info.add_guidelvs(i);
    info.set_hp(5);
    info.set_dollars(123456);
    info.set_shotgunrangeratio(1.2f);
    info.set_todaytime("2024-03-09");
    return info;
}

double Percentile(std::vector<double>& micros, double q) {
    std::sort(micros.begin(), micros.end());
    return micros[static_cast<size_t>(q * static_cast<double>(micros.size() - 1))];
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    state.counters["p50_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}

// The floor of one save: the same bytes written once to a new file (open, write, fsync when
// asked, close), with nothing else.
double RawWriteMicros(const fs::path& file, const std::string& bytes, bool sync) {
    const auto start = std::chrono::steady_clock::now();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        [[maybe_unused]] const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (sync) ::fsync(fd);
        ::close(fd);
    }
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

void BM_EncodeLargeRecord(benchmark::State& state) {
    PlayerInfo info = LargeRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = corvane::PlayerInfoExtension::Encode(info);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
    }
    state.counters["record_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeLargeRecord);

// One save as an operation makes it: change a value, encode, write the file whole (with its
// check and backup). Each save is followed, untimed, by a raw write of the same bytes, so the
// ratio to that floor is measured under the same load of the disk.
void BM_SaveLargeRecord(benchmark::State& state) {
    const bool sync = state.range(0) != 0;
    const fs::path dir = BenchDir(sync ? "sync" : "flush");
    SaveFile file(dir / "player.bin");
    file.SetSyncPolicy(sync ? SaveFile::SyncPolicy::Sync : SaveFile::SyncPolicy::Flush);
    PlayerInfo info = LargeRecord();
    std::vector<double> micros, floor;
    std::string error;
    int32_t dollars = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        info.set_dollars(++dollars);
        if (!file.Write(corvane::PlayerInfoExtension::Encode(info), error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        state.PauseTiming();
        floor.push_back(RawWriteMicros(dir / "raw.bin", corvane::PlayerInfoExtension::Encode(info), sync));
        state.ResumeTiming();
    }
    if (micros.empty()) return;
    ReportPercentiles(state, micros);
    const double floorP50 = Percentile(floor, 0.50);
    state.counters["raw_p50_us"] = floorP50;
    state.counters["x_raw"] = state.counters["p50_us"] / floorP50;
}
BENCHMARK(BM_SaveLargeRecord)->ArgName("fsync")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Writes of a start-up: the record's load (with 300 common weapons in the table), the save
// upgrade, the first login with the one-time currency conversion (dollars, then coins), and on a
// returning start three reward weapons made owned.
void BM_StartupWrites(benchmark::State& state) {
    const fs::path dir = BenchDir("startup");
    km::Log::SetMinLevel(km::LogLevel::Warning);
    auto tables = std::make_unique<corvane::TableData>();
    for (int i = 0; i < 300; ++i) {
        auto& row = tables->Weapon.emplace_back();
        row.id = i == 0 ? 81 : i == 1 ? 61 : i == 2 ? 31 : 1000 + i;
        row.weaponType = i == 1 ? 2 : 0;
        row.isCommon = 1;
    }
    tabfile::ByteStream stream(std::span<const uint8_t>{});
    tabfile::DataReader reader(stream);
    corvane::TableData::BuildIndexes(*tables, reader);
    DataManager::Instance().csvData = std::move(tables);

    int64_t first = 0, returning = 0;
    for (auto _ : state) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            Player player(dir / "player.bin");
            corvane::VersionUpgradeAdapter::CheckWeapons(player);
            player.OnFirstLogin();
            player.SetDollars(player.coins() * 300);
            player.SetCoins(0);
            first = player.WriteCount();
        }
        {
            Player player(dir / "player.bin");
            corvane::VersionUpgradeAdapter::CheckWeapons(player);
            for (int id : {1003, 1004, 1005})
                player.SetWeaponOwn(id);
            returning = player.WriteCount();
        }
    }
    state.counters["writes_first_start"] = static_cast<double>(first);
    state.counters["writes_returning_start"] = static_cast<double>(returning);
    DataManager::Instance().csvData.reset();
}
BENCHMARK(BM_StartupWrites)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
