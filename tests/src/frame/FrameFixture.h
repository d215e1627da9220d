#pragma once
// Fixture for the framework tests: a clean engine, the project's layers and tags (for "Global"),
// the persistent folder in a temporary directory and an empty first scene.

#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/platform/Paths.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineTest.h"

namespace frametest {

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
