// The level selecter's buttons end to end: a player whose best level is 5 starts on level 6;
// while its field loads under the overlay, a UI dump shows the three buttons disabled and a
// scripted tap on Start opens nothing; once the field is placed they are interactable and the
// same tap opens the level's entry panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class LevelSelecterRunTest : public EngineTest {};

// The frame of the first trace line `text` (after its frame), -1 when none.
int FrameOf(const std::vector<std::string>& lines, const std::string& text) {
    for (const std::string& line : lines) {
        const auto at = line.find(' ');
        if (line[0] == 'f' && at != std::string::npos && line.substr(at + 1) == text)
            return std::stoi(line.substr(1, at - 1));
    }
    return -1;
}

TEST_F(LevelSelecterRunTest, StartTakesATapOnlyOnceTheFieldIsPlaced) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    int code = -1;
    RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool usr " + persist + " --set level=5", code);
    ASSERT_EQ(code, 0);
    const auto script = TempDir() / "start.input";
    std::ofstream(script) << "110 dumpui\n110 tapbutton LevelSelecter(Clone)/Main/btnStart\n"
                             "200 dumpui\n200 tapbutton LevelSelecter(Clone)/Main/btnStart\n";
    const std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                                           " --frames 240 --trace --input " + script.string(),
                                       code);
    ASSERT_EQ(code, 0) << out;
    std::vector<std::string> lines;
    std::vector<std::string> buttons;  // the three buttons' lines of each dump, in order
    std::vector<bool> masked;          // the mask shown, at each dump
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
        const auto name = line.find_first_not_of(' ');
        if (name == 2 && line.compare(name, 5, "mask ") == 0)
            masked.push_back(line.find("(inactive)") == std::string::npos);
        for (const char* b : {"btnStart ", "btn_AdReward ", "btn_WeaponShop "})
            if (name != std::string::npos && line.compare(name, std::string(b).size(), b) == 0)
                buttons.push_back(line.substr(name, line.find(' ', name) - name) + " " +
                                  line.substr(line.rfind("button(")));
    }
    // The tap and dump at frame 110 fall between the fade-in and the placed field.
    const int fadeIn = FrameOf(lines, "ui open LevelSelecter(Clone)");
    const int placed = FrameOf(lines, "ui open ShootRootPanelCompared(Clone)");
    ASSERT_GT(FrameOf(lines, "battle load 6 0 False"), 0) << out;
    ASSERT_LT(fadeIn, 110) << out;
    ASSERT_GT(placed, 110) << out;
    ASSERT_LT(placed, 200) << out;
    EXPECT_EQ(buttons, (std::vector<std::string>{
                           "btnStart button(disabled)", "btn_AdReward button(disabled)",
                           "btn_WeaponShop button(disabled)", "btnStart button(interactable)",
                           "btn_AdReward button(interactable)", "btn_WeaponShop button(interactable)"}))
        << out;
    EXPECT_EQ(masked, (std::vector<bool>{true, false})) << out;
    const int entry = FrameOf(lines, "ui open LeveLEnterInfo(Clone)");
    EXPECT_GE(entry, 200) << "only the second tap opens the entry\n" << out;
}

// The road from a won level to the next on the real overlay, played by the automatic player: the
// next field loads behind the result screen, Next ends the battle, Start blurs the backdrop and
// starts the level.
TEST_F(LevelSelecterRunTest, AWonLevelLoadsTheNextBehindItsResultAndStartPlaysIt) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    int code = -1;
    const std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                                           " --autoplay perfect --autoplay-levels 2 --seconds 200 --trace",
                                       code);
    ASSERT_EQ(code, 0) << out;
    std::vector<std::string> lines;  // without their frames
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        const auto at = line.find(' ');
        if (line.size() > 1 && line[0] == 'f' && at != std::string::npos)
            lines.push_back(line.substr(at + 1));
    }
    const auto find = [&](const std::string& want, size_t from) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i] == want) return static_cast<int>(i);
        return -1;
    };
    const int graded = find("battle end 1 Crown 50", 0);
    ASSERT_GE(graded, 0) << out;
    const int result = find("ui open BattleResultPanel(Clone)", graded);
    const int saved = find("save usr.bin", graded);
    ASSERT_GE(result, 0) << out;
    ASSERT_GE(saved, 0) << out;
    const int ended = find("event BATTLE_END 2", std::max(result, saved));
    ASSERT_GE(ended, 0) << out;
    int loads = 0, load = -1;
    for (int i = graded; i < ended; ++i)
        if (lines[i] == "battle load 2 0 False") ++loads, load = i;
    EXPECT_EQ(loads, 1) << "one load of level 2, behind the result screen\n" << out;
    EXPECT_GT(load, result);
    const int blur = find("event Blur", ended);
    const int start = find("event START", blur < 0 ? ended : blur);
    const int ready = find("battle ready 2", start < 0 ? ended : start);
    EXPECT_GE(blur, 0) << out;
    EXPECT_GE(start, 0) << out;
    EXPECT_GE(ready, 0) << out;
    const std::string usr = RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool usr " + persist, code);
    EXPECT_NE(usr.find("\"level\":2"), std::string::npos) << usr;
}

}  // namespace
}  // namespace km::test
