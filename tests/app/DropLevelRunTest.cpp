// Level 17, the hanging-bottle level, played by the automatic player from a fresh folder whose best
// level is 16: the first bottle's kill releases the other three, which die where they land before the
// melon is shot, the bandit takes three hits, and the level ends on a Crown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class DropLevelRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    static std::string SaveTool() { return std::string(KM_BINARY_DIR) + "/bin/savetool"; }
    // The lines of the run's trace with their frame numbers.
    struct Line {
        int frame;
        std::string text;
    };
    static std::vector<Line> Lines(const std::string& out) {
        std::vector<Line> lines;
        size_t at = 0;
        while (at < out.size()) {
            size_t end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            const std::string l = out.substr(at, end - at);
            at = end + 1;
            const size_t space = l.find(' ');
            if (l.size() < 2 || l[0] != 'f' || space == std::string::npos) continue;
            lines.push_back({std::atoi(l.c_str() + 1), l.substr(space + 1)});
        }
        return lines;
    }
    // Index of the first line at or after `from` starting with `want`, or -1.
    static int Find(const std::vector<Line>& lines, const std::string& want, int from = 0) {
        for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i)
            if (lines[i].text.rfind(want, 0) == 0) return i;
        return -1;
    }
    static int Count(const std::vector<Line>& lines, const std::string& want) {
        int n = 0;
        for (const Line& l : lines)
            n += l.text.rfind(want, 0) == 0;
        return n;
    }
};

TEST_F(DropLevelRunTest, ThePerfectPlayerDropsTheBottlesBurstsTheMelonDisarmsTheBanditAndWinsTheCrown) {
    const std::string dir = (TempDir() / "p").string();
    std::filesystem::create_directories(dir);
    int code = -1;
    RunCommand(SaveTool() + " usr " + dir + " --set level=16", code);
    ASSERT_EQ(code, 0);
    const std::string out = RunCommand(
        Game() + " --persist " + dir + " --autoplay perfect --autoplay-levels 1 --seconds 200 --trace", code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<Line> lines = Lines(out);

    const int ready = Find(lines, "battle ready 17");
    ASSERT_GE(ready, 0) << out;
    const int first = Find(lines, "event TARGET_DEAD 1701", ready);
    ASSERT_GT(first, ready) << out;
    int lastLanding = first;
    for (const char* row : {"1702", "1703", "1704"}) {
        SCOPED_TRACE(row);
        const int landed = Find(lines, std::string("event TARGET_DEAD ") + row, first);
        ASSERT_GT(landed, first) << out;
        EXPECT_LE(lines[landed].frame - lines[first].frame, 120) << "a landing soon after the release";
        lastLanding = std::max(lastLanding, landed);
    }
    const int melon = Find(lines, "event TARGET_DEAD 1705", ready);
    EXPECT_GT(melon, lastLanding) << "the bottles land before the melon is shot\n" << out;
    EXPECT_EQ(Count(lines, "event TARGET_BE_HIT 1707"), 3) << out;
    EXPECT_EQ(Count(lines, "event TARGET_DEAD 1707"), 1) << out;
    EXPECT_GT(Find(lines, "event TARGET_DEAD 1707", ready), melon);

    const int score1 = Find(lines, "battle score ", ready);
    ASSERT_GE(score1, 0) << out;
    EXPECT_EQ(lines[score1].text, "battle score 0 1 10") << "the first shot scores its bottle only";
    const int score2 = Find(lines, "battle score ", score1 + 1);
    ASSERT_GE(score2, 0) << out;
    EXPECT_EQ(lines[score2].text, "battle score 0 1 50") << "three landings, then the melon";
    EXPECT_GE(Find(lines, "battle end 17 Crown", score2), 0) << out;
    EXPECT_EQ(Find(lines, "error "), -1) << out;
}

}  // namespace
}  // namespace km::test
