/*
 * Checks that a JSON object is accepted with its unknown key dropped, and that other text gives a
 * fresh record and one error line.
 */
#include "data/player/PlayerData.h"

#include "support/EngineTest.h"

namespace {

class PlayerDataTest : public km::test::EngineTest {};

TEST_F(PlayerDataTest, JsonObjectReadsAndWritesBack) {
    EXPECT_EQ(PlayerData::ParseFrom("{\"unused\": 3}").ToString(), "{}");
    EXPECT_EQ(CountLog("PlayerData"), 0);
}

TEST_F(PlayerDataTest, BadJsonGivesFreshRecordAndOneLine) {
    for (const char* text : {"not json", "[1, 2]", ""}) {
        // Clearing the log makes the count of one hold for each text separately.
        ClearLog();
        EXPECT_EQ(PlayerData::ParseFrom(text).ToString(), "{}");
        EXPECT_EQ(CountLog("PlayerData ParseFrom failed", km::LogLevel::Error), 1) << text;
    }
}

}  // namespace
