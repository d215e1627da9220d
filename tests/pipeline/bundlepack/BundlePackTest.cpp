/*
 * Runs the bundle packer as a separate process over small JSON trees written to the temporary
 * directory, then judges it from outside: by exit code, by captured log and by opening the bundle
 * it produced. Put must write the sources before Pack starts, and Pack leaves the output in
 * log.txt, which another run in the same directory overwrites.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>

#include "engine/platform/FileIO.h"
#include "engine/res/Bundle.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

namespace fs = std::filesystem;

class BundlePackTest : public EngineTest {
protected:
    int Pack(const fs::path& src, const fs::path& out) {
        const std::string cmd = std::string("\"") + KM_BUNDLEPACK_EXE + "\" \"" + src.string() + "\" \"" +
                                out.string() + "\" > \"" + (TempDir() / "log.txt").string() + "\" 2>&1";
        // The result is a wait status, so the exit code has to be extracted from it; -1 stands for
        // a shell that did not exit normally and cannot pass for 0 or 1.
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        ASSERT_TRUE(WriteFileAtomic(file, text));
    }
};

TEST_F(BundlePackTest, PacksAssetsByNameAndListsScenes) {
    const fs::path src = TempDir() / "src";
    Put(src / "Prefabs/Target.json", R"({"type": "template", "root": {"name": "Target"}})");
    Put(src / "Sounds/Hit.json", R"({"type": "audio", "length": 0.5})");
    Put(src / "Scenes/Field01.json", R"({"type": "scene", "roots": [{"name": "A"}]})");
    const fs::path out = TempDir() / "field01.ab";
    ASSERT_EQ(Pack(src, out), 0);
    auto b = Bundles::OpenFile(out);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetName(), "field01");
    // Asset names lose folder and extension, scenes are listed apart by path, and comparing whole
    // vectors also fixes the order.
    EXPECT_EQ(b->GetAllAssetNames(), (std::vector<std::string>{"Target", "Hit"}));
    EXPECT_EQ(b->GetAllScenePaths(), (std::vector<std::string>{"Scenes/Field01.json"}));
    EXPECT_TRUE(b->LoadAsset("Target"));
    EXPECT_TRUE(b->LoadScene("Field01"));
}

TEST_F(BundlePackTest, RefusesBadDocumentsAndDuplicateNamesWithoutWriting) {
    const fs::path src = TempDir() / "src";
    Put(src / "A/Same.json", R"({"type": "audio", "length": 1})");
    // Differs from A/Same.json by folder and case, yet must collide with it; the same run must
    // also report Bad.json.
    Put(src / "B/same.json", R"({"type": "audio", "length": 2})");
    Put(src / "C/Bad.json", R"({"type": )");
    const fs::path out = TempDir() / "x.ab";
    EXPECT_EQ(Pack(src, out), 1);
    EXPECT_FALSE(fs::exists(out));
    auto log = ReadFileText(TempDir() / "log.txt");
    ASSERT_TRUE(log);
    EXPECT_NE(log->find("B/same.json: /: asset name \"same\""), std::string::npos) << *log;
    EXPECT_NE(log->find("C/Bad.json: /: not a JSON object document"), std::string::npos) << *log;
}

}  // namespace
}  // namespace km::test
