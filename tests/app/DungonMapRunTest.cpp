// The dungeon map in a run from an empty folder on the road without an advert SDK: the menu's
// dungeon door opens a renewed map, the bullet cell next to the start is taken, and the player
// stands on it with the cell it breaks gone, as the trace, the UI dump and the saved record show.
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

class DungonMapRunTest : public EngineTest {};

TEST_F(DungonMapRunTest, TheBulletCellNextToTheStartIsTakenFromTheMenusDoor) {
    const std::filesystem::path persist = TempDir() / "p";
    std::filesystem::create_directories(persist);
    int code = -1;
    const std::string out =
        RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist.string() +
                       " --sdk init=off --seconds 60 --trace --dump-ui --input " + KM_SOURCE_DIR +
                       "/tests/app/fixtures/dungon-bullet-cell.input",
                   code);
    ASSERT_EQ(code, 0) << out;

    // In this order: the menu scene, the map, then entering, the grid click and the passed cell.
    size_t at = 0;
    for (const char* line : {" scene Game", " ui open DungonCanvas(Clone)", " analytics EVT_ENTER_DUNGEON ",
                             " analytics EVT_CLICK_DUNGEON_GRID periodNum=1 rowNum=2 infoID=3 kindType=4",
                             " analytics EVT_PASS_DUNGEON_LEVEL periodNum=1 rowNum=2 "}) {
        const size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << out;
        at = found;
    }

    // The final dump: the countdown of the renewed period, and the broken cell 2's button.
    const size_t dump = out.rfind("\nDungonCanvas(Clone) ");
    ASSERT_NE(dump, std::string::npos) << out;
    const std::string map = out.substr(dump);
    EXPECT_NE(map.find("expiredTime rect("), std::string::npos);
    EXPECT_NE(map.find("text(\"Expirte Time:47:59:"), std::string::npos) << map;
    const size_t cell2 = map.find("      Cell_2 ");
    ASSERT_NE(cell2, std::string::npos) << map;
    const size_t button = map.find("        openBtn ", cell2);
    ASSERT_NE(button, std::string::npos) << map;
    const std::string buttonLine = map.substr(button, map.find('\n', button) - button);
    EXPECT_NE(buttonLine.find("button(disabled)"), std::string::npos) << buttonLine;

    int toolCode = -1;
    const std::string record =
        RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool player " + persist.string(), toolCode);
    ASSERT_EQ(toolCode, 0) << record;
    for (const char* line :
         {"DungonRound: 1\n", "DungonStandInfoID: 3\n", "DungonPassedCells: 3\n", "DungonBrokenCells: 2\n"})
        EXPECT_NE(record.find(line), std::string::npos) << line << record;
}

}  // namespace
}  // namespace km::test
