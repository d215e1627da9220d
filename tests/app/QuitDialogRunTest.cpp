// The quit and pause dialog in runs from an empty folder: back over level 1 holds it under the
// pause panel, Home reloads it under the carousel, back between levels opens nothing, Continue
// restarts it half a second after the press, the leave button goes to the menu scene, and there
// the quit question's quit button ends the run before its last frame; with the automatic player
// the same road runs on level 2, and a held dialog moves level 8's fruit clock.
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

struct Line {
    int frame;
    std::string text;  // without the frame
};

class QuitDialogRunTest : public EngineTest {
protected:
    // Runs kestrelmark on an empty folder with the fixture script and the extra options; fills
    // `lines` (trace lines) and `dumps` (each UI dump as one text).
    int Run(const std::string& fixture, int seconds, const std::string& options = "") {
        const std::string persist = (TempDir() / "p").string();
        std::filesystem::create_directories(persist);
        int code = -1;
        out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                             " --seconds " + std::to_string(seconds) + " --trace --input " + KM_SOURCE_DIR +
                             "/tests/app/fixtures/" + fixture + options,
                         code);
        std::istringstream in(out);
        std::string dump;
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find(' ');
            if (line.size() > 1 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1])) &&
                at != std::string::npos) {
                if (!dump.empty()) dumps.push_back(std::move(dump)), dump.clear();
                lines.push_back({std::stoi(line.substr(1, at - 1)), line.substr(at + 1)});
            } else {
                dump += line + "\n";
            }
        }
        if (!dump.empty()) dumps.push_back(std::move(dump));
        return code;
    }
    int FrameOf(const std::string& text, int after = 0) const {
        for (const Line& l : lines)
            if (l.frame >= after && l.text == text) return l.frame;
        return -1;
    }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const Line& l : lines)
            n += l.text.starts_with(prefix);
        return n;
    }
    // The dump that holds `needle`'s line, or "".
    static bool Holds(const std::string& dump, const std::string& needle) {
        return dump.find(needle) != std::string::npos;
    }

    std::string out;
    std::vector<Line> lines;
    std::vector<std::string> dumps;
};

TEST_F(QuitDialogRunTest, HomeReloadsLevelOneUnderTheCarouselWhereBackOpensNothing) {
    ASSERT_EQ(Run("quit-home.input", 10), 0) << out;
    ASSERT_GE(dumps.size(), 2u) << out;
    EXPECT_TRUE(Holds(dumps[0], "  ShootQuit rect(")) << dumps[0];
    EXPECT_TRUE(Holds(dumps[0], "level rect(240,1400 600x120) text(\"LEVEL  1\")")) << dumps[0];
    EXPECT_TRUE(Holds(dumps[0], "  GameQuit (inactive)"));
    EXPECT_GT(FrameOf("battle load 1 0 False", 241), 0) << out;
    EXPECT_EQ(Count("battle load"), 2) << "the first start's load and Home's";
    // Between levels: the carousel is up and the back key opens no panel.
    EXPECT_TRUE(Holds(dumps[1], "  ShootQuit (inactive)")) << dumps[1];
    EXPECT_TRUE(Holds(dumps[1], "  GameQuit (inactive)"));
    EXPECT_EQ(Count("sound UI_SETTINGMISS"), 1) << "only Home's close";
}

TEST_F(QuitDialogRunTest, ContinueRestartsTheLevelAndTheMenuScenesQuitEndsTheRun) {
    // Frame-timed for the road without an advert SDK (Continue plays no interstitial).
    const int code = Run("quit-leave.input", 30, " --sdk init=off");
    EXPECT_EQ(code, 0) << out;
    // Continue: tapped at 240 (its click on 241), the load 0.5 s of game time later.
    EXPECT_EQ(FrameOf("battle load 1 0 True", 200), 241 + 30) << out;
    EXPECT_GT(FrameOf("battle ready 1", 272), 0);
    // Leaving: its sounds at the click, then after the 0.3-s clip the menu scene.
    const int click = FrameOf("sound UI_BUTTON 1", 461);
    ASSERT_GT(click, 0) << out;
    EXPECT_EQ(FrameOf("sound UI_SETTINGMISS 2", click), click);
    const int free = FrameOf("notify free", click);
    EXPECT_EQ(free, click + 17) << out;
    EXPECT_GT(FrameOf("scene Game", free), 0);
    EXPECT_GT(FrameOf("ui open GameRootNew(Clone)", free), 0);
    EXPECT_GT(FrameOf("notify ready", free), 0);
    EXPECT_EQ(Count("analytics EVT_RESULT_DUNGEON_LEVEL"), 0) << "no dungeon quit for a level";
    // In the menu scene the question shows; cancel closes it; its quit button ends the run.
    ASSERT_FALSE(dumps.empty()) << out;
    EXPECT_TRUE(Holds(dumps.back(), "txtContent rect(240,1100 600x120) text(\"QUIT?\")")) << dumps.back();
    EXPECT_TRUE(Holds(dumps.back(), "  ShootQuit (inactive)"));
    EXPECT_GT(FrameOf("sound UI_SETTINGMISS 1", 641), 0) << "cancel closes the question";
    // The quit's click comes on frame 741; the run ends there (its quit saves the preferences).
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().frame, 741) << out;
    EXPECT_EQ(lines.back().text, "save prefs");
}

TEST_F(QuitDialogRunTest, LevelTwoAfterTheAutomaticPlayersNextGoesHomeContinuesAndLeaves) {
    ASSERT_EQ(Run("quit-level2-road.input", 40, " --autoplay perfect --autoplay-levels 1"), 0) << out;
    ASSERT_EQ(dumps.size(), 2u) << out;
    EXPECT_TRUE(Holds(dumps[0], "  ShootQuit rect(")) << dumps[0];
    EXPECT_TRUE(Holds(dumps[0], "level rect(240,1400 600x120) text(\"LEVEL  2\")")) << dumps[0];
    EXPECT_TRUE(Holds(dumps[1], "  ShootQuit (inactive)")) << "back between levels opens nothing";
    // In order: the Next's load of level 2, its start, Home's reload, the second start,
    // Continue's reload, and the way to the menu.
    const int next = FrameOf("battle load 2 0 False");
    const int ready = FrameOf("battle ready 2", next);
    const int home = FrameOf("battle load 2 0 False", ready);
    const int again = FrameOf("battle ready 2", home);
    const int cont = FrameOf("battle load 2 0 True", again);
    const int free = FrameOf("notify free", cont);
    ASSERT_GT(next, 0) << out;
    for (int f : {ready, home, again, cont, free})
        EXPECT_GT(f, 0) << out;
    EXPECT_GT(FrameOf("scene Game", free), 0);
    EXPECT_EQ(Count("battle load 1"), 1) << "level 1 only at the first start";
}

TEST_F(QuitDialogRunTest, AHeldDialogMovesTheFruitClockByTheTimeItWasOpen) {
    auto runLevel8 = [&](const std::string& options) {
        lines.clear();
        dumps.clear();
        const std::string persist = (TempDir() / "p").string();
        std::filesystem::remove_all(persist);
        std::filesystem::create_directories(persist);
        int code = -1;
        RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool usr " + persist + " --set level=7", code);
        EXPECT_EQ(code, 0);
        out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                             " --autoplay miss --seconds 42 --trace" + options,
                         code);
        EXPECT_EQ(code, 0) << out;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.size() > 1 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1])))
                lines.push_back({std::stoi(line.substr(1)), line.substr(line.find(' ') + 1)});
        const int ready = FrameOf("battle ready 8");
        const int over = FrameOf("event FRUIT_TIME_OVER", ready);
        EXPECT_GT(ready, 0) << out;
        EXPECT_EQ(FrameOf("event MATCH_END", over), over + 60) << "one second after the time-up";
        return over - ready;
    };
    const int plain = runLevel8("");
    EXPECT_NEAR(plain, 30 * 60, 1);
    const int held =
        runLevel8(std::string(" --input ") + KM_SOURCE_DIR + "/tests/app/fixtures/fruit-hold.input");
    // Open from frame 400 to the close at 700, and its fade-out.
    EXPECT_GE(held - plain, 300);
    EXPECT_LE(held - plain, 330);
    int shotsHeld = 0;
    for (const Line& l : lines)
        shotsHeld += l.frame > 402 && l.frame < 700 && l.text.starts_with("shot record");
    EXPECT_EQ(shotsHeld, 0) << "the automatic player takes no shot through the dialog";
}

}  // namespace
}  // namespace km::test
