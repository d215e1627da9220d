/*
 * Builds a small folder tree for each test and runs three searches over it: a wildcard search that
 * descends into subfolders, and two regex searches, for files and for folders, that stay at the
 * top level. Results are appended to a list owned by the caller, and a failing search leaves that
 * list as it was.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/util/FileUtils.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

class FileUtilsTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the tree is then built below TempDir().
        EngineTest::SetUp();
        for (const char* f :
             {"a.txt", "b.csv", "sub/c.txt", "sub/deep/d.txt", "sub/deep/e.bin", "tab_1.bytes"}) {
            // An output stream does not create folders, so the parent must exist before the file
            // is opened.
            fs::create_directories((TempDir() / f).parent_path());
            std::ofstream(TempDir() / f) << f;
        }
        // Has "tab" at the start and "ab" inside, like tab_1.bytes, so only the kind of entry
        // separates the two in the regex tests.
        fs::create_directories(TempDir() / "table_dir");
    }
    std::string P(const char* rel) const { return (TempDir() / rel).string(); }
};

TEST_F(FileUtilsTest, WildcardSearchGoesIntoSubfolders) {
    const struct {
        const char* pattern;
        std::vector<std::string> found;
    } cases[] = {
        {"*.txt", {P("a.txt"), P("sub/c.txt"), P("sub/deep/d.txt")}},
        {"?.csv", {P("b.csv")}},
        {"*",
         {P("a.txt"), P("b.csv"), P("sub/c.txt"), P("sub/deep/d.txt"), P("sub/deep/e.bin"),
          P("tab_1.bytes")}},
        {"*.none", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list;
        FileUtils::searchAllFiles(TempDir().string(), c.pattern, list);
        // Vectors compare in order, so this also fixes the order of the results: entries sorted by
        // path.
        EXPECT_EQ(list, c.found) << c.pattern;
    }
}

TEST_F(FileUtilsTest, RegexSearchesLookOnlyAtDirectEntries) {
    std::vector<std::string> files;
    // The anchor shows that the expression is matched against the entry's name: a full path would
    // not begin with "tab".
    FileUtils::searchMatchedFiles(TempDir().string(), "^tab", files);
    EXPECT_EQ(files, std::vector<std::string>{P("tab_1.bytes")});
    files.clear();
    FileUtils::searchMatchedFiles(TempDir().string(), "txt$", files);
    EXPECT_EQ(files, std::vector<std::string>{P("a.txt")});

    std::vector<std::string> dirs;
    FileUtils::searchMatchedDirectory(TempDir().string(), "ab", dirs);
    EXPECT_EQ(dirs, std::vector<std::string>{P("table_dir")});
}

TEST_F(FileUtilsTest, FailuresAreSwallowedAndTheListKept) {
    // The entry put in beforehand would reveal a search that clears the list before it fails.
    std::vector<std::string> list = {"kept"};
    FileUtils::searchAllFiles(P("missing"), "*", list);
    FileUtils::searchMatchedFiles(P("missing"), ".*", list);
    FileUtils::searchMatchedDirectory(TempDir().string(), "([", list);  // bad expression
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
    EXPECT_EQ(CountLog(""), 0);
}

}  // namespace
