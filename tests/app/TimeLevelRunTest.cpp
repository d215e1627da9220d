// Level 4, the Time level, end to end from a folder whose best level is 3: the perfect player
// clears both rounds in time, the time-up banner and the countdown settlement come before the
// result screen, and the collected dollars and diamonds are pending (four times after a watched
// advert); the missing player hears the four warning beeps and fails when the 30 s are up; the
// HUD's pause button holds the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class TimeLevelRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    static std::string SaveTool() { return std::string(KM_BINARY_DIR) + "/bin/savetool"; }
    // A fresh folder whose best level is 3, so the run starts on level 4.
    std::string Folder(const std::string& name) {
        const std::string dir = (TempDir() / name).string();
        EXPECT_TRUE(apptest::FolderAtLevel(dir, 3));
        return dir;
    }
    // Index of the first line at or after `from` that starts with `prefix`, or -1.
    static int Find(const std::vector<std::string>& lines, const std::string& prefix, int from) {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].rfind(prefix, 0) == 0) return i;
        return -1;
    }
    // The player record's amount plus its pending preference.
    static int Amount(const std::string& dir, const char* field, const char* pending) {
        int code = -1;
        const std::string player = RunCommand(SaveTool() + " player " + dir, code);
        const std::string prefs = RunCommand(SaveTool() + " prefs " + dir, code);
        std::smatch m;
        int sum = 0;
        if (std::regex_search(player, m, std::regex(std::string(field) + R"(: (\d+))")))
            sum += std::stoi(m[1]);
        if (std::regex_search(prefs, m, std::regex(std::string(pending) + R"( int (\d+))")))
            sum += std::stoi(m[1]);
        return sum;
    }
    // (frame, text) of the trace lines.
    static std::vector<std::pair<int, std::string>> Framed(const std::string& out) {
        std::vector<std::pair<int, std::string>> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_match(line, m, std::regex(R"(f(\d+) (.*))")))
                lines.emplace_back(std::stoi(m[1]), m[2]);
        }
        return lines;
    }
};

TEST_F(TimeLevelRunTest, APerfectPlayerClearsBothRoundsInTimeAndCollectsTheirPrices) {
    const std::string fresh = Folder("fresh");
    int code = -1;
    RunCommand(Game() + " --persist " + fresh + " --seconds 1 --quiet", code);
    ASSERT_EQ(code, 0);
    const int dollars = Amount(fresh, "dollars", "TEMP_COINS");
    const int diamonds = Amount(fresh, "diamonds", "TEMP_DIAMONDS");

    const std::string dir = Folder("perfect");
    const std::string out =
        RunCommand(Game() + " --persist " + dir +
                       " --autoplay perfect --autoplay-levels 1 --seconds 200 --trace --quiet",
                   code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = apptest::TraceEvents(out);
    int at = 0;
    for (const char* step : {"battle load 4 0", "battle ready 4", "battle round 0", "battle round 1",
                             "event MATCH_END", "battle end 4 Gold", "ui open CountDowSettle(Clone)",
                             "ui open BattleResultPanel(Clone)", "event BATTLE_END 5"}) {
        const int i = Find(lines, step, at);
        ASSERT_GE(i, 0) << step << " after line " << at << "\n" << out;
        at = i + 1;
    }
    EXPECT_EQ(Find(lines, "ui open FailPanel", 0), -1);
    const std::string usr = RunCommand(SaveTool() + " usr " + dir, code);
    EXPECT_NE(usr.find(R"({"ID":4,"Medal":4})"), std::string::npos) << usr;
    EXPECT_EQ(Amount(dir, "dollars", "TEMP_COINS"), dollars + 20);
    EXPECT_EQ(Amount(dir, "diamonds", "TEMP_DIAMONDS"), diamonds + 2);
}

// With the offer set to watch, the automatic player takes the settlement's double: the rewarded
// advert shows after the settlement opens and four times the prices are pending.
TEST_F(TimeLevelRunTest, AWatchedAdvertPaysThePricesFourTimes) {
    const std::string fresh = Folder("fresh");
    int code = -1;
    RunCommand(Game() + " --persist " + fresh + " --seconds 1 --quiet", code);
    ASSERT_EQ(code, 0);
    const int dollars = Amount(fresh, "dollars", "TEMP_COINS");
    const int diamonds = Amount(fresh, "diamonds", "TEMP_DIAMONDS");

    const std::string dir = Folder("watch");
    const std::string out = RunCommand(Game() + " --persist " + dir +
                                           " --autoplay perfect --autoplay-levels 1 --autoplay-offer watch"
                                           " --seconds 200 --trace --quiet",
                                       code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = apptest::TraceEvents(out);
    const int settle = Find(lines, "ui open CountDowSettle(Clone)", 0);
    ASSERT_GE(settle, 0) << out;
    const int advert = Find(lines, "sdk showRewardedAd", settle);
    ASSERT_GE(advert, 0) << out;
    EXPECT_LT(advert, Find(lines, "ui open BattleResultPanel(Clone)", settle));
    EXPECT_EQ(Find(lines, "sdk showRewardedAd", 0), advert) << "no advert before the settlement";
    EXPECT_EQ(Amount(dir, "dollars", "TEMP_COINS"), dollars + 80);
    EXPECT_EQ(Amount(dir, "diamonds", "TEMP_DIAMONDS"), diamonds + 8);
}

TEST_F(TimeLevelRunTest, AMissingPlayerHearsTheWarningAndFailsWhenTheTimeIsUp) {
    const std::string dir = Folder("miss");
    int code = -1;
    const std::string out =
        RunCommand(Game() + " --persist " + dir + " --autoplay miss --seconds 120 --trace --quiet", code);
    ASSERT_EQ(code, 0) << out;
    const auto lines = Framed(out);
    int round = -1;
    std::vector<int> beeps;
    size_t i = 0;
    for (; i < lines.size() && beeps.size() < 4; ++i) {
        if (lines[i].second == "battle round 0") round = lines[i].first;
        if (lines[i].second == "sound SE_WARNING 1") beeps.push_back(lines[i].first);
    }
    ASSERT_EQ(beeps.size(), 4u) << out;
    ASSERT_GE(round, 0);
    EXPECT_NEAR(beeps[0] - round, 1500, 3) << "5 s before the end of 30 s";
    for (size_t b = 1; b < beeps.size(); ++b)
        EXPECT_NEAR(beeps[b] - beeps[b - 1], 60, 1);
    std::vector<std::string> rest;
    for (; i < lines.size(); ++i)
        rest.push_back(lines[i].second);
    int at = 0;
    for (const char* step : {"sound SE_GAMEOVER", "event MATCH_END", "battle end 4 Fail",
                             "ui open FailPanel(Clone)", "battle load 4 0"}) {
        const int j = Find(rest, step, at);
        ASSERT_GE(j, 0) << step << "\n" << out;
        at = j + 1;
    }
}

// The same start with a script: the clock reads 00:30 before the first round; the HUD's pause
// button sends "quit" once and the pause dialog holds the clock, so two dumps 600 frames apart
// read the same time.
TEST_F(TimeLevelRunTest, ThePauseButtonHoldsTheClock) {
    const std::string dir = Folder("pause");
    int code = -1;
    const std::string out =
        RunCommand(Game() + " --persist " + dir + " --autoplay miss --seconds 25 --trace --input " +
                       KM_SOURCE_DIR + "/tests/app/fixtures/time-level4-pause.input",
                   code);
    ASSERT_EQ(code, 0) << out;
    std::vector<std::string> clocks;
    std::istringstream in(out);
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, m, std::regex(R"re(^ +Clock .*text\("([0-9:]+)"\))re")))
            clocks.push_back(m[1]);
    ASSERT_EQ(clocks.size(), 3u) << out;
    EXPECT_EQ(clocks[0], "00:30");
    EXPECT_NE(clocks[1], "00:30");
    EXPECT_EQ(clocks[2], clocks[1]);
    const std::vector<std::string> lines = apptest::TraceEvents(out);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "notify quit"), 1);
    EXPECT_LT(Find(lines, "battle round 0", 0), Find(lines, "notify quit", 0));
}

}  // namespace
}  // namespace km::test
