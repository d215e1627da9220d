// "usr.bin" with 2,000 levels of medals: encrypt + write, and read + decrypt + parse.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>

#include "data/store/DeviceInfo.h"
#include "data/store/LocalIOManager.h"
#include "data/store/LocalUserData.h"

namespace {

using Qel::Data::LocalIOManager;
using Qel::Data::LocalUserData;

// Owns a scratch folder for the run. The process id in its name keeps two simultaneous runs apart,
// and the destructor uses the error_code overload so that a failed removal does not throw during
// exit.
struct Folder {
    std::filesystem::path dir;
    std::shared_ptr<LocalIOManager> io;
    Folder() {
        dir = std::filesystem::temp_directory_path() / ("km-bench-usr-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        DeviceInfo::SetPersistentFolder(dir);
        io = LocalIOManager::getInstance(dir.string());
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Created on first use and destroyed at normal program exit, which is when the folder is removed.
Folder& Shared() {
    static Folder f;
    return f;
}

LocalUserData Record(int levels) {
    LocalUserData d;
    d.user.level = levels;
    // Levels run from 1 to `levels` and the second value cycles through 0 to 5, so level 7 gets 1.
    // The cast is required because braces reject narrowing an int.
    for (int i = 1; i <= levels; ++i)
        d.user.levelMedal.push_back({i, static_cast<int16_t>(i % 6)});
    return d;
}

void BM_EncryptAndWrite(benchmark::State& state) {
    LocalUserData d = Record(2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(Shared().io->WriteToLocalFileSystem(&d, true));
}
BENCHMARK(BM_EncryptAndWrite)->Unit(benchmark::kMicrosecond);

void BM_ReadAndDecrypt(benchmark::State& state) {
    LocalUserData d = Record(2000);
    // Written here, outside the timing, so the read has its file even when a filter runs this
    // benchmark alone.
    Shared().io->WriteToLocalFileSystem(&d, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(Shared().io->ReadFromLocalFileSystem(LocalUserData(), true));
}
BENCHMARK(BM_ReadAndDecrypt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
