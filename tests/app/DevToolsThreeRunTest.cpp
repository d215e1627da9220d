// The third set of developer scenes end to end: the test enemy walking its circuit over the
// scene's two navigation areas and their link.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

// Runs the enemy scene for 40 seconds and judges the walk by the log file, not by the program's
// output. Run creates the persistent folder and checks the exit code; CountLines then counts the
// log lines that begin with a given text.
class DevToolsThreeRunTest : public EngineTest {
protected:
    std::string Run(const std::string& args) {
        const std::string persist = (TempDir() / "p").string();
        std::filesystem::create_directories(persist);
        int code = -1;
        const std::string out = RunCommand(
            std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + " " + args, code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    // Only a match at the start of a line counts, so the same words further along a line add
    // nothing.
    static int CountLines(const std::string& text, const std::string& start) {
        std::istringstream in(text);
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.rfind(start, 0) == 0) ++n;
        return n;
    }
};

TEST_F(DevToolsThreeRunTest, TheTestEnemyCrossesItsLinkAndStopsAtEachPointOfItsCircuit) {
    const std::filesystem::path log = TempDir() / "run.log";
    Run("--scene EnemyTestScene --seconds 40 --log " + log.string());
    std::ifstream in(log, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    EXPECT_GE(CountLines(text, "[info] OffMeshLinkData link.name=Link01"), 1) << text;
    // The text stops at the equals sign, so a stop counts whatever distance it reports. Both
    // counts are lower bounds, leaving room for further laps.
    EXPECT_GE(CountLines(text, "[info] navmesh stop..................... navAgent.remainingDistance="), 4)
        << text;
}

}  // namespace
}  // namespace km::test
