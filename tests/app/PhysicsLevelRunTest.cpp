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
    // A folder started once, its progress then set to `level`.
    std::string AtLevel(const std::string& name, int level) {
        const std::string dir = (TempDir() / name).string();
        std::filesystem::create_directories(dir);
        int code = -1;
        RunCommand(Game() + " --persist " + dir + " --sdk init=off --seconds 1 --quiet", code);
        EXPECT_EQ(code, 0);
        RunCommand(SaveTool() + " usr " + dir + " --set level=" + std::to_string(level), code);
        EXPECT_EQ(code, 0);
        return dir;
    }
    static std::vector<std::string> Events(const std::string& out) { return apptest::TraceEvents(out); }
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
    // Index of the first line of `lines` in [from, to) starting with `want`, or -1.
    static int FindIn(const std::vector<std::string>& lines, const std::string& want, int from, int to) {
        const int i = Find(lines, want, from);
        return i >= 0 && i < to ? i : -1;
    }
    static constexpr const char* kRun = " --sdk init=off --autoplay-levels 1 --seconds 200 --trace";
};

TEST_F(PhysicsLevelRunTest, APerfectPlayerBreaksTheCrateBlastsTheDrumsAndWinsTheCrown) {
    int code = -1;
    const std::string cmd = " --autoplay perfect" + std::string(kRun);
    std::string err;
    const std::string out = Run(" --persist " + AtLevel("a", 18) + cmd, code, err);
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
    EXPECT_EQ(RunCommand(Game() + " --persist " + AtLevel("b", 18) + cmd, code), out)
        << "one seed, one trace";
}

TEST_F(PhysicsLevelRunTest, APlannedShotSwingsTheGateWhichReleasesItsList) {
    const std::string plan = (TempDir() / "plan.txt").string();
    std::ofstream(plan) << "19: 1901:zone 1903:zone 1907:gate 1904:zone 1906:zone\n";
    int code = -1;
    std::string err;
    const std::string out = Run(" --persist " + AtLevel("p", 18) + " --autoplay " + plan + kRun, code, err);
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

// Level 23: the tower falls and its pot bursts in round 0; in round 1 the boulder smashes the ice,
// the leaping body flies and lands, while the platform carries its bottle.
TEST_F(PhysicsLevelRunTest, ThePerfectPlayerClearsLevel23WhileItsPropsFallLeapAndBurst) {
    int code = -1;
    const std::string cmd = " --sdk init=off --autoplay perfect --autoplay-levels 1 --seconds 240 --trace";
    std::string err;
    const std::string out = Run(" --persist " + AtLevel("l23a", 22) + cmd, code, err);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);
    const int ready = Find(lines, "battle ready 23", 0);
    const int round1 = Find(lines, "battle round 1", ready);
    const int end = Find(lines, "event MATCH_END", round1);
    ASSERT_GE(ready, 0) << out;
    ASSERT_GT(round1, ready) << out;
    ASSERT_GT(end, round1) << out;
    for (const char* want : {"physics break 2301 shot", "physics release 2302", "physics break 2302 contact",
                             "physics fracture pot"})
        EXPECT_GE(FindIn(lines, want, ready, round1), 0) << "round 0: " << want << "\n" << out;
    for (const char* want : {"physics release 2312", "sound ph_rockRoll", "physics break 2313 contact",
                             "sound ph_rock_fall_down", "physics fly 2314", "physics land 2314"})
        EXPECT_GE(FindIn(lines, want, round1, end), 0) << "round 1: " << want << "\n" << out;
    const int result = Find(lines, "battle end 23 ", end);
    ASSERT_GE(result, 0) << out;
    EXPECT_EQ(lines[result].find("Fail"), std::string::npos) << lines[result];
    EXPECT_EQ(Find(lines, "error", 0), -1) << out;
    EXPECT_TRUE(NoError(err)) << err;
    EXPECT_EQ(RunCommand(Game() + " --persist " + AtLevel("l23b", 22) + cmd, code), out)
        << "one seed, one trace";
}

}  // namespace
}  // namespace km::test
