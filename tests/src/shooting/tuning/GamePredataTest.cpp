// The shooting tuning values: filled from GameConfig row 1, and left as they are without it.
#include <gtest/gtest.h>

#include "shooting/tuning/GamePredata.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

using GamePredataTest = ShootingTest;

// Checks how GamePredata::InitData copies row 1 of the published GameConfig table into the
// GamePredata singleton. Both tests add rows to the pending tables, call Publish and then
// InitData, and compare the members with the row. The singleton keeps its values between calls,
// which lets the second test show that a failed load leaves the earlier ones in place.
TEST_F(GamePredataTest, RowOneFillsTheValuesAndTheScopeRangeStaysZeroBeforeAnyArm) {
    auto& row = Tables().GameConfig.emplace_back();
    row.id = 1;
    row.CrosshairPosition = {0.1f, 0.2f, 0.5f};
    row.CrosshairRotation = {0, 0, 15};
    row.CrosshairScale = {1, 1, 2};
    row.CameraHorizontalFreeRange = {-30, 30};
    row.CameraVerticalFreeRange = {-15, 15};
    row.HumanHorizontalFreeArea = {-45, 45};
    row.HumanVerticalFreeArea = {-20, 20};
    row.HumanRotRatio = {0.12f, 0.1f};
    row.EyeCamReadyFOV = 50;
    row.ShootingFocusDuration = 0.4f;
    row.ShotgunShrapnels = 8;
    row.ShotgunRange = 0.6f;
    Publish();
    GamePredata& p = GamePredata::Instance();
    p.InitData();
    EXPECT_EQ(p.CrosshairTrans.position, glm::vec3(0.1f, 0.2f, 0.5f));
    EXPECT_EQ(p.CrosshairTrans.rotation, glm::vec3(0, 0, 15));
    EXPECT_EQ(p.CrosshairTrans.scale, glm::vec3(1, 1, 2));
    EXPECT_EQ(p.CameraHorizontalFreeRange.Min, -30);
    EXPECT_EQ(p.CameraVerticalFreeRange.Max, 15);
    EXPECT_EQ(p.HumanHorizontalFreeArea.Min, -45);
    EXPECT_EQ(p.HumanVerticalFreeArea.Max, 20);
    EXPECT_EQ(p.HumanRotRatio, glm::vec2(0.12f, 0.1f));
    EXPECT_EQ(p.EyeCamReadyFOV, 50);
    EXPECT_FLOAT_EQ(p.ShootingFocusDuration, 0.4f);
    EXPECT_EQ(p.ShotgunShrapnels, 8);
    EXPECT_FLOAT_EQ(p.ShotgunRange, 0.6f);
    EXPECT_EQ(p.ScopeFOVMax, 0.0f) << "not in the row";
    EXPECT_EQ(p.ScopeFOVMin, 0.0f);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

TEST_F(GamePredataTest, ShortListsReadZeroWithAnErrorAndAMissingRowChangesNothing) {
    auto& row = Tables().GameConfig.emplace_back();
    row.id = 1;
    // The absent z reads as 0, so the position becomes (0.1, 0.2, 0), and an error naming the
    // column is logged.
    row.CrosshairPosition = {0.1f, 0.2f};  // one number short
    row.CameraHorizontalFreeRange = {-30, 30};
    Publish();
    GamePredata& p = GamePredata::Instance();
    p.InitData();
    EXPECT_EQ(p.CrosshairTrans.position, glm::vec3(0.1f, 0.2f, 0.0f));
    EXPECT_GE(CountLog("CrosshairPosition", km::LogLevel::Error), 1);

    // A table set without row 1.
    auto& other = Tables().GameConfig.emplace_back();
    other.id = 2;
    // Differs from the loaded -30..30, so taking this row by mistake would show in Min.
    other.CameraHorizontalFreeRange = {-5, 5};
    Publish();
    // Drops the earlier log so that the exact counts below cover only the calls that follow.
    ClearLog();
    p.InitData();
    EXPECT_EQ(CountLog("GameConfig row 1 is missing", km::LogLevel::Error), 1);
    EXPECT_EQ(p.CameraHorizontalFreeRange.Min, -30) << "kept";
    // Having no table set is a separate case from lacking the row, with a message of its own; the
    // first load still stands after both.
    DataManager::Instance().csvData.reset();
    p.InitData();
    EXPECT_EQ(CountLog("no table set", km::LogLevel::Error), 1);
    EXPECT_EQ(p.CrosshairTrans.position, glm::vec3(0.1f, 0.2f, 0.0f));
}

}  // namespace
}  // namespace shootingtest
