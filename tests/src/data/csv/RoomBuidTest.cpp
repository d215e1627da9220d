/*
 * Takes the room record through the CSV text and a GB2312 file and compares it field by field on
 * return. Both tests use the same two rooms, one filled and one nearly empty, so each column is
 * written with and without content.
 */
#include "data/csv/RoomBuid.h"

#include "data/csv/CSVHelper.h"
#include "support/EngineTest.h"

namespace {

using tarvo::CSVHelper;

class RoomBuidTest : public km::test::EngineTest {
protected:
    static CSVHelper::Table<RoomBuid> Rooms() {
        CSVHelper::Table<RoomBuid> rooms;
        RoomBuid hall;
        hall.id = 1;
        hall.templateNum = 2;
        hall.complexName = "\xE5\xA4\xA7\xE5\x8E\x85";  // "hall" in Chinese, kept through GB2312
        hall.roomID = 101;
        hall.monsterIDs = {4, 5};
        hall.prefabNames = {"crate", "barrel"};
        hall.prefabPos = {{1, 2, 3}, {4, 5, 6}};
        hall.prefabScales = {{1, 1, 1}};
        // These angles need at most two decimals and are exact as floats, so the written text can
        // give back equal values.
        hall.prefabRotations = {{0, 90.5f, -45.25f}};
        hall.block = "north";
        rooms[1] = hall;
        // Only the key is set, which shows how defaults are written and read.
        RoomBuid empty;
        empty.id = 2;
        rooms[2] = empty;
        return rooms;
    }

    static void ExpectSame(const CSVHelper::Table<RoomBuid>& a, const CSVHelper::Table<RoomBuid>& b) {
        // A fatal failure leaves only this helper, and the calling test goes on.
        ASSERT_EQ(a.size(), b.size());
        for (const auto& [key, room] : a) {
            const RoomBuid& other = b.at(key);
            EXPECT_EQ(room.id, other.id);
            EXPECT_EQ(room.templateNum, other.templateNum);
            EXPECT_EQ(room.complexName, other.complexName);
            EXPECT_EQ(room.roomID, other.roomID);
            EXPECT_EQ(room.monsterIDs, other.monsterIDs);
            EXPECT_EQ(room.prefabNames, other.prefabNames);
            EXPECT_EQ(room.prefabPos, other.prefabPos);
            EXPECT_EQ(room.prefabScales, other.prefabScales);
            EXPECT_EQ(room.prefabRotations, other.prefabRotations);
            EXPECT_EQ(room.block, other.block);
        }
    }
};

TEST_F(RoomBuidTest, ContentText) {
    // The record's columns have no descriptions, so the second line is blank but still present to
    // keep data on the third. In the last row the closing comma is the separator before the empty
    // block cell, and each empty vector array is a lone "|".
    EXPECT_EQ(
        CSVHelper::GetCSVContent(Rooms()),
        "id,templateNum,complexName,roomID,monsterIDs,prefabNames,prefabPos,prefabScales,prefabRotations,"
        "block,\n"
        "\n"
        "1,2,\xE5\xA4\xA7\xE5\x8E\x85,101,4|5,crate|barrel,|1.00&2.00&3.00|4.00&5.00&6.00,|1.00&1.00&1.00,"
        "|0.00&90.50&-45.25,north,\n"
        "2,0,,0,,,|,|,|,");
}

TEST_F(RoomBuidTest, RoundTripThroughAGb2312File) {
    const auto rooms = Rooms();
    ASSERT_TRUE(CSVHelper::WriteCSV(TempDir(), "RoomBuid", CSVHelper::GetCSVContent(rooms), "GB2312"));
    const auto back = CSVHelper::GetTableData<RoomBuid>(CSVHelper::ReadCSV(TempDir(), "RoomBuid"));
    ExpectSame(rooms, back);
    // The largest key is 2, which here equals the number of rooms.
    EXPECT_EQ(CSVHelper::GetDataCount(TempDir(), "RoomBuid"), 2);
    EXPECT_EQ(CountLog("CSVHelper"), 0);
}

}  // namespace
