// The watch-ads-for-a-weapon panel from outside: on a folder that started once, with best level
// 4 and four views stored, the level overlay's ad-reward button and the panel's ad button watch
// the last view; the save tool then shows weapon 94 owned, 500 more dollars and the stored
// cool-down, and a run six hours later shows about six hours left.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class AdRewardRunTest : public EngineTest {
protected:
    static std::string Bin(const std::string& name) { return std::string(KM_BINARY_DIR) + name; }
    static std::string Tool(const std::string& args) {
        int code = -1;
        const std::string out = RunCommand(Bin("/bin/savetool ") + args, code);
        EXPECT_EQ(code, 0) << args << "\n" << out;
        return out;
    }
    // The number after `key` on its line of the tool's output (0 when absent).
    static long Field(const std::string& out, const std::string& key) {
        std::smatch m;
        if (!std::regex_search(out, m, std::regex("(^|\n)" + key + "(\\d+)"))) return 0;
        return std::stol(m[2]);
    }
    static bool Owns94(const std::string& player) {
        return std::regex_search(player, std::regex("key: 94\n  value: Own"));
    }
};

TEST_F(AdRewardRunTest, TheLastViewOwnsTheWeaponAndTheCoolDownCarriesToALaterRun) {
    const std::string dir = (TempDir() / "p").string();
    std::filesystem::create_directories(dir);
    int code = -1;
    RunCommand(Bin("/app/kestrelmark") + " --persist " + dir + " --seconds 1 --quiet", code);
    ASSERT_EQ(code, 0);
    Tool("usr " + dir + " --set level=4");
    Tool("prefs " + dir + " --set AD_REWARD_COUNT=4");
    const std::string before = Tool("player " + dir);
    ASSERT_FALSE(Owns94(before)) << before;
    const long dollars = Field(before, "dollars: ");

    const std::string script = (TempDir() / "watch.input").string();
    std::ofstream(script) << "1 tapwait LevelSelecter(Clone)/Main/btn_AdReward\n"
                             "1 tapwait AdRewardPanel(Clone)/btnAd\n";
    const std::string out = RunCommand(
        Bin("/app/kestrelmark") + " --persist " + dir + " --seconds 8 --trace --input " + script, code);
    ASSERT_EQ(code, 0) << out;
    const size_t opened = out.find(" ui open AdRewardPanel(Clone)\n");
    ASSERT_NE(opened, std::string::npos) << out;
    EXPECT_NE(out.find(" sdk showRewardedAd\n", opened), std::string::npos) << out;

    const std::string after = Tool("player " + dir);
    EXPECT_TRUE(Owns94(after)) << after;
    EXPECT_EQ(Field(after, "dollars: "), dollars + 500);
    const std::string prefs = Tool("prefs " + dir);
    EXPECT_NE(prefs.find("AD_REWARD_COUNT int 0\n"), std::string::npos) << prefs;
    const long stamp = Field(prefs, "AD_REWARD_TIME int ");
    EXPECT_GE(stamp, 1704067200L) << prefs;
    EXPECT_LE(stamp, 1704067200L + 10) << prefs;

    // Six hours later the panel shows the rest of the twelve.
    const std::string open = (TempDir() / "open.input").string();
    std::ofstream(open) << "1 tapwait LevelSelecter(Clone)/Main/btn_AdReward\n";
    const std::string later =
        RunCommand(Bin("/app/kestrelmark") + " --persist " + dir +
                       " --seconds 4 --utc-start 2024-01-01T06:00:00Z --dump-ui --input " + open,
                   code);
    ASSERT_EQ(code, 0) << later;
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(later, m, std::regex(R"re(countDownText [^\n]*text\("(\d\d):(\d\d):(\d\d)"\))re")))
        << later;
    const long left = std::stol(m[1]) * 3600 + std::stol(m[2]) * 60 + std::stol(m[3]);
    EXPECT_NEAR(left, 6 * 3600, 15) << m[0];
}

}  // namespace
}  // namespace km::test
