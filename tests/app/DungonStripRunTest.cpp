// The dungeon map's strip buttons in a run from an empty folder: reached from the menu's dungeon
// door, a finger held on leftBtn shows its pressed-state overlay and lifting it hides the overlay
// again; rightBtn's stays hidden.
#include <gtest/gtest.h>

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

// Each appearance of a child of the map's root in the run's UI dumps, in order: its own line and
// the lines of its children.
std::vector<std::string> Blocks(const std::string& out, const std::string& name) {
    std::vector<std::string> blocks;
    std::istringstream in(out);
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (inside && line.starts_with("    ")) {
            blocks.back() += line + "\n";
            continue;
        }
        inside = line.starts_with("  " + name + " ");
        if (inside) blocks.push_back(line + "\n");
    }
    return blocks;
}

class DungonStripRunTest : public EngineTest {};

TEST_F(DungonStripRunTest, AHeldTouchOnTheLeftButtonShowsItsOverlayUntilTheRelease) {
    const std::filesystem::path persist = TempDir() / "p";
    std::filesystem::create_directories(persist);
    int code = -1;
    const std::string out =
        RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist.string() +
                       " --frames 380 --sdk init=off --trace --input " + KM_SOURCE_DIR +
                       "/tests/app/fixtures/dungon-strip-press.input",
                   code);
    ASSERT_EQ(code, 0) << out;
    ASSERT_NE(out.find("ui open DungonCanvas(Clone)"), std::string::npos) << out;

    const std::vector<std::string> left = Blocks(out, "leftBtn");
    const std::vector<std::string> right = Blocks(out, "rightBtn");
    ASSERT_EQ(left.size(), 2u) << out;
    ASSERT_EQ(right.size(), 2u) << out;
    const std::string& held = left[0];
    const std::string& released = left[1];

    // The finger's point lies on leftBtn.
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_EQ(std::sscanf(held.c_str(), "  leftBtn rect(%d,%d %dx%d)", &x, &y, &w, &h), 4) << held;
    EXPECT_TRUE(x <= 90 && 90 <= x + w && y <= 400 && 400 <= y + h) << held;

    EXPECT_NE(held.find("    pressed rect("), std::string::npos) << held;
    EXPECT_NE(released.find("    pressed (inactive)"), std::string::npos) << released;
    EXPECT_NE(right[0].find("    pressed (inactive)"), std::string::npos) << right[0];
}

}  // namespace
}  // namespace km::test
