// Level 19, the physics level, played by the automatic player on a folder whose progress is set to
// level 18: the crate drops its bottle, the enemies clear the rounds, a drum sets off the next; a
// planned file reaches the gate too.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class PhysicsLevelRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    static std::string SaveTool() { return std::string(KM_BINARY_DIR) + "/bin/savetool"; }
    // A folder started once, its progress then set to level 18.
    std::string AtLevel18(const std::string& name) {
        const std::string dir = (TempDir() / name).string();
        std::filesystem::create_directories(dir);
        int code = -1;
        RunCommand(Game() + " --persist " + dir + " --sdk init=off --seconds 1 --quiet", code);
        EXPECT_EQ(code, 0);
        RunCommand(SaveTool() + " usr " + dir + " --set level=18", code);
        EXPECT_EQ(code, 0);
        return dir;
    }
    static std::vector<std::string> Events(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.size() > 1 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1])))
                lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }
    // Index of the first line at or after `from` starting with `want`, or -1.
    static int Find(const std::vector<std::string>& lines, const std::string& want, int from) {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].rfind(want, 0) == 0) return i;
        return -1;
    }
    // Each of `want` found after the one before it.
    static void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& want,
                              const std::string& out) {
        int at = 0;
        for (const std::string& w : want) {
            const int i = Find(lines, w, at);
            ASSERT_GE(i, 0) << "missing after line " << at << ": " << w << "\n" << out;
            at = i + 1;
        }
    }
    // The run's output; its standard error (the log and the summary) goes to `err`.
    std::string Run(const std::string& args, int& code, std::string& err) {
        const std::filesystem::path file = TempDir() / "err.txt";
        apptest::CommandResult r = RunCommand(Game() + args, file.string());
        code = r.code;
        std::ifstream in(file);
        err.assign(std::istreambuf_iterator<char>(in), {});
        return r.out;
    }
    // The run's summary counts no error line.
    static bool NoError(const std::string& err) { return err.find("\n  errors  0\n") != std::string::npos; }
    static constexpr const char* kRun = " --sdk init=off --autoplay-levels 1 --seconds 200 --trace";
};

TEST_F(PhysicsLevelRunTest, APerfectPlayerBreaksTheCrateBlastsTheDrumsAndWinsTheCrown) {
    int code = -1;
    const std::string cmd = " --autoplay perfect" + std::string(kRun);
    std::string err;
    const std::string out = Run(" --persist " + AtLevel18("a") + cmd, code, err);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);
    ExpectInOrder(
        lines,
        {"battle ready 19", "physics break 1901 shot", "event OPEN_ALL_RIGIBODY 1902", "physics release 1902",
         "physics break 1902 ground", "battle score 0 1 30", "battle round 1", "physics boom 1904",
         "event BOOM_DESTROY", "physics break 1905 blast", "event MATCH_END", "battle end 19 Crown "},
        out);
    EXPECT_TRUE(NoError(err)) << err;
    EXPECT_EQ(Find(lines, "physics break 1902 shot", 0), -1) << "the bottle lands before the next shot";
    EXPECT_EQ(RunCommand(Game() + " --persist " + AtLevel18("b") + cmd, code), out) << "one seed, one trace";
}

TEST_F(PhysicsLevelRunTest, APlannedShotSwingsTheGateWhichReleasesItsList) {
    const std::string plan = (TempDir() / "plan.txt").string();
    std::ofstream(plan) << "19: 1901:zone 1903:zone 1907:gate 1904:zone 1906:zone\n";
    int code = -1;
    std::string err;
    const std::string out = Run(" --persist " + AtLevel18("p") + " --autoplay " + plan + kRun, code, err);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);
    ExpectInOrder(
        lines,
        {"battle ready 19", "physics break 1901 shot", "battle round 1", "event OPEN_ALL_RIGIBODY 1904,1905",
         "physics boom 1904", "event MATCH_END", "battle end 19 "},
        out);
    EXPECT_TRUE(NoError(err)) << err;
    const int ready = Find(lines, "battle ready 19", 0), end = Find(lines, "event MATCH_END", ready);
    int turns = 0;
    for (int i = ready; i < end; ++i)
        turns += lines[i].rfind("sound SE_OPEN_DOOR_LAND", 0) == 0;
    EXPECT_EQ(turns, 1) << "the gate turns back once and stays at rest";
}

}  // namespace
}  // namespace km::test
