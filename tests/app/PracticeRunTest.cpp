// The practice hub's developer scene end to end: the hub opens with the player's dollars and the
// next practice level, its enter button raises the practice entry event and its back button
// returns to the menu.
#include <gtest/gtest.h>

#include <algorithm>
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
using apptest::TraceEvents;

class PracticeRunTest : public EngineTest {};

TEST_F(PracticeRunTest, TheHubShowsDollarsAndLevelEntersAndGoesBackToTheMenu) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    const std::string game = std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist;
    int code = -1;
    // A first short start makes the record; then 1234 dollars and machine gun 101 in use.
    RunCommand(game + " --scene PracticeTest --frames 10", code);
    ASSERT_EQ(code, 0);
    RunCommand(
        std::string(KM_BINARY_DIR) + "/bin/savetool player " + persist + " --set dollars=1234 inuse.101",
        code);
    ASSERT_EQ(code, 0);
    const auto script = TempDir() / "hub.input";
    std::ofstream(script) << "1 tapwait PracticeMainPanelVertical(Clone)/btnEnter\n"
                             "8s dumpui\n"
                             "9s tapwait PracticeMainPanelVertical(Clone)/btn_Back\n";
    const std::string out =
        RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                       " --scene PracticeTest --seconds 20 --trace --dump-ui --input " + script.string(),
                   code);
    ASSERT_EQ(code, 0) << out;
    const std::vector<std::string> events = TraceEvents(out);
    auto at = [&](const std::string& e) {
        const auto it = std::find(events.begin(), events.end(), e);
        return it == events.end() ? -1L : static_cast<long>(it - events.begin());
    };
    const long open = at("ui open PracticeMainPanelVertical(Clone)");
    const long enter = at("event ENTER_LEVEL_CS 1");
    const long menu = at("ui open GameRootNew(Clone)");
    const long ready = at("notify ready");
    ASSERT_GE(open, 0) << out;
    EXPECT_GT(enter, open) << out;
    EXPECT_GT(menu, enter) << out;
    EXPECT_GT(ready, menu) << out;

    // The dump taken while the hub stands: its dollar count, the next practice level and the gun.
    std::istringstream in(out);
    bool dollars = false, level = false, gun = false;
    for (std::string line; std::getline(in, line);) {
        const auto name = line.find_first_not_of(' ');
        if (name == std::string::npos) continue;
        if (line.compare(name, 6, "coins ") == 0 && line.find("text(\"1234\")") != std::string::npos)
            dollars = true;
        if (line.compare(name, 9, "curLevel ") == 0 && line.find("text(\"1\")") != std::string::npos)
            level = true;
        if (line.compare(name, 11, "weaponName ") == 0 &&
            line.find("text(\"Thresher M101\")") != std::string::npos)
            gun = true;
    }
    EXPECT_TRUE(dollars) << out;
    EXPECT_TRUE(level) << out;
    EXPECT_TRUE(gun) << out;
}

}  // namespace
}  // namespace km::test
