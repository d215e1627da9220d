#pragma once
// Fixture for the battle tests: the built content (copied, so a test may add or remove
// documents), the built tables (rows may be changed in place), a fresh player record, the
// framework's loader and facade, the notifications and trace lines captured, and the routine host
// kept across scene loads.

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "engine/core/Trace.h"
#include "engine/loop/FrameLoop.h"
#include "engine/mvc/Mediator.h"
#include "engine/mvc/Notification.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/AsyncTask.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/core/Core.h"
#include "frame/mvc/OrvexFacade.h"
#include "frame/res/ResLoaderMgr.h"
#include "frame/state/GamePlayFSM.h"
#include "localsdk/LocalSdk.h"
#include "src/frame/FrameFixture.h"
#include "support/EngineTest.h"

namespace battletest {

// Records the notifications the loading road and the shoot root send.
class Listener : public km::Mediator {
public:
    Listener() : km::Mediator("BattleTestListener") {}
    std::vector<std::string> ListNotificationInterests() const override {
        return {"loading", "loadpro", "sready"};
    }
    void HandleNotification(const km::Notification& n) override {
        std::string text = n.GetName();
        if (const auto* f = std::any_cast<float>(&n.GetBody())) text += " " + std::to_string(*f);
        if (const auto* s = std::any_cast<std::string>(&n.GetBody())) text += " " + *s;
        if (!n.GetType().empty()) text += " " + n.GetType();
        seen.push_back(text);
        if (n.GetName() == "loadpro") progress.push_back(std::any_cast<float>(n.GetBody()));
    }
    std::vector<std::string> seen;
    std::vector<float> progress;
};

// Counts the scene changes reported to the game state machine.
class SceneChanges : public Qel::FSM::IGameState {
public:
    void OnLogin(const Qel::FSM::StateParam<Qel::FSM::GameState>&) override {}
    void OnMuteChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>&) override {}
    void OnLevelChanged(const Qel::FSM::StateParam<Qel::FSM::GameState>& p) override {
        if (const auto* c = std::any_cast<Qel::FSM::LevelChanged>(&p.obj))
            changes.push_back(c->curLevel + ">" + c->targetLevel);
    }
    std::vector<std::string> changes;
};

class BattleTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Analytics reach the trace through the local SDK.
        localsdk::LocalSdk::Install({});
        resources_ = TempDir() / "resources";
        std::filesystem::copy(std::filesystem::path(KM_INSTALLDATA_DIR) / "resources", resources_,
                              std::filesystem::copy_options::recursive);
        km::Paths::SetPersistent(TempDir());
        km::Paths::SetInstall(KM_INSTALLDATA_DIR);
        km::Resources::SetRoot(resources_);
        km::Layers::Load(std::filesystem::path(KM_INSTALLDATA_DIR) / "layers.json");
        km::Preferences::Instance().Open(TempDir());
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
        LoadTables();
        QelCore::Core::ResLoader = &Qel::Loader::ResLoaderMgr::Instance();
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        QelCore::Core::GameFSM = &Qel::FSM::GamePlayFSM::Instance();
        QelCore::Core::GameFSM->registerStateReceiver(scenes);
        km::SceneManager::KeepAcrossLoads(CoroutineProvider::Instance()->GetGameObject());
        OrvexFacade::Instance().RegisterMediator(listener);
        km::Trace::Enable([this](std::string_view line) { trace.emplace_back(line); });
    }

    void LoadTables() {
        frametest::PublishBuiltTables();
        TemplateFields();
    }
    // Levels 2 and 3 of the loader's tests stand on fields that come as templates instead of the
    // content's: shapes 902 and 903 (ids the content does not use), "Field_Harbor_02" and "_03".
    void TemplateFields() {
        corvane::TableData& t = Tables();
        for (int id : {2, 3}) {
            corvane::FieldShapeDataDefine& shape = t.FieldShapeData.emplace_back();
            shape.ID = 900 + id;
            shape.ResourceName = "Field_Harbor_0" + std::to_string(id);
            shape.EnvSoundName = "AMB_HARBOR";
            shape.AttendAnim = {"Attend_01", "Attend_02"};
            shape.LoadMethod = 0;
            t.GetFieldDataByID(id)->FieldShapeID = 900 + id;
        }
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        ASSERT_TRUE(corvane::TableData::BuildIndexes(t, reader)) << stream.error;
    }
    corvane::TableData& Tables() { return *DataManager::Instance().csvData; }

    // Removes a document from the test's content (a path below the resource root, no extension).
    void RemoveResource(const std::string& path) {
        ASSERT_TRUE(std::filesystem::remove(resources_ / (path + ".json"))) << path;
        km::Resources::ClearCache();
    }
    // Adds a template document (its root named after the file).
    void AddTemplate(const std::string& path, const std::string& rootJson) {
        const auto file = resources_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << R"({"type": "template", "root": )" << rootJson << "}";
        km::Resources::ClearCache();
    }

    static void Step(int frames = 1) { km::FrameLoop::Step(frames, 1.0 / 60.0); }
    // Empties the captured trace once the save worker, which writes trace lines too, is idle.
    void ClearTrace() {
        AsyncTask::Instance().WaitIdleForTests();
        trace.clear();
    }
    // Steps until the road has ended (at most `limit` frames); false when it has not.
    static bool StepUntilLoaded(int limit = 300) {
        for (int i = 0; i < limit && StaticObjectManager::IsLoading(); ++i)
            Step();
        return !StaticObjectManager::IsLoading();
    }

    // The captured trace once the save worker, which writes trace lines too, is idle: what a test
    // reads it through while saves it started may still be in flight.
    const std::vector<std::string>& Trace() const {
        AsyncTask::Instance().WaitIdleForTests();
        return trace;
    }
    // Trace lines (without their frame) of a kind.
    std::vector<std::string> Lines(std::string_view kind) const {
        std::vector<std::string> out;
        for (const std::string& l : Trace()) {
            const auto space = l.find(' ');
            const std::string text = space == std::string::npos ? l : l.substr(space + 1);
            if (text.starts_with(std::string(kind) + " ")) out.push_back(text);
        }
        return out;
    }
    int CountSeen(const std::string& text) const {
        return static_cast<int>(std::count(listener->seen.begin(), listener->seen.end(), text));
    }

    std::filesystem::path resources_;
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::shared_ptr<SceneChanges> scenes = std::make_shared<SceneChanges>();
    std::vector<std::string> trace;
};

}  // namespace battletest
