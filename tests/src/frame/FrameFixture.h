#pragma once
// Fixture for the framework tests: a clean engine, the project's layers and tags (for "Global"),
// the persistent folder in a temporary directory and an empty first scene.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/tables/DataManager.h"
#include "engine/core/Trace.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace frametest {

// Publishes the table file this build compiled from content/ (a failed load fails the test).
inline void PublishBuiltTables() {
    std::ifstream in(std::filesystem::path(KM_BINARY_DIR) / "tables" / "TableData.bin", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto result = DataManager::Stream2Config(bytes);
    ASSERT_TRUE(result.tables) << result.error;
    DataManager::Instance().csvData = std::move(result.tables);
}

class FrameTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
        km::Paths::SetPersistent(TempDir());
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
    }

    // Collects trace lines (the frame loop sets the frame prefix).
    void CaptureTrace() {
        km::Trace::Enable([this](std::string_view line) { trace_.emplace_back(line); });
    }
    std::vector<std::string> TraceLines(std::string_view kind) const {
        std::vector<std::string> out;
        for (const auto& l : trace_)
            if (l.find(" " + std::string(kind) + " ") != std::string::npos) out.push_back(l);
        return out;
    }

    std::vector<std::string> trace_;
};

}  // namespace frametest
