#pragma once
// Fixture for the shared UI state, the toasts and the stamina screens: a clean engine, the
// project's layers, a temporary persistent folder, the built content's templates, an empty first
// scene, an open preference store, the player record in the temporary folder, a table set
// built row by row, the level-progress record and the trace captured.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "data/player/Player.h"
#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "data/store/SharedPrefs.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "engine/core/Trace.h"
#include "engine/input/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/core/Core.h"
#include "localsdk/LocalSdk.h"
#include "support/EngineTest.h"

namespace uitest {

class UiStateTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Analytics reach the trace through the local SDK.
        localsdk::LocalSdk::Install({});
        km::Paths::SetInstall(KM_INSTALLDATA_DIR);
        km::Paths::SetPersistent(TempDir());
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
        km::Preferences::Instance().Open(TempDir());
        km::Time::SetFixedDeltaTime(1000.0);
        km::Screen::SetResolution(800, 600);
        CaptureTrace();
    }
    void TearDown() override {
        QelCore::Core::DCore = nullptr;
        EngineTest::TearDown();
    }

    // The save worker traces too: the lines are kept under a lock of their own.
    void CaptureTrace() {
        km::Trace::Enable([this](std::string_view line) {
            std::lock_guard lock(traceMutex_);
            trace_.emplace_back(line);
        });
    }
    std::vector<std::string> TraceLines(std::string_view kind) const {
        std::lock_guard lock(traceMutex_);
        std::vector<std::string> out;
        for (const auto& l : trace_)
            if (l.find(" " + std::string(kind) + " ") != std::string::npos) out.push_back(l);
        return out;
    }

    static void Step(int frames = 1, double dt = 1.0 / 60.0) { km::FrameLoop::Step(frames, dt); }

    // ---- tables ----
    corvane::TableData& Tables() {
        if (!pending_) pending_ = std::make_unique<corvane::TableData>();
        return *pending_;
    }
    corvane::WeaponDefine& AddWeapon(int id, int orderNum = 0, int rewardFragmentCount = 1,
                                     int isCommon = 1) {
        auto& row = Tables().Weapon.emplace_back();
        row.id = id;
        row.orderNum = orderNum;
        row.rewardFragmentCount = rewardFragmentCount;
        row.isCommon = isCommon;
        return row;
    }
    corvane::MateEquipmentDefine& AddEquipment(int id, int maxFragmentCount, int orderNum = 0,
                                               int rewardFragmentCount = 1) {
        auto& row = Tables().MateEquipment.emplace_back();
        row.ID = id;
        row.maxFragmentCount = maxFragmentCount;
        row.orderNum = orderNum;
        row.rewardFragmentCount = rewardFragmentCount;
        return row;
    }
    corvane::GameMateDefine& AddMate(int id, int skillType, std::vector<int32_t> equipments) {
        auto& row = Tables().GameMate.emplace_back();
        row.ID = id;
        row.mateSkillType = skillType;
        row.equipments = std::move(equipments);
        return row;
    }
    // Indexes the rows and publishes the set.
    void Publish() {
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        ASSERT_TRUE(corvane::TableData::BuildIndexes(Tables(), reader)) << stream.error;
        DataManager::Instance().csvData = std::move(pending_);
    }

    // ---- the level-progress record ----
    // Registers the record and wins `level`, which makes it the best level. Its save runs on the
    // worker; the settings-file secret is made here first, so the worker never makes process
    // state while a test's reset runs.
    static void SetMaxLevel(int level) {
        (void)Qel::Data::SharedPrefs::SharedSecret();
        QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
        auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
        ASSERT_NE(proxy, nullptr);
        proxy->create(1, 100, 100, 100, level, Hand::RightHand, GameMode::Play, GameType::TargetPractice, 0);
        Qel::Data::PlayerShootParam won;
        won.winLose = WinOrLose::Win;
        proxy->shootParam(won);
        proxy->changeParam(GameType::TargetPractice);
        ASSERT_EQ(proxy->maxlevel(), level);
        Step(1);
    }

    // Trace lines of a kind with the frame cut off ("analytics EVT_MATE_UNLOCK MATE_ID=0").
    std::vector<std::string> Events(std::string_view kind) const {
        std::vector<std::string> out;
        for (const std::string& line : TraceLines(kind))
            out.push_back(line.substr(line.find(' ') + 1));
        return out;
    }
    void ClearTrace() {
        std::lock_guard lock(traceMutex_);
        trace_.clear();
    }

    mutable std::mutex traceMutex_;
    std::vector<std::string> trace_;

private:
    std::unique_ptr<corvane::TableData> pending_;
};

}  // namespace uitest
