// A dungeon cell's battle in runs from an empty folder on the road without an advert SDK: the
// shotgun cell 2 next to the start is entered from the map, its level 2004 won with one shot, and
// the road returns to the map, which applies the won cell; the gun factory next to it then lends
// a gun. A second run leaves the same battle through the pause dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class DungonBattleRunTest : public EngineTest {
protected:
    // Runs the fixture over a new folder; the output, and the saved player record in `record`.
    std::string Run(const std::string& fixture, const std::string& seconds, std::string& record) {
        const std::filesystem::path persist = TempDir() / fixture;
        std::filesystem::create_directories(persist);
        int code = -1;
        const std::string out =
            RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist.string() +
                           " --sdk init=off --seconds " + seconds + " --trace --dump-ui --input " +
                           KM_SOURCE_DIR + "/tests/app/fixtures/" + fixture + ".input",
                       code);
        EXPECT_EQ(code, 0) << out;
        int toolCode = -1;
        record =
            RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool player " + persist.string(), toolCode);
        EXPECT_EQ(toolCode, 0) << record;
        return out;
    }
    // Each line found after the previous one; the position of the last.
    static size_t InOrder(const std::string& out, const std::vector<std::string>& lines, size_t at = 0) {
        for (const std::string& line : lines) {
            const size_t found = out.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\n" << out;
            if (found == std::string::npos) return std::string::npos;
            at = found;
        }
        return at;
    }
};

TEST_F(DungonBattleRunTest, AWonCellBattleReturnsToTheMapAndTheGunFactoryLendsAGun) {
    std::string record;
    const std::string out = Run("dungon-cell-battle", "25", record);

    const size_t load = out.find(" battle load 2004 0 True\n");
    ASSERT_NE(load, std::string::npos) << out;
    const size_t back =
        InOrder(out,
                {" battle load 2004 0 True\n", " battle ready 2004\n", " ui open DungonSettlePanel(Clone)\n",
                 " analytics EVT_RESULT_DUNGEON_LEVEL levelID=2004 result=DUNGON_WIN "
                 "bulletCostCount=1\n"},
                load);
    ASSERT_NE(back, std::string::npos);
    // The menu scene and the map come in one frame (the map opens as the scene starts).
    for (const char* line : {" scene Game\n", " ui open DungonCanvas(Clone)\n"})
        EXPECT_NE(out.find(line, back), std::string::npos) << line << out;
    EXPECT_EQ(out.find(" battle load", load + 1), std::string::npos) << "one battle load";
    EXPECT_EQ(out.find(" ui open BattleResultPanel(Clone)", load), std::string::npos)
        << "no result screen after a dungeon battle";
    // The map applied the won cell when it opened; then the gun factory.
    InOrder(
        out,
        {" analytics EVT_PASS_DUNGEON_LEVEL periodNum=1 rowNum=2 ", " ui open DungonWeaponPanel(Clone)\n",
         " event REFRESH_DUNGON_CELL 4 2\n", " ui open UIGetTips(Clone)\n", " event ADD_DUNGON_OWN_GUN 95\n"},
        back);

    // The final dump: the lent gun at the strip's left end.
    const size_t dump = out.rfind("\nDungonCanvas(Clone) ");
    ASSERT_NE(dump, std::string::npos) << out;
    const size_t strip = out.find("    gunParent ", dump);
    ASSERT_NE(strip, std::string::npos) << out.substr(dump);
    EXPECT_EQ(out.find("\n      ", strip), out.find("\n      95 ", strip)) << out.substr(strip, 400);

    // 300 dollars (a new folder has none), the won cell applied (passed, then the stand moved on
    // to the gun factory 4) and cleared, and the lent gun at 0 used.
    for (const char* line : {"dollars: 300\n", "DungonPassedCells: 2\n", "DungonPassedCells: 4\n",
                             "DungonStandInfoID: 4\n", "DungonBullets {\n  key: 95\n}\n"})
        EXPECT_NE(record.find(line), std::string::npos) << line << record;
    EXPECT_EQ(record.find("LastDungonLevelCellInfoID"), std::string::npos) << record;
}

TEST_F(DungonBattleRunTest, LeavingTheBattleByThePauseDialogReturnsToTheMapWithNothingPaid) {
    std::string record;
    const std::string out = Run("dungon-cell-quit", "18", record);
    const size_t load = out.find(" battle load 2004 0 True\n");
    ASSERT_NE(load, std::string::npos) << out;
    InOrder(out,
            {" battle ready 2004\n",
             " analytics EVT_RESULT_DUNGEON_LEVEL levelID=2004 result=DUNGON_QUIT bulletCostCount=0\n",
             " ui open DungonCanvas(Clone)\n"},
            load);
    EXPECT_NE(out.find(" scene Game\n", load), std::string::npos) << out;
    EXPECT_EQ(out.find(" ui open DungonSettlePanel(Clone)"), std::string::npos);
    EXPECT_EQ(record.find("dollars:"), std::string::npos) << record;
    EXPECT_EQ(record.find("DungonPassedCells"), std::string::npos) << record;
    EXPECT_NE(record.find("DungonStandInfoID: 1\n"), std::string::npos) << record;
}

}  // namespace
}  // namespace km::test
