// The road through the menu scene in a run from an empty folder: level 1 won by the automatic
// player, level 2 entered and left for the menu through the pause dialog, the level map shown
// with level 2 as the current cell, and level 2 entered again from its cell through the entry
// panel and the carousel of the loaded field. Two runs print the same trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class MenuRoadRunTest : public EngineTest {
protected:
    // One run on a new empty folder; its standard output.
    std::string Run(const std::string& name, int& code) {
        const std::string persist = (TempDir() / name).string();
        std::filesystem::create_directories(persist);
        return RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                              " --autoplay perfect --autoplay-levels 1 --seconds 300 --trace --input " +
                              KM_SOURCE_DIR + "/tests/app/fixtures/menu-road.input",
                          code);
    }
};

TEST_F(MenuRoadRunTest, FromTheMenuToTheNextBattleAndTheSameTraceTwice) {
    int code = -1;
    const std::string out = Run("a", code);
    ASSERT_EQ(code, 0) << out;

    struct Line {
        int frame;
        std::string text;
    };
    std::vector<Line> lines;
    std::string dump;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(' ');
        if (line.size() > 1 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1])) &&
            at != std::string::npos)
            lines.push_back({std::stoi(line.substr(1, at - 1)), line.substr(at + 1)});
        else
            dump += line + "\n";
    }
    // From the leave button on, in order. The menu scene's objects are made in the frame the
    // scene becomes active, before its `scene` line, so that line only shares their frame.
    const std::vector<std::string> road = {"notify free",           "ui open GameRootNew(Clone)",
                                           "notify ready",          "ui open Challenge_Map(Clone)",
                                           "event UI_OPEN Level",   "ui open LeveLEnterInfo(Clone)",
                                           "battle load 2 0 False", "event START",
                                           "battle ready 2"};
    size_t at = 0;
    std::vector<int> frames;
    for (const std::string& step : road) {
        while (at < lines.size() && lines[at].text != step)
            ++at;
        ASSERT_LT(at, lines.size()) << "missing in order: " << step << "\n" << out;
        frames.push_back(lines[at].frame);
    }
    int scene = -1;
    for (const Line& l : lines)
        if (l.text == "scene Game" && l.frame >= frames[0]) {
            scene = l.frame;
            break;
        }
    EXPECT_EQ(scene, frames[1]) << "the menu scene comes up with its root";
    // The menu's level map: level 2 is the current cell.
    const size_t cell = dump.find("MapItem_2 ");
    ASSERT_NE(cell, std::string::npos) << dump;
    const std::string item = dump.substr(cell, dump.find("MapItem_3", cell) - cell);
    EXPECT_NE(item.find("bg_Common rect("), std::string::npos) << item;
    EXPECT_NE(item.find("image(sprite=btn_curr alpha=1)"), std::string::npos) << item;

    int again = -1;
    EXPECT_EQ(Run("b", again), out) << "a second run prints the same";
    EXPECT_EQ(again, 0);
}

}  // namespace
}  // namespace km::test
