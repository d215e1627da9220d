// The atomic writer: a failure at any step leaves the old file byte-identical, no temporary file
// and no open descriptor behind.
#include "engine/platform/AtomicWrite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/EngineTest.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Descriptors open in this process.
int OpenDescriptors() {
    // The iteration itself holds a descriptor on the folder, so the count includes it. That extra
    // one is the same in each call, so only the difference between two counts means anything.
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator("/proc/self/fd"))
        ++n;
    return n;
}

// A file that cannot be opened reads as an empty string, the same as an empty file, so this alone
// does not prove that a file exists.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class AtomicWriteTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        path_ = TempDir() / "player.bin";
        // The unnamed stream closes at the end of the statement, so the contents have left its
        // buffer before a test reads the file.
        std::ofstream(path_, std::ios::binary) << "old contents";
    }
    fs::path path_;
};

TEST_F(AtomicWriteTest, AFailureAtAnyStepLeavesTheOldFileWhole) {
    struct Case {
        const char* name;
        AtomicWriteOptions options;
        const char* error;
    };
    // The hook answers true to let a step go on and false to make it fail, so this one refuses
    // just the step it was built for. The step is captured by value because the hook outlives the
    // call.
    auto failAt = [](AtomicWriteStep at) {
        AtomicWriteOptions o;
        o.fault = [at](AtomicWriteStep s) { return s != at; };
        return o;
    };
    AtomicWriteOptions stopped;
    // This hook stops the write without a failing system call. The text it puts in error has to
    // reach the caller, which the loop below checks through the last row.
    stopped.beforeRename = [](std::string& error) {
        error = "the backup cannot be kept";
        return false;
    };
    const Case cases[] = {
        {"write fails", failAt(AtomicWriteStep::Write), "cannot write"},
        {"fsync fails", failAt(AtomicWriteStep::Sync), "cannot flush"},
        {"rename fails", failAt(AtomicWriteStep::Rename), "cannot replace"},
        {"stopped before the rename", stopped, "the backup cannot be kept"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted anew for each case, so a leak in one row is not blamed on the next.
        const int before = OpenDescriptors();
        std::string error;
        EXPECT_FALSE(AtomicWrite(path_, "new contents, longer than the old", error, c.options));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(Read(path_), "old contents");
        EXPECT_FALSE(fs::exists(TempPathFor(path_)));
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

TEST_F(AtomicWriteTest, ReplacesOrCreatesTheFileWithOrWithoutSync) {
    for (bool sync : {true, false}) {
        SCOPED_TRACE(sync);
        AtomicWriteOptions options;
        options.sync = sync;
        // The same options serve both writes of a pass, so the count ends at 2: one rename for the
        // existing file and one for the fresh one.
        int renames = 0;
        options.fault = [&](AtomicWriteStep s) {
            renames += s == AtomicWriteStep::Rename;
            // With sync off, a writer that merely asks about the Sync step fails here, even if it
            // then goes on.
            EXPECT_TRUE(sync || s != AtomicWriteStep::Sync);
            return true;
        };
        const int before = OpenDescriptors();
        std::string error;
        ASSERT_TRUE(AtomicWrite(path_, sync ? "synced" : "flushed", error, options)) << error;
        EXPECT_EQ(Read(path_), sync ? "synced" : "flushed");
        // Each pass needs its own name; otherwise the second would find the file left by the first
        // and no longer test creation. The empty contents must still give a file, of 0 bytes.
        const fs::path fresh = TempDir() / (sync ? "new-synced.bin" : "new-flushed.bin");
        ASSERT_TRUE(AtomicWrite(fresh, "", error, options)) << error;
        EXPECT_TRUE(fs::exists(fresh));
        EXPECT_EQ(fs::file_size(fresh), 0u);
        EXPECT_EQ(renames, 2);
        EXPECT_FALSE(fs::exists(TempPathFor(path_)));
        EXPECT_EQ(OpenDescriptors(), before);
    }
}

TEST_F(AtomicWriteTest, AStaleTemporaryFileOrALinkInItsPlaceIsReplacedNotFollowed) {
    const fs::path outside = TempDir() / "outside.txt";
    std::ofstream(outside, std::ios::binary) << "not ours";
    // The link sits where the writer puts its temporary file. Opening it in place would put "new"
    // into outside.txt, and renaming the link would turn path_ itself into a link; the checks
    // below cover both.
    fs::create_symlink(outside, TempPathFor(path_));
    std::string error;
    ASSERT_TRUE(AtomicWrite(path_, "new", error)) << error;
    EXPECT_EQ(Read(path_), "new");
    EXPECT_EQ(Read(outside), "not ours");
    EXPECT_FALSE(fs::is_symlink(path_));

    // The leftover is longer than "newer", so a writer that reused it without cutting it off would
    // leave its tail in the result.
    std::ofstream(TempPathFor(path_), std::ios::binary) << "left by a crash, longer than the new";
    ASSERT_TRUE(AtomicWrite(path_, "newer", error)) << error;
    EXPECT_EQ(Read(path_), "newer");
}

TEST_F(AtomicWriteTest, AMissingFolderFailsWithoutLeavingADescriptor) {
    const int before = OpenDescriptors();
    std::string error;
    EXPECT_FALSE(AtomicWrite(TempDir() / "no-such-folder" / "f.bin", "x", error));
    EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(AtomicWriteTest, AFileWrittenInPiecesAppearsOnlyOnCommit) {
    // The inner blocks matter: the writer's destructor runs at each closing brace, and the file
    // and descriptor checks come after it.
    const int before = OpenDescriptors();
    {
        AtomicFile file(path_);
        ASSERT_TRUE(file.Write("first "));
        ASSERT_TRUE(file.Write("second"));
        EXPECT_EQ(Read(path_), "old contents");
        EXPECT_TRUE(fs::exists(file.TempPath()));
        // Dropped without a commit (an entry that failed half-way).
    }
    EXPECT_EQ(Read(path_), "old contents");
    EXPECT_FALSE(fs::exists(TempPathFor(path_)));
    {
        // Starts from nothing after the dropped attempt: had the old pieces survived, the file
        // would hold the text twice.
        AtomicFile file(path_);
        ASSERT_TRUE(file.Write("first "));
        ASSERT_TRUE(file.Write("second"));
        ASSERT_TRUE(file.Commit()) << file.Error();
        EXPECT_FALSE(file.Commit());  // once only
    }
    EXPECT_EQ(Read(path_), "first second");
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace km
