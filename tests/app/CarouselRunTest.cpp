// The level carousel end to end: a player whose best level is 5 drags the strip to rest near
// levels 3 and 4, then flings it towards the locked levels (committed script); the field loads
// that follow, their timing and the selection left at the end.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class CarouselRunTest : public EngineTest {};

TEST_F(CarouselRunTest, RestingTheStripLoadsTheCentredLevelAndNeverALockedOne) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    int code = -1;
    RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool usr " + persist + " --set level=5", code);
    ASSERT_EQ(code, 0);
    const std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                                           " --seconds 30 --trace --dump-ui --input " + KM_SOURCE_DIR +
                                           "/tests/app/fixtures/carousel-rest.input",
                                       code);
    ASSERT_EQ(code, 0) << out;
    struct Load {
        int frame;
        std::string line;
    };
    std::vector<Load> loads;
    std::vector<std::string> selected;
    std::istringstream in(out);
    std::string cell;
    for (std::string line; std::getline(in, line);) {
        if (const auto at = line.find(' ');
            line[0] == 'f' && at != std::string::npos && line.compare(at + 1, 12, "battle load ") == 0)
            loads.push_back({std::stoi(line.substr(1, at - 1)), line.substr(at + 1)});
        const auto name = line.find_first_not_of(' ');
        if (name != std::string::npos && line.compare(name, 6, "Level_") == 0)
            cell = line.substr(name, line.find(' ', name) - name);
        if (name != std::string::npos && line.compare(name, 13, "bgSelect rect") == 0)
            selected.push_back(cell);
    }
    ASSERT_EQ(loads.size(), 4u) << out;
    const std::vector<std::string> expected = {"battle load 6 0 False", "battle load 3 0 False",
                                               "battle load 4 0 False", "battle load 6 0 False"};
    for (size_t i = 0; i < loads.size(); ++i)
        EXPECT_EQ(loads[i].line, expected[i]) << i;
    // The first drag lifts at frame 760: 0.1 s at rest (6 frames), the centring on the next frame,
    // the first load after it on the frame after that.
    EXPECT_GT(loads[1].frame, 760 + 6);
    EXPECT_LE(loads[1].frame, 760 + 10);
    // The second lifts at frame 1060; its load waits 0.6 s (36 frames) after the centring.
    EXPECT_GE(loads[2].frame, 1060 + 6 + 36);
    EXPECT_LE(loads[2].frame, 1060 + 10 + 36);
    // The fling ends on the locked level 7: level 6 is centred and loaded instead.
    EXPECT_GT(loads[3].frame, 1320 + 36);
    EXPECT_EQ(selected, std::vector<std::string>{"Level_6"}) << out;
}

}  // namespace
}  // namespace km::test
