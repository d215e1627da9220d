// The top bar of the HUD in a run from an empty folder: at level 1's start the score bar shows the
// level's thresholds with the bar empty, and the fruit bar the crown score over the last one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class HudRunTest : public EngineTest {};

TEST_F(HudRunTest, LevelOnesStartShowsItsThresholdsAnEmptyBarAndTheCrownScore) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    int code = -1;
    const std::string out =
        RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                       " --seconds 4 --input " + KM_SOURCE_DIR + "/tests/app/fixtures/hud-level-start.input",
                   code);
    ASSERT_EQ(code, 0) << out;
    // The dumped line of the object `name`: "<name> rect(...) <what it shows>".
    const auto shows = [&out](const std::string& name) {
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find_first_not_of(' ');
            if (at != std::string::npos && line.compare(at, name.size() + 6, name + " rect(") == 0)
                return line.substr(line.find(')', at) + 2);
        }
        return std::string("(no line)");
    };
    EXPECT_EQ(shows("Copper"), "text(\"20\")") << out;
    EXPECT_EQ(shows("Silver"), "text(\"35\")");
    EXPECT_EQ(shows("Gold"), "text(\"50\")");
    EXPECT_EQ(shows("Slider"), "slider(value=0 min=0 max=1 disabled)");
    EXPECT_EQ(shows("CrownScore"), "text(\"0/50\")");
}

}  // namespace
}  // namespace km::test
