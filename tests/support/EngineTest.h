#pragma once
// Base fixture: every registered singleton and static registry is reset before and after each
// test, log lines are captured, and a fresh temporary folder stands in for the persistent folder.
// Each test runs in an empty working folder of its own; a test that leaves anything there (a
// file written by a relative path, or to a folder that was not set) fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"

namespace km::test {

struct LogLine {
    LogLevel level;
    std::string text;
};

class EngineTest : public ::testing::Test {
protected:
    // The working folder is entered here, before any member of a derived fixture is made, and
    // checked and left when the fixture is destroyed, after them.
    EngineTest();
    ~EngineTest() override;
    void SetUp() override;
    void TearDown() override;

    // Resets every registered state, as between tests, and keeps capturing log lines (the log's
    // own reset drops the capture).
    void ResetAll();

    // Lines logged since the test began (all levels).
    const std::vector<LogLine>& LogLines() const { return lines_; }
    // Lines containing `needle` (at `level` or above).
    int CountLog(std::string_view needle, LogLevel atLeast = LogLevel::Debug) const;
    void ClearLog() { lines_.clear(); }
    // Temporary folder removed after the test.
    const std::filesystem::path& TempDir() const { return tempDir_; }

private:
    void CaptureLog();

    std::vector<LogLine> lines_;
    std::filesystem::path tempDir_;
    std::filesystem::path workDir_;
    std::filesystem::path savedWorkDir_;
};

// Makes and removes a unique temporary folder.
std::filesystem::path MakeTempDir(std::string_view prefix = "km-test");

}  // namespace km::test
