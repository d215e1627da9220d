// The wave HUD in runs of the automatic player with UI dumps from an input script: level 3's
// counter falls with each hit and shows the next round's count, and level 9's sliding rings have
// their signs at different places along the track and a numbered arrow at the screen edge for the
// ring out of view.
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

class WaveHudRunTest : public EngineTest {
protected:
    std::string Run(const std::string& persist, const std::string& options) {
        int code = -1;
        std::string out = RunCommand(
            std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + options + " --trace",
            code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    static std::string Fixture(const std::string& name) {
        return std::string(KM_SOURCE_DIR) + "/tests/app/fixtures/" + name;
    }
    // The dumped lines whose object is `name` (leading spaces dropped), in order.
    static std::vector<std::string> LinesOf(const std::string& out, const std::string& name) {
        std::vector<std::string> found;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find_first_not_of(' ');
            if (at != std::string::npos && at > 0 && line.compare(at, name.size() + 1, name + " ") == 0)
                found.push_back(line.substr(at));
        }
        return found;
    }
    // The number after "rect(" (the left edge).
    static double Left(const std::string& line) { return std::stod(line.substr(line.find("rect(") + 5)); }
};

TEST_F(WaveHudRunTest, LevelThreesCounterFallsWithEachHitAndShowsTheNextRoundsCount) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    const std::string out = Run(persist, " --autoplay perfect --autoplay-levels 3 --seconds 50 --input " +
                                             Fixture("wave-counter-level3.input"));
    std::vector<std::string> counts;
    for (const std::string& line : LinesOf(out, "Count"))
        counts.push_back(line.substr(line.rfind("text(")));
    // Round 0's last hit ends the wave: the next count is written in the same step, so "0/2"
    // never stands on screen.
    EXPECT_EQ(counts, (std::vector<std::string>{"text(\"2/2\")", "text(\"1/2\")", "text(\"3/3\")",
                                                "text(\"2/3\")", "text(\"1/3\")"}))
        << out;
}

TEST_F(WaveHudRunTest, LevelNinesRingsSlideApartAndTheOneOutOfViewHasAnEdgeArrow) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    int code = -1;
    RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool usr " + persist + " --set level=8", code);
    ASSERT_EQ(code, 0);
    const std::string out = Run(persist, " --autoplay perfect --autoplay-levels 1 --seconds 12 --input " +
                                             Fixture("wave-signs-level9.input"));
    const std::vector<std::string> signs = LinesOf(out, "targetSign(Clone)");
    ASSERT_EQ(signs.size(), 3u) << out;
    // The ring that started first is furthest along.
    EXPECT_GT(Left(signs[0]), Left(signs[1]));
    EXPECT_GT(Left(signs[1]), Left(signs[2]));
    // The rings in view have their arrows off for good; the third's stands at the right edge.
    std::vector<std::string> shown;
    for (const std::string& line : LinesOf(out, "EnterArrow(Clone)"))
        if (!line.ends_with("-off")) shown.push_back(line);
    ASSERT_EQ(shown.size(), 1u) << out;
    // Its 80-unit arrow is centred on the right edge of the 1080-wide screen.
    EXPECT_DOUBLE_EQ(Left(shown[0]) + 40, 1080) << shown[0];
    const std::vector<std::string> numbers = LinesOf(out, "Number");
    ASSERT_EQ(numbers.size(), 3u);
    EXPECT_TRUE(numbers[2].ends_with("text(\"3\")")) << numbers[2];
}

}  // namespace
}  // namespace km::test
