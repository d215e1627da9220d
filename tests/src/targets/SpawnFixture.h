/*
 * Provides what a target needs before it can be spawned: resource files on disk, published tables
 * and a match on a chosen level. SetUp writes the templates and clips and points Resources at
 * their folder. Tables collects rows in a pending set, which Publish indexes and hands to
 * DataManager. RowOf makes a target row and Spawn turns it into a TargetObject, which the fixture
 * owns while the test works with a raw pointer.
 */
#pragma once
// Fixture for the spawn, activation and content tests: the target fixture plus a resource folder
// of small target templates and clips in the temporary folder, a table set built row by row and
// a match whose player is on a level of the test's choosing. Spawned records stay alive until the
// test ends.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/match/ShootMediator.h"
#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "engine/res/Resources.h"
#include "src/targets/TargetsFixture.h"
#include "targets/model/TargetObject.h"

namespace targettest {

class SpawnTest : public TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        // Must be set before the first Write, which builds its paths from it.
        root_ = TempDir() / "resources";
        // No controller: score zones by name.
        Write("Prefabs/Targets/zones", R"({"type": "template", "root": {"name": "zones",
            "components": [{"type": "TargetData", "fields": {"shape": {"EventNodeName": {"ref": ""},
                                                                     "HitDeathNode": {"ref": "hd"}}}}],
            "children": [{"name": "hd"}, {"name": "root"},
              {"name": "1", "components": [{"type": "BoxCollider"}]},
              {"name": "2", "components": [{"type": "BoxCollider"}]},
              {"name": "x", "components": [{"type": "BoxCollider"}]}]}})");
        // A controller target counting down when its control clip ends.
        Write("Prefabs/Targets/ringed", Controlled("ringed", "None"));
        // Same shape as "ringed" apart from the name and the controller type, so tests can compare
        // the effect of the type alone.
        Write("Prefabs/Targets/figure", Controlled("figure", "Woman"));
        Write("Prefabs/Targets/monster", Controlled("monster", "CSMonster"));
        Write("Prefabs/Targets/cmsdistancesign@12", R"({"type": "template",
            "root": {"name": "cmsdistancesign@12", "children": [{"name": "board"}]}})");
        // The countdown tests rely on the length of 4 seconds.
        Write("Prefabs/AnimationClips/slide_4s", R"({"type": "clip", "length": 4, "wrap": "loop",
            "curves": [{"path": "hd", "property": "position.x", "keys": [[0, 0, 1, 1], [4, 4, 1, 1]]}]})");
        Write("Prefabs/AnimationClips/shake_wait", R"({"type": "clip", "length": 0.5})");
        Write("Prefabs/AnimationClips/fall", R"({"type": "clip", "length": 1.25})");
        km::Resources::SetRoot(root_);
    }

    void TearDown() override {
        // The targets go before the base tear-down, so none outlives the scene they were spawned
        // into.
        spawned_.clear();
        TargetsTest::TearDown();
    }

    // ---- resources ----
    void Write(const std::string& path, std::string_view json) {
        // "Prefabs/Targets/zones" lands in root_/Prefabs/Targets/zones.json. The folders are
        // created first because an ofstream does not make them.
        const std::filesystem::path file = root_ / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // Joins `name` and `type` into the JSON text without escaping, so neither may hold quotes or
    // backslashes.
    static std::string Controlled(const std::string& name, const std::string& type) {
        return R"({"type": "template", "root": {"name": ")" + name + R"(",
            "components": [
              {"type": "TargetData", "fields": {"shape": {"EventNodeName": {"ref": ""}, "HitDeathNode": {"ref": "hd"}}}},
              {"type": "TargetController", "fields": {"TcType": ")" +
               type + R"(", "autoDestoryOnAnimEnd": true,
                 "colliders": [{"collider": {"ref": "zone", "component": "BoxCollider"}, "score": 10}]}}],
            "children": [{"name": "hd"}, {"name": "zone", "components": [{"type": "BoxCollider"}]}]}})";
    }

    // ---- tables and the match ----
    corvane::TableData& Tables() {
        // Publish moves the set away, so the next call starts an empty one: a second Publish
        // replaces the whole table set and does not add to it.
        if (!pending_) pending_ = std::make_unique<corvane::TableData>();
        return *pending_;
    }
    void Publish() {
        // The rows were made in code, so the reader gets an empty stream; its error text is
        // printed when the index build fails.
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        // A failed ASSERT leaves only this function: csvData keeps its old set and the calling
        // test runs on.
        ASSERT_TRUE(corvane::TableData::BuildIndexes(Tables(), reader)) << stream.error;
        DataManager::Instance().csvData = std::move(pending_);
    }
    // A match on level `levelId`, whose row has field of view `fov`.
    std::shared_ptr<ShootMediator> MatchOn(int levelId, int fov) {
        // Publishes all pending rows along with the level, so add other rows before this call; a
        // later Publish would drop the level again.
        auto& level = Tables().Level.emplace_back();
        level.ID = levelId;
        level.fov = fov;
        Publish();
        auto match = std::make_shared<ShootMediator>();
        match->CurPlayer = std::make_shared<PlayerInfo>();
        match->CurPlayer->choosenFieldID = levelId;
        return match;
    }

    // ---- spawning ----
    static corvane::TargetDataDefine RowOf(int id, std::string resource, int attrib = 2) {
        corvane::TargetDataDefine row = Row(id, attrib, 1, std::move(resource));
        row.CtrlAniSpeed = 1.0f;
        row.Scale = 1.0f;
        return row;
    }
    TargetObject* Spawn(const corvane::TargetDataDefine& row, ShootMediator* match = nullptr,
                        std::string_view markable = "") {
        km::GameObject* go = nullptr;
        auto target = TargetObject::GetTarget(nullptr, 0, match, row, nullptr, markable, nullptr, go);
        // A failed spawn gives null and stores nothing.
        if (!target) return nullptr;
        spawned_.push_back(std::move(target));
        return spawned_.back().get();
    }

    std::filesystem::path root_;
    std::unique_ptr<corvane::TableData> pending_;
    // Growing the vector moves only the unique_ptrs, not the objects, so pointers returned by
    // Spawn stay valid until TearDown.
    std::vector<std::unique_ptr<TargetObject>> spawned_;
};

}  // namespace targettest
