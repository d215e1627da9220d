// Level 16 played from a fresh folder: the bee hive's cue comes once per installation before the
// first shot, the perfect player clears the fruit and the rings and leaves the figure and the hive
// alone; shots planned at the hive sting the figure to death, shots at the figure kill it on the
// third.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

// Plays one level with the automatic player on a prepared save folder and judges the run by the
// order of its trace lines. Folder and Plan make the inputs, Play turns them into a list of
// events, and Find turns an event into its index in that list. "Before" and "after" are therefore
// plain comparisons of indices, where -1 for a missing event has to fail the comparison too.
class FigureLevelRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    static std::string SaveTool() { return std::string(KM_BINARY_DIR) + "/bin/savetool"; }
    // A folder whose best level is 15, so the carousel starts on level 16 (again for a second run).
    std::string Folder(const std::string& name) {
        const std::string dir = (TempDir() / name).string();
        // EXPECT, since the ASSERT macros return nothing and so don't compile in a function with a
        // result.
        EXPECT_TRUE(apptest::FolderAtLevel(dir, 15));
        return dir;
    }
    // `autoplay` is either the word "perfect" or the path of a file written by Plan.
    std::vector<std::string> Play(const std::string& dir, const std::string& autoplay) {
        int code = -1;
        const std::string out = RunCommand(Game() + " --persist " + dir + " --autoplay " + autoplay +
                                               " --autoplay-levels 1 --seconds 200 --trace --quiet",
                                           code);
        EXPECT_EQ(code, 0) << out;
        return apptest::TraceEvents(out);
    }
    // Each call overwrites the same plan.txt, so a plan has to be played before the next one is
    // written. The temporary stream closes at the end of its statement, which leaves the file
    // complete for the game.
    std::string Plan(const std::string& text) {
        const std::string path = (TempDir() / "plan.txt").string();
        std::ofstream(path) << text;
        return path;
    }
    // Matches the start of a line, so "event TARGET_DEAD" finds the death of any row. The search
    // includes `from`, and a negative `from` counts as 0.
    static int Find(const std::vector<std::string>& lines, const std::string& what, int from = 0) {
        for (size_t i = static_cast<size_t>(std::max(from, 0)); i < lines.size(); ++i)
            if (lines[i].rfind(what, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines)
            all += l + "\n";
        return all;
    }
};

TEST_F(FigureLevelRunTest, TheHiveIsCuedOnceAndThePerfectPlayerSparesTheFigureAndTheHive) {
    const std::string dir = Folder("p");
    const std::vector<std::string> lines = Play(dir, "perfect");
    const int cue = Find(lines, "sound UI_TURN_OUT");
    const int firstDead = Find(lines, "event TARGET_DEAD");
    ASSERT_GE(cue, 0) << Joined(lines);
    EXPECT_LT(cue, firstDead);
    int at = cue;
    for (const char* row : {"1602", "1603", "1604", "1605"}) {
        const int next = Find(lines, std::string("event TARGET_DEAD ") + row, at);
        EXPECT_GT(next, at) << row << "\n" << Joined(lines);
        // A missing row gives -1; the maximum keeps the last good index, so the remaining rows are
        // still searched from there.
        at = std::max(at, next);
    }
    EXPECT_EQ(Find(lines, "event TARGET_DEAD 1601"), -1);
    EXPECT_EQ(Find(lines, "event TARGET_DEAD 1606"), -1);
    EXPECT_GT(Find(lines, "battle end 16 Crown", at), at) << Joined(lines);

    int code = -1;
    const std::string prefs = RunCommand(SaveTool() + " prefs " + dir, code);
    EXPECT_NE(prefs.find("beehive int 1"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("Woman int"), std::string::npos) << "the live group's figure is a mate: no cue";

    // The same folder is used again because the second run needs the prefs the first one left;
    // only the best level is put back.
    ASSERT_TRUE(apptest::FolderAtLevel(dir, 15));
    const std::vector<std::string> again = Play(dir, "perfect");
    const int shot = Find(again, "shot launch");
    ASSERT_GE(shot, 0) << Joined(again);
    const int cueAgain = Find(again, "sound UI_TURN_OUT");
    // The same sound after the first shot is accepted; only one before it would be a repeated cue.
    EXPECT_TRUE(cueAgain < 0 || cueAgain > shot) << Joined(again);
}

TEST_F(FigureLevelRunTest, TheHiveStingsTheFigureToDeathAndThreeShotsKillItToo) {
    // The level stands before the first colon, then one row:part pair for each planned shot.
    const std::vector<std::string> hive = Play(Folder("hive"), Plan("16: 1606:hive\n"));
    const int hiveDead = Find(hive, "event TARGET_DEAD 1606");
    ASSERT_GE(hiveDead, 0) << Joined(hive);
    // Starting at the hive's death proves the order: an earlier hit on 1601 doesn't count, and
    // none at all gives -1.
    const int stung = Find(hive, "event TARGET_BE_HIT 1601", hiveDead);
    EXPECT_GT(stung, hiveDead) << Joined(hive);
    EXPECT_GT(Find(hive, "event TARGET_DEAD 1601", stung), stung) << Joined(hive);

    const std::vector<std::string> body = Play(Folder("body"), Plan("16: 1601:body 1601:body 1601:body\n"));
    std::vector<int> hits;
    for (int i = Find(body, "shot hit 0 body"); i >= 0; i = Find(body, "shot hit 0 body", i + 1))
        hits.push_back(i);
    // Stops here on any other count, since hits[2] is read below.
    ASSERT_EQ(hits.size(), 3u) << Joined(body);
    const int dead = Find(body, "event TARGET_DEAD 1601");
    // `dead` is the first death in the whole trace, so lying past the third hit also shows that
    // two hits didn't kill.
    EXPECT_GT(dead, hits[2]) << Joined(body);
    EXPECT_EQ(Find(body, "event TARGET_DEAD 1601", dead + 1), -1);
}

}  // namespace
}  // namespace km::test
