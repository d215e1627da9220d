/*
 * Gives each test clean global state, a captured log and two folders of its own. The constructor
 * enters the working folder and the destructor checks it and goes back, while SetUp and TearDown
 * reset the registry and handle the temporary folder in between. A registry reset also drops the
 * log sink, so capturing has to start again after it.
 */
#include "support/EngineTest.h"

#include <unistd.h>
#include <atomic>
#include <mutex>
#include <random>

#include "engine/core/ServiceRegistry.h"

namespace km::test {
namespace {
std::mutex gLinesMutex;
}

std::filesystem::path MakeTempDir(std::string_view prefix) {
    static std::atomic<int> counter{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto p =
            base / (std::string(prefix) + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::error_code ec;
        // create_directories returns true only when it made the folder, so a name that already
        // exists moves on to the next number.
        if (std::filesystem::create_directories(p, ec)) return p;
    }
}

void EngineTest::SetUp() {
    ServiceRegistry::ResetAll();  // the log and the trace too
    CaptureLog();
    tempDir_ = MakeTempDir();
}

void EngineTest::TearDown() {
    // Drops the sink, which holds a pointer to this fixture, before the fixture is destroyed.
    ServiceRegistry::ResetAll();
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
}

void EngineTest::ResetAll() {
    ServiceRegistry::ResetAll();
    CaptureLog();
}

void EngineTest::CaptureLog() {
    Log::SetMinLevel(LogLevel::Debug);
    Log::SetSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(gLinesMutex);
        lines_.push_back({level, std::string(text)});
    });
}

EngineTest::EngineTest() : workDir_(MakeTempDir("km-work")) {
    std::error_code ec;
    savedWorkDir_ = std::filesystem::current_path(ec);
    std::filesystem::current_path(workDir_, ec);
}

EngineTest::~EngineTest() {
    std::error_code ec;
    std::string left;
    for (const auto& entry : std::filesystem::directory_iterator(workDir_, ec))
        left += " " + entry.path().filename().string();
    EXPECT_TRUE(left.empty()) << "the test left files in its working folder:" << left;
    // The process leaves the folder before it is removed.
    if (!savedWorkDir_.empty()) std::filesystem::current_path(savedWorkDir_, ec);
    std::filesystem::remove_all(workDir_, ec);
}

int EngineTest::CountLog(std::string_view needle, LogLevel atLeast) const {
    std::lock_guard lock(gLinesMutex);
    int n = 0;
    for (auto& l : lines_)
        if (l.level >= atLeast && l.text.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace km::test
