// The automatic player end to end on an empty persistent folder: levels 1 to 3 won in a row, level
// 1 missed until the fail panel's Replay, a planned file of shots, and a file that cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

// The tests run the game with the automatic player, turn its trace into a list of lines and reason
// by index. Each found line is usually the start of the next search, so a chain of searches proves
// an order of events. A missing line gives -1, from which the next search would restart at the
// top, so the indices are asserted as well. What was stored is read with savetool after the game
// has exited.
class AutoplayRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    static std::string SaveTool() { return std::string(KM_BINARY_DIR) + "/bin/savetool"; }
    // Asking twice for one name returns the same folder with its contents, so runs that must start
    // empty need different names.
    std::string Folder(const std::string& name) {
        const std::string dir = (TempDir() / name).string();
        std::filesystem::create_directories(dir);
        return dir;
    }
    // The lines come without frame tags. Order is therefore judged by position in the list, not by
    // frame number.
    static std::vector<std::string> Events(const std::string& out) { return apptest::TraceEvents(out); }
    // Index of the first line at or after `from` that equals `want`, or -1.
    static int Find(const std::vector<std::string>& lines, const std::string& want, int from) {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i] == want) return i;
        return -1;
    }
    // Counts lines that start with `prefix` in the range from `from` up to but not including `to`.
    // The bounds are not checked, so an index from Find must be known to be found before it is
    // passed in.
    static int Count(const std::vector<std::string>& lines, const std::string& prefix, int from, int to) {
        int n = 0;
        for (int i = from; i < to; ++i)
            n += lines[i].rfind(prefix, 0) == 0;
        return n;
    }
    // Dollars of the player record plus the pending "TEMP_COINS".
    static int Money(const std::string& dir) {
        // Prize money may still be pending or already be in the record, so the sum stays the same
        // whichever it is. A value that is absent counts as zero.
        int code = -1;
        const std::string player = RunCommand(SaveTool() + " player " + dir, code);
        const std::string prefs = RunCommand(SaveTool() + " prefs " + dir, code);
        std::smatch m;
        int money = 0;
        if (std::regex_search(player, m, std::regex(R"(dollars: (\d+))"))) money += std::stoi(m[1]);
        if (std::regex_search(prefs, m, std::regex(R"(TEMP_COINS int (\d+))"))) money += std::stoi(m[1]);
        return money;
    }
};

TEST_F(AutoplayRunTest, APerfectPlayerWinsLevelsOneToThreeAndReachesLevelFour) {
    const std::string before = Folder("before");
    int code = -1;
    // A one-second run creates the player record, so the starting money is measured instead of
    // written into the test.
    RunCommand(Game() + " --persist " + before + " --seconds 1 --quiet", code);
    ASSERT_EQ(code, 0);
    const int startMoney = Money(before);

    const std::string dir = Folder("p");
    const std::string cmd = " --autoplay perfect --autoplay-levels 3 --seconds 300 --trace --quiet";
    const std::string out = RunCommand(Game() + " --persist " + dir + cmd, code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);

    struct Level {
        int level;
        const char* end;
        const char* settle;
    };
    // Five shots of ten points give the 50 in each row. The crown levels and the gold level open
    // different settlement panels.
    const Level levels[] = {{1, "battle end 1 Crown 50", "ui open SettlePanelOfCrown(Clone)"},
                            {2, "battle end 2 Gold 50", "ui open SettlePanelOfWinNew(Clone)"},
                            {3, "battle end 3 Crown 50", "ui open SettlePanelOfCrown(Clone)"}};
    // The next level's load comes with the result screen, before its BATTLE_END.
    int at = 0, loadFrom = 0;
    for (const Level& l : levels) {
        SCOPED_TRACE(l.level);
        const std::string L = std::to_string(l.level);
        // In these traces the first level and a replay are logged with True, a next level loaded
        // ahead with False.
        const int load =
            Find(lines, "battle load " + L + " 0 " + (l.level == 1 ? "True" : "False"), loadFrom);
        ASSERT_GE(load, 0);
        const int sready = Find(lines, "notify sready", load);
        // The next level is loaded before the previous BATTLE_END, so its ready line has to follow
        // both the scene's own signal and that event; the later of the two is the start.
        const int ready = Find(lines, "battle ready " + L, std::max(sready, at));
        ASSERT_GE(sready, 0);
        ASSERT_GE(ready, 0);
        const int matchEnd = Find(lines, "event MATCH_END", ready);
        ASSERT_GE(matchEnd, 0);
        EXPECT_GE(Count(lines, "battle score ", ready, matchEnd), 1);
        EXPECT_EQ(Count(lines, "battle score ", ready, matchEnd), Count(lines, "shot end", ready, matchEnd))
            << "one score line per shot";
        const int end = Find(lines, l.end, matchEnd);
        const int settle = Find(lines, l.settle, end);
        ASSERT_GE(end, 0);
        ASSERT_GE(settle, 0);
        const int result = Find(lines, "ui open BattleResultPanel(Clone)", settle);
        const int saved = Find(lines, "save usr.bin", settle);
        ASSERT_GE(result, 0);
        ASSERT_GE(saved, 0);
        // The order of panel and save is left open. With the panel at 410 and the save at 405, the
        // next load is searched from 405, while BATTLE_END must come after both, so from 410.
        loadFrom = std::min(result, saved);
        at = Find(lines, "event BATTLE_END " + std::to_string(l.level + 1), std::max(result, saved));
        ASSERT_GE(at, 0);
    }
    // Level 4 is loaded with the last result screen although the player stops after three levels.
    const int lastResult =
        Find(lines, "ui open BattleResultPanel(Clone)", Find(lines, "battle end 3 Crown 50", 0));
    EXPECT_GE(Find(lines, "battle load 4 0 False", lastResult), 0);

    const std::string usr = RunCommand(SaveTool() + " usr " + dir, code);
    EXPECT_NE(usr.find("\"level\":3"), std::string::npos) << usr;
    EXPECT_NE(usr.find(R"([{"ID":1,"Medal":5},{"ID":2,"Medal":4},{"ID":3,"Medal":5}])"), std::string::npos)
        << usr;
    // The three wins pay 200, 240 and 280, together 720, counted with any part still pending.
    EXPECT_EQ(Money(dir) - startMoney, 200 + 240 + 280);

    const std::string again = Folder("again");
    // Compares the full text of two runs, so a folder name, a wall-clock time or an unseeded
    // random choice in the trace would break it.
    EXPECT_EQ(RunCommand(Game() + " --persist " + again + cmd, code), out) << "one seed, one trace";
}

TEST_F(AutoplayRunTest, APlayerWhoMissesFailsLevelOneAndReplaysItWithoutASave) {
    int code = -1;
    const std::string out = RunCommand(
        Game() + " --persist " + Folder("p") + " --autoplay miss --seconds 60 --trace --quiet", code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);
    const int offer = Find(lines, "ui open AdArrow(Clone)", 0);
    ASSERT_GE(offer, 0);
    EXPECT_EQ(Count(lines, "battle score 0 0 0", 0, offer), 5);
    // Five zero scores and five scores in total together mean that no shot before the offer hit
    // anything.
    EXPECT_EQ(Count(lines, "battle score ", 0, offer), 5);
    const int matchEnd = Find(lines, "event MATCH_END", offer);
    const int end = Find(lines, "battle end 1 Fail 0", matchEnd);
    const int fail = Find(lines, "ui open FailPanel(Clone)", end);
    ASSERT_GE(matchEnd, 0);
    ASSERT_GE(end, 0);
    ASSERT_GE(fail, 0);
    EXPECT_GE(Find(lines, "battle load 1 0 True", fail), 0) << "the fail panel's Replay";
    // Searches the whole trace: neither the failed level nor its replay may write the save within
    // the run.
    EXPECT_EQ(Find(lines, "save usr.bin", 0), -1);
}

TEST_F(AutoplayRunTest, APlannedLevelPlaysItsShotsAndAnUnreadablePlanIsABadArgument) {
    const std::string plan = (TempDir() / "plan.txt").string();
    // The plan names five shots for level 1. Two tens and three misses make 20 points, which the
    // expected end line shows as Copper.
    std::ofstream(plan) << "# two tens, then three misses\n1: 101:ring10 102:ring10 miss miss miss\n";
    int code = -1;
    const std::string out = RunCommand(
        Game() + " --persist " + Folder("p") + " --autoplay " + plan + " --seconds 30 --trace --quiet", code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);
    const int end = Find(lines, "battle end 1 Copper 20", 0);
    ASSERT_GE(end, 0) << out;
    EXPECT_GE(Find(lines, "ui open SettlePanelOfWinNew(Clone)", end), 0);

    const std::string bad = (TempDir() / "bad.txt").string();
    // This entry has no part after the number, unlike "101:ring10", so the file exists but cannot
    // be read as a plan.
    std::ofstream(bad) << "1: 101\n";
    for (const std::string& file : {(TempDir() / "none.txt").string(), bad}) {
        RunCommand(Game() + " --persist " + Folder("q") + " --autoplay " + file + " --frames 1 --quiet",
                   code);
        // Exit code 2 stands for a bad argument. The missing file and the malformed one must both
        // give it.
        EXPECT_EQ(code, 2) << file;
    }
}

// What the same three won levels show on the way: one load of each next level, the entry panel
// and the start before levels 2 and 3, the crown only on level 3, and the level's analytics in
// their order.
TEST_F(AutoplayRunTest, ThreeWonLevelsLoadOnceEachEnterThroughThePanelAndReportTheirAnalytics) {
    int code = -1;
    const std::string out =
        RunCommand(Game() + " --persist " + Folder("p") +
                       " --autoplay perfect --autoplay-levels 3 --seconds 400 --trace --quiet",
                   code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);
    const int all = static_cast<int>(lines.size());
    // Counting over the whole trace catches a second load of the same level, which a search for
    // the first match would miss.
    for (int level : {2, 3, 4})
        EXPECT_EQ(Count(lines, "battle load " + std::to_string(level) + " 0 False", 0, all), 1) << level;

    int from = 0;
    for (int level : {1, 2, 3}) {
        SCOPED_TRACE(level);
        const std::string L = std::to_string(level);
        // Builds the five-digit form used in the analytics, such as 00003 for level 3. The fixed
        // zeros fit one-digit levels only.
        const std::string id = "0000" + L;
        const int ready = Find(lines, "battle ready " + L, from);
        ASSERT_GE(ready, 0) << out;
        // Level 1 starts without the entry panel, so the chain of panel, blur and start is checked
        // from level 2 on.
        if (level > 1) {
            const int entry = Find(lines, "ui open LeveLEnterInfo(Clone)", from);
            const int blur = Find(lines, "event Blur", entry);
            const int start = Find(lines, "event START", blur);
            ASSERT_GE(entry, 0);
            ASSERT_GE(blur, 0);
            ASSERT_GE(start, 0);
            EXPECT_LE(start, ready);
            EXPECT_GE(Find(lines, "analytics EventLevelStart Level=" + id, from), 0);
            // The start may be reported before the ready line or at most three lines after it.
            EXPECT_LT(Find(lines, "analytics EventLevelStart Level=" + id, from), ready + 4);
        }
        const int begin = Find(lines, "analytics logMissionBegin " + id, from);
        const int started = Find(lines, "analytics EventLevelStart Level=" + id, begin);
        const int entered = Find(lines, "analytics lvl_" + id + "_enter groupID=8", started);
        ASSERT_GE(begin, 0);
        // The three reports must be neighbours: with the mission begin at 50, the level start is
        // at 51 and the enter event at 52.
        EXPECT_EQ(started, begin + 1);
        EXPECT_EQ(entered, begin + 2);
        const int matchEnd = Find(lines, "event MATCH_END", ready);
        ASSERT_GE(matchEnd, 0);
        // Level 1 ends with a crown result too, yet the event is expected on level 3 alone.
        EXPECT_EQ(Count(lines, "event GET_CROWN", ready, matchEnd), level == 3 ? 1 : 0);
        if (level == 3) {
            const int crown = Find(lines, "event GET_CROWN", ready);
            const int trophy = Find(lines, "sound SE_SETRESULT_TROPHY_APPEAR 2", crown);
            EXPECT_GT(trophy, crown);
            EXPECT_LT(trophy, matchEnd);
        }
        const int completed = Find(lines, "analytics logMissionCompleted " + id, matchEnd);
        // The completion must be the very next line after MATCH_END, with the level end report
        // directly behind it.
        EXPECT_EQ(completed, matchEnd + 1);
        EXPECT_EQ(Find(lines, "analytics EventLevelEnd Success=True Level=" + id, completed), completed + 1);
        const int logged = Find(lines, "analytics logLevel " + L, completed);
        ASSERT_GE(logged, 0);
        EXPECT_EQ(Find(lines, "analytics EVT_WEAPON_USE WEAPON_ID=81", from) < ready, true);
        // Moves the start past this level's last report, so the next round cannot match lines that
        // belong to this one.
        from = logged;
    }
}

// With the hold the last level's result screen stays open (no Next, no BATTLE_END of level 2);
// wrong offer and hold arguments are bad arguments.
TEST_F(AutoplayRunTest, TheHoldLeavesTheLastResultScreenOpenAndBadOfferArgumentsAreRefused) {
    int code = -1;
    const std::string out =
        RunCommand(Game() + " --persist " + Folder("p") +
                       " --autoplay perfect --autoplay-levels 1 --autoplay-hold --seconds 20 "
                       "--trace --quiet",
                   code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> lines = Events(out);
    const int result =
        Find(lines, "ui open BattleResultPanel(Clone)", Find(lines, "battle end 1 Crown 50", 0));
    ASSERT_GE(result, 0) << out;
    // Here -1 is the wanted result: from the result screen to the end of the trace, the panel is
    // not closed and level 2 is not announced.
    EXPECT_EQ(Find(lines, "ui close BattleResultPanel(Clone)", result), -1);
    EXPECT_EQ(Find(lines, "event BATTLE_END 2", result), -1);

    // The three cases are an unknown offer answer, a hold for a missing player with no level
    // count, and an offer without an automatic player.
    for (const std::string args : {" --autoplay miss --autoplay-offer maybe",
                                   " --autoplay miss --autoplay-hold", " --autoplay-offer watch"}) {
        RunCommand(Game() + " --persist " + Folder("q") + args + " --frames 1 --quiet", code);
        EXPECT_EQ(code, 2) << args;
    }
}

}  // namespace
}  // namespace km::test
