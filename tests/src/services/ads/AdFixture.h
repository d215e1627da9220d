#pragma once
// Fixture for the ad facade on the local SDK: a clean engine, an empty scene, a temporary
// persistent folder and preference store, the trace captured, and the start-up object carrying
// the facade (and, when asked, the ad timing component) over a bridge that was started.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "localsdk/LocalSdk.h"
#include "services/ads/AdManager.h"
#include "services/bridge/RaveltProxy.h"
#include "support/EngineTest.h"

namespace adtest {

class AdFixture : public km::test::EngineTest {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        EngineTest::SetUp();
        Prepare();
    }
    // A new process for the next case of a table: everything reset, a fresh persistent folder.
    void Fresh() {
        ResetAll();
        trace_.clear();
        Prepare();
    }

    // Installs the SDK, starts the bridge and makes the start-up object with the facade.
    km::GameObject* Start(localsdk::Settings settings = {}) {
        settings.answerShowsByHand = byHand_;
        localsdk::LocalSdk::Install(settings);
        RaveltProxy::Init();
        global_ = km::GameObject::Create("Global");
        global_->AddComponent<AdManager>();
        Step(1);
        return global_;
    }
    // Steps until the facade reads initialised (the SDK's init delay).
    void StartInitialised(localsdk::Settings settings = {}) {
        Start(settings);
        for (int i = 0; i < 120 && !AdManager::IsInitialized(); ++i)
            Step(1);
    }
    // Steps until `ready` holds, at most `frames` frames; whether it did.
    template <class F>
    bool StepUntil(F ready, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (ready()) return true;
            Step(1);
        }
        return ready();
    }
    static void Step(int frames = 1) { km::FrameLoop::Step(frames, kDt); }

    // The trace lines of a kind ("sdk") naming `name`, from the start or the last Clear.
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : trace_)
            if (l.find(line) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> Lines(const std::string& kind) const {
        std::vector<std::string> out;
        for (const auto& l : trace_)
            if (l.find(" " + kind + " ") != std::string::npos) out.push_back(l);
        return out;
    }
    void ClearTrace() { trace_.clear(); }

    void Prepare() {
        const std::filesystem::path dir = TempDir() / ("run" + std::to_string(runs_++));
        std::filesystem::create_directories(dir);
        km::Paths::SetPersistent(dir);
        km::Preferences::Instance().Open(dir);
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
        km::Trace::Enable([this](std::string_view line) { trace_.emplace_back(line); });
    }

    int runs_ = 0;
    bool byHand_ = true;
    km::GameObject* global_ = nullptr;
    std::vector<std::string> trace_;
};

}  // namespace adtest
