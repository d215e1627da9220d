// The record file: whole-file replacement with a backup and a check, failures that leave the old
// file whole and accepted, and the recovery of a bad file at load.
#include "data/player/SaveFile.h"

#include <gtest/gtest.h>

#include "data/store/SaveCheck.h"
#include "src/data/PlayerFixture.h"

namespace corvane::test {
namespace {

namespace fs = std::filesystem;
using Stage = SaveFile::Stage;
using LoadState = SaveFile::LoadState;

// A content is valid when it starts with "ok".
bool Valid(std::string_view bytes) {
    // substr stops at the end of the view, so empty or one-byte content is simply not valid and
    // nothing throws.
    return bytes.substr(0, 2) == "ok";
}

class SaveFileTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        file_ = SaveFile(TempDir() / "record.bin");
    }

    // A placeholder: SetUp assigns the real path under TempDir() once the base SetUp has run.
    SaveFile file_{"unset"};

    // The assertion returns from this helper alone: after a failed write the test is marked failed
    // but goes on with its next line.
    void Write(const std::string& bytes) {
        std::string error;
        ASSERT_TRUE(file_.Write(bytes, error)) << error;
    }
};

TEST_F(SaveFileTest, WriteReplacesTheFileAndKeepsThePreviousAsBackup) {
    Write("ok one");
    EXPECT_EQ(ReadBytes(file_.Path()), "ok one");
    EXPECT_FALSE(fs::exists(file_.BackupPath()));

    // Two more writes show that the backup stays one step behind the file: "ok two" takes the
    // place of "ok one" there when "ok three" is written.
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

TEST_F(SaveFileTest, AWriteStoppedAtAnyStageLeavesTheGoodFileAcceptedAndItsBackup) {
    struct Case {
        Stage stage;
        const char* error;
        const char* backup;  // after the stopped write
    };
    // The backup column shows the order of the steps. Up to Replace the old backup still stands;
    // at Rename the current file has already taken its place, so file and backup both read "ok
    // current".
    const Case cases[] = {
        {Stage::WriteTemp, "cannot write", "ok old"},
        {Stage::Check, "cannot write", "ok old"},
        {Stage::Replace, "cannot replace", "ok old"},
        {Stage::Rename, "cannot replace", "ok current"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        // The rounds share one path, so file, backup and check of the last round go first and
        // cannot decide what this one finds.
        for (const auto& p : {file_.Path(), file_.BackupPath(), file_.CheckPath()})
            fs::remove(p);
        // Two writes give the start state: "ok current" in the file, "ok old" in the backup.
        Write("ok old");
        Write("ok current");
        // Returning false makes that one stage fail, with "simulated failure" in the error; the
        // other stages run as usual.
        file_.SetFaultHook([&c](Stage s) { return s != c.stage; });
        std::string error;
        EXPECT_FALSE(file_.Write("ok new", error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_NE(error.find("simulated failure"), std::string::npos) << error;
        EXPECT_EQ(ReadBytes(file_.Path()), "ok current");
        EXPECT_EQ(ReadBytes(file_.BackupPath()), c.backup);
        EXPECT_FALSE(fs::exists(file_.TempPath()));
        // Left in place, the hook would also stop the two writes that open the next round.
        file_.SetFaultHook({});

        // The next start finds the file good (a stop is what a crash leaves, less the temp file).
        SaveFile restarted(file_.Path());
        // A new object knows nothing of the writes above, so the verdict rests on the disk alone:
        // a check already rewritten for "ok new" must still accept "ok current".
        auto loaded = restarted.Load(&Valid);
        EXPECT_EQ(loaded.state, LoadState::Loaded) << loaded.problem;
        EXPECT_EQ(loaded.bytes, "ok current");
        // Its backup, if ever needed, passes too. (After the failed rename the file and its
        // backup are one file under two names, so the damage comes as a new file.)
        fs::remove(file_.Path());
        // "ok damaged" starts with "ok" and so decodes; it takes the check to refuse it. Recovery
        // then shows that the same check still accepts the backup.
        WriteBytes(file_.Path(), "ok damaged");
        loaded = SaveFile(file_.Path()).Load(&Valid);
        EXPECT_EQ(loaded.state, LoadState::Recovered) << loaded.problem;
        EXPECT_EQ(loaded.bytes, c.backup);
    }
}

TEST_F(SaveFileTest, WriteIntoAMissingFolderFails) {
    // The write does not create the folder; it fails with the same text as a stop at the temp
    // file.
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
    // A missing file is reported as Missing even beside a valid backup. An empty file gives way
    // only to a backup that passes; otherwise it loads as empty, though Valid refuses it. A bad
    // file without a usable backup is Lost, yet still moved aside.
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
        // The corrupt copy is removed too, so that its presence after the load speaks for this
        // case alone.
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
            // The load hands back the backup's bytes without putting them under the file's name,
            // which stays free until a write.
            EXPECT_FALSE(fs::exists(file_.Path()));
            EXPECT_FALSE(result.problem.empty());
        }
        // The backup itself is never touched by a load.
        if (c.backup) {
            EXPECT_EQ(ReadBytes(file_.BackupPath()), *c.backup);
        }
    }
}

TEST_F(SaveFileTest, WithACheckAFileMustBeListedAndDecode) {
    // Empty contents are records too when the check lists them.
    auto valid = [](std::string_view bytes) { return bytes.empty() || Valid(bytes); };
    const std::string check = Qel::Data::SaveCheck::Text({"ok file", "ok backup", ""});
    std::string damagedCheck = check;
    // Picks a letter other than the one there, so the text changes whatever it held. One wrong
    // character is enough to make the whole check unusable.
    damagedCheck[10] = damagedCheck[10] == 'a' ? 'b' : 'a';
    struct Case {
        const char* name;
        std::string checkText;
        std::string current;
        std::optional<std::string> backup;
        LoadState state;
        std::string bytes;
        const char* problem;  // empty: none
        bool note;
    };
    // "ok filf" and "ok backuq" decode, so only a sound check can refuse them. With a damaged
    // check the decoder decides alone: "ok filf" loads, and the note tells of it. The case cut to
    // nothing needs a check that does not list "", because this decoder accepts empty content.
    const std::vector<Case> cases = {
        {"listed", check, "ok file", std::string("ok backup"), LoadState::Loaded, "ok file", "", false},
        {"listed empty record", check, "", std::string("ok backup"), LoadState::Loaded, "", "", false},
        {"decodes but not listed", check, "ok filf", std::string("ok backup"), LoadState::Recovered,
         "ok backup", "fails its check", false},
        {"cut to nothing", Qel::Data::SaveCheck::Text({"ok file", "ok backup"}), "", std::string("ok backup"),
         LoadState::Recovered, "ok backup", "is empty", false},
        {"undecodable", check, "bad", std::string("ok backup"), LoadState::Recovered, "ok backup",
         "cannot be decoded", false},
        {"backup not listed either", check, "ok filf", std::string("ok backuq"), LoadState::Lost, "",
         "fails its check", false},
        {"damaged check: decoding alone", damagedCheck, "ok filf", std::string("ok backup"),
         LoadState::Loaded, "ok filf", "", true},
        {"damaged check, undecodable file", damagedCheck, "bad", std::string("ok backuq"),
         LoadState::Recovered, "ok backuq", "cannot be decoded", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& p : {file_.Path(), file_.BackupPath(), file_.CorruptPath()})
            fs::remove(p);
        // Overwritten in every case, so the loop above need not remove it.
        WriteBytes(file_.CheckPath(), c.checkText);
        WriteBytes(file_.Path(), c.current);
        if (c.backup) WriteBytes(file_.BackupPath(), *c.backup);

        SaveFile file(file_.Path());
        auto result = file.Load(valid);
        EXPECT_EQ(result.state, c.state);
        EXPECT_EQ(result.bytes, c.bytes);
        // An empty string is found in any text, so for a case without a problem this line proves
        // nothing; the next one demands that the problem is really empty.
        EXPECT_NE(result.problem.find(c.problem), std::string::npos) << result.problem;
        EXPECT_EQ(result.problem.empty(), std::string_view(c.problem).empty()) << result.problem;
        EXPECT_EQ(!result.note.empty(), c.note) << result.note;
        // A stated problem means the file was moved aside with its bytes unchanged, for Lost as
        // well as for Recovered.
        if (!result.problem.empty()) {
            EXPECT_EQ(ReadBytes(file_.CorruptPath()), c.current);
        }
        if (c.backup) {
            EXPECT_EQ(ReadBytes(file_.BackupPath()), *c.backup);
        }
    }
}

TEST_F(SaveFileTest, OnlyAFileThatPassedBecomesTheBackup) {
    Write("ok one");
    Write("ok two");
    // Damaged after the load that accepted it: the next write must not keep it as the backup.
    WriteBytes(file_.Path(), "ok twx");
    // "ok twx" would decode but is not what was written, so it is replaced without being kept, and
    // the backup stays at "ok one".
    Write("ok three");
    EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok one");
    // The file is good again, so the usual step resumes and "ok three" moves to the backup.
    Write("ok four");
    EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok three");

    // A recovered load: the bad file is moved aside and the backup stays the backup.
    WriteBytes(file_.Path(), "bad");
    ASSERT_EQ(file_.Load(&Valid).state, LoadState::Recovered);
    // The move left no current file, so this write has nothing to turn into a backup.
    Write("ok three");
    EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok three");
    EXPECT_EQ(ReadBytes(file_.CorruptPath()), "bad");
}

TEST_F(SaveFileTest, AFileWrittenBeforeChecksWereKeptGetsOneAtTheNextWrite) {
    // Both files are put down directly, not through Write, so no check lies beside them.
    WriteBytes(file_.Path(), "ok legacy");
    WriteBytes(file_.BackupPath(), "ok older");
    auto loaded = file_.Load(&Valid);
    ASSERT_EQ(loaded.state, LoadState::Loaded);
    // An absent check is normal for such a file; unlike a damaged one it leaves no note.
    EXPECT_TRUE(loaded.note.empty());
    // Stopped right after the check is written: the legacy file must still pass.
    file_.SetFaultHook([](Stage s) { return s != Stage::Replace; });
    std::string error;
    EXPECT_FALSE(file_.Write("ok new", error));
    file_.SetFaultHook({});
    // The stop left a new check beside the old content. If that check covered only "ok new", this
    // load would refuse a good file.
    EXPECT_EQ(SaveFile(file_.Path()).Load(&Valid).bytes, "ok legacy");
    Write("ok new");
    EXPECT_EQ(ReadBytes(file_.BackupPath()), "ok legacy");
    EXPECT_EQ(SaveFile(file_.Path()).Load(&Valid).state, LoadState::Loaded);
    // "ok nex" decodes, so without a check it would load. Now it is refused and the backup, which
    // the check covers too, is returned.
    WriteBytes(file_.Path(), "ok nex");
    EXPECT_EQ(SaveFile(file_.Path()).Load(&Valid).bytes, "ok legacy");
}

}  // namespace
}  // namespace corvane::test
