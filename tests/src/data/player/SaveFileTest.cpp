// The record file: whole-file replacement with a backup, failures that leave the old file whole,
// and the recovery of a bad file at load.
#include "data/player/SaveFile.h"

#include <gtest/gtest.h>

#include "src/data/PlayerFixture.h"

namespace corvane::test {
namespace {

namespace fs = std::filesystem;
using Stage = SaveFile::Stage;
using LoadState = SaveFile::LoadState;

// A content is valid when it starts with "ok".
bool Valid(std::string_view bytes) {
    return bytes.substr(0, 2) == "ok";
}

class SaveFileTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        file_ = SaveFile(TempDir() / "record.bin");
    }

    SaveFile file_{"unset"};

    void Write(const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(file_.Write(bytes, error)) << error;
    }
};

TEST_F(SaveFileTest, WriteReplacesTheFileAndKeepsThePreviousAsBackup) {
    Write("ok one");
    EXPECT_EQ(ReadBytes(file_.Path()), "ok one");
    EXPECT_FALSE(fs::exists(file_.BackupPath()));

    Write("ok two");
    Write("ok three");
    EXPECT_EQ(ReadBytes(file_.Path()), "ok three");
    EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok two");
    EXPECT_FALSE(fs::exists(file_.TempPath()));

    // The backup is its own file: the next write does not change it through the current one.
    file_.SetSyncPolicy(SaveFile::SyncPolicy::Flush);
    Write("ok four");
    EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok three");
}

TEST_F(SaveFileTest, FailedWriteLeavesTheOldFileWhole) {
    for (Stage stage : {Stage::WriteTemp, Stage::Replace}) {
        SCOPED_TRACE(static_cast<int>(stage));
        Write("ok old");
        Write("ok current");
        file_.SetFaultHook([stage](Stage s) { return s != stage; });
        std::string error;
        EXPECT_FALSE(file_.Write("ok new", error));
        EXPECT_NE(error.find("simulated failure"), std::string::npos);
        EXPECT_EQ(ReadBytes(file_.Path()), "ok current");
        EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok old");
        EXPECT_FALSE(fs::exists(file_.TempPath()));
        file_.SetFaultHook({});
    }
}

TEST_F(SaveFileTest, WriteIntoAMissingFolderFails) {
    SaveFile file(TempDir() / "no-such-folder" / "record.bin");
    std::string error;
    EXPECT_FALSE(file.Write("ok", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos);
}

TEST_F(SaveFileTest, LoadRecoversFromTheBackup) {
    struct Case {
        const char* name;
        std::optional<std::string> current;  // none: no file
        std::optional<std::string> backup;
        LoadState state;
        std::string bytes;
        bool movedAside;
    };
    const std::vector<Case> cases = {
        {"no file", std::nullopt, std::string("ok backup"), LoadState::Missing, "", false},
        {"valid file", std::string("ok file"), std::string("ok backup"), LoadState::Loaded, "ok file", false},
        {"empty, no backup", std::string(""), std::nullopt, LoadState::Loaded, "", false},
        {"empty, bad backup", std::string(""), std::string("bad"), LoadState::Loaded, "", false},
        {"empty, valid backup", std::string(""), std::string("ok backup"), LoadState::Recovered, "ok backup",
         true},
        {"bad, valid backup", std::string("bad"), std::string("ok backup"), LoadState::Recovered, "ok backup",
         true},
        {"bad, no backup", std::string("bad"), std::nullopt, LoadState::Lost, "", true},
        {"bad, empty backup", std::string("bad"), std::string(""), LoadState::Lost, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& p : {file_.Path(), file_.BackupPath(), file_.CorruptPath()})
            fs::remove(p);
        if (c.current) WriteBytes(file_.Path(), *c.current);
        if (c.backup) WriteBytes(file_.BackupPath(), *c.backup);

        auto result = file_.Load(&Valid);
        EXPECT_EQ(result.state, c.state);
        EXPECT_EQ(result.bytes, c.bytes);
        EXPECT_EQ(fs::exists(file_.CorruptPath()), c.movedAside);
        if (c.movedAside) {
            EXPECT_EQ(ReadBytes(file_.CorruptPath()), *c.current);
            EXPECT_FALSE(fs::exists(file_.Path()));
            EXPECT_FALSE(result.problem.empty());
        }
        // The backup itself is never touched by a load.
        if (c.backup) {
            EXPECT_EQ(ReadBytes(file_.BackupPath()), *c.backup);
        }
    }
}

TEST_F(SaveFileTest, ARecoveredFileIsNotTurnedIntoTheBackup) {
    WriteBytes(file_.Path(), "bad");
    WriteBytes(file_.BackupPath(), "ok backup");
    ASSERT_EQ(file_.Load(&Valid).state, LoadState::Recovered);
    Write("ok backup");
    EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok backup");
    EXPECT_EQ(ReadBytes(file_.CorruptPath()), "bad");
}

}  // namespace
}  // namespace corvane::test
