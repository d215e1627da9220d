// The second set of developer scenes end to end: the effect report on install data without
// effects, and the configuration archive dump into the data folder the settings file names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/RunCommand.h"
#include "src/tools/ResArchive.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

// Prepares what each tool scene needs on disk, runs the game on that scene and compares the files
// it leaves. Run makes the persistent folder if it is absent and checks the exit code, while
// ReadAll fetches a log or a result whole. The dump test must write its archive and settings
// before calling Run.
class DevToolsTwoRunTest : public EngineTest {
protected:
    void Run(const std::string& persist, const std::string& args) {
        std::filesystem::create_directories(persist);
        int code = -1;
        const std::string out = RunCommand(
            std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + " " + args, code);
        EXPECT_EQ(code, 0) << out;
    }
    // Binary mode keeps line ends as written, which the exact comparison of the dump relies on.
    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(DevToolsTwoRunTest, TheEffectReportWithoutEffectsLogsAnEmptyReport) {
    const std::string persist = (TempDir() / "p").string();
    const std::string log = (TempDir() / "run.log").string();
    Run(persist, "--scene EffectReportTest --seconds 5 --log " + log);
    EXPECT_NE(ReadAll(log).find("Start print report = 0"), std::string::npos) << ReadAll(log);
}

TEST_F(DevToolsTwoRunTest, TheConfigDumpWritesOneLinePerEntryIntoTheDataFolder) {
    const std::filesystem::path persist = TempDir() / "p";
    const std::filesystem::path data = TempDir() / "data";
    std::filesystem::create_directories(persist);
    std::filesystem::create_directories(data);
    const std::string phrase = "mkotbrea";
    // The archive is encrypted with the same phrase that the settings pass on below. One entry
    // lies in a folder and one at the root, to cover both kinds of name.
    WriteBytes(data / "2.res", EncryptArchive(MakeZip({{"Config/Level.txt", "1;2"}, {"Weapon.txt", "81;bow"}},
                                                      TempDir() / "z.zip"),
                                              phrase));
    // The unnamed stream closes at the end of this statement, so the settings are on disk before
    // the game starts.
    std::ofstream(persist / "settings.json") << R"({"tools": {"dataFolder": ")" << data.string()
                                             << R"(", "archivePassphrase": ")" << phrase << "\"}}";
    const std::string log = (TempDir() / "run.log").string();
    Run(persist.string(), "--scene ConfigDumpTest --frames 60 --log " + log);
    // Folder and extension are dropped from the entry name: "Config/Level.txt" holding "1;2" gives
    // "Level", a tab, then "1;2". Equality also fixes the order and rules out additional lines.
    EXPECT_EQ(ReadAll(data / "config.txt"), "Level\t1;2\nWeapon\t81;bow\n");
    // The passphrase must not leak into the log.
    EXPECT_EQ(ReadAll(log).find(phrase), std::string::npos);
}

}  // namespace
}  // namespace km::test
