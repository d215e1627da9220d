// The touch hint in a run from an empty folder: a tap that starts a draw in the upper half of the
// screen during level 1 shows the hint group with its text in the next dump; one in the lower
// half leaves it hidden.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class TouchTipsRunTest : public EngineTest {};

TEST_F(TouchTipsRunTest, ATapInTheUpperHalfShowsTheHintAndOneInTheLowerHalfDoesNot) {
    struct Case {
        int y;
        const char* hint;  // the hint group's dumped line, from its name to its rectangle
    };
    // Level 1's shooter is ready at frame 143; the screen is 1920 high.
    for (const Case c : {Case{1500, "Hint rect("}, Case{600, "Hint (inactive) rect("}}) {
        SCOPED_TRACE(c.y);
        const std::filesystem::path dir = TempDir() / std::to_string(c.y);
        std::filesystem::create_directories(dir / "p");
        std::ofstream(dir / "tap.input") << "200 tap 540 " << c.y << "\n203 dumpui\n";
        int code = -1;
        const std::string out =
            RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + (dir / "p").string() +
                           " --seconds 4 --input " + (dir / "tap.input").string(),
                       code);
        ASSERT_EQ(code, 0) << out;
        std::istringstream in(out);
        std::string hint, text;
        for (std::string line; std::getline(in, line);) {
            const auto at = line.find_first_not_of(' ');
            if (at == std::string::npos) continue;
            if (line.compare(at, 5, "Hint ") == 0) hint = line.substr(at);
            if (!hint.empty() && text.empty() &&
                line.find("text(\"Best Control Area\")") != std::string::npos)
                text = line;
        }
        EXPECT_TRUE(hint.starts_with(c.hint)) << hint << "\n" << out;
        EXPECT_EQ(!text.empty(), c.y >= 960) << out;
    }
}

}  // namespace
}  // namespace km::test
