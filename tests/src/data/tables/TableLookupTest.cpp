// Lookups, table lists and the checked element read of list fields.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "support/EngineTest.h"

namespace {

using corvane::TableData;

// Records what the table set's logger writes.
struct RecordingTarget : tabfile::LogTarget {
    std::vector<std::string> lines;
    // Keeps the line with its prefix, so tests compare whole lines such as "tabfile [Error]
    // GetLevelByID failed, ID: 0".
    void WriteLog(tabfile::LogLevel level, std::string_view msg) override {
        lines.push_back(std::string(LevelToString(level)) + std::string(msg));
    }
};

class TableLookupTest : public km::test::EngineTest {
protected:
    // The base SetUp has to be called by hand, since this override replaces it. The rows then go
    // through a real file and the reader, as in a normal load.
    void SetUp() override {
        EngineTest::SetUp();
        tabfile::DataWriter w;
        // Not in rising order on purpose of the checks: file order and key order differ, so a list
        // sorted by key would be noticed.
        for (int id : {83, 81, 61}) {
            corvane::WeaponDefine weapon;
            weapon.id = id;
            weapon.properties = {40, 35, 30, 45};
            weapon.weaponPos = {0.12f, -0.18f};
            TableData::SerializeRow(weapon, w);
        }
        for (int id : {1, 2}) {
            corvane::LevelDefine level;
            level.ID = id;
            TableData::SerializeRow(level, w);
        }
        TableFileResult result =
            DataManager::Stream2Config(tabfile::MakeTableFile(w.Body(), TableData::GetBuildID()));
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may use tables_
        // without checking it.
        ASSERT_NE(result.tables, nullptr) << result.error;
        tables_ = std::move(result.tables);
    }
    std::unique_ptr<TableData> tables_;
};

TEST_F(TableLookupTest, MissesReturnNoRowAndReachOnlyTheTableLogger) {
    EXPECT_EQ(tables_->GetLevelByID(0), nullptr);
    EXPECT_EQ(tables_->GetSoundByID(3), nullptr);  // a table with no rows at all
    EXPECT_TRUE(LogLines().empty());

    auto target = std::make_shared<RecordingTarget>();
    tables_->TableLogger.AddTarget(target);
    EXPECT_EQ(tables_->GetLevelByID(0), nullptr);
    EXPECT_EQ(tables_->GetWeaponByid(5), nullptr);
    EXPECT_EQ(tables_->GetCountryDataByid(9), nullptr);
    // Exactly three lines: the two misses before the target was added are not replayed. Each
    // message spells the key as its table does, ID or id.
    EXPECT_EQ(target->lines, (std::vector<std::string>{"tabfile [Error] GetLevelByID failed, ID: 0",
                                                       "tabfile [Error] GetWeaponByid failed, id: 5",
                                                       "tabfile [Error] GetCountryDataByid failed, id: 9"}));
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(TableLookupTest, FallbackRowAndSharedRows) {
    corvane::LevelDefine fallback;
    // A miss hands back the caller's own pointer, not a copy, so the fallback must outlive the use
    // of the result.
    EXPECT_EQ(tables_->GetLevelByID(7, &fallback), &fallback);
    EXPECT_NE(tables_->GetLevelByID(1, &fallback), &fallback);
    EXPECT_EQ(tables_->GetLevelByID(1), tables_->GetLevelByID(1));
    // The lookup points into the table's list itself, which is why the change below is seen by
    // later lookups.
    EXPECT_EQ(tables_->GetLevelByID(1), &tables_->Level[0]);
    // A row changed in place is what every later lookup sees.
    tables_->GetWeaponByid(81)->clipCapcity = 12;
    EXPECT_EQ(tables_->GetWeaponByid(81)->clipCapcity, 12);
}

TEST_F(TableLookupTest, ListsKeepFileOrderAndClearEmptiesAll) {
    ASSERT_EQ(tables_->Weapon.size(), 3u);
    EXPECT_EQ(tables_->Weapon[0].id, 83);
    EXPECT_EQ(tables_->Weapon[1].id, 81);
    EXPECT_EQ(tables_->Weapon[2].id, 61);
    tables_->Clear();
    EXPECT_TRUE(tables_->Weapon.empty());
    // The key index has to be emptied along with the lists, or this would find a row that is gone.
    EXPECT_EQ(tables_->GetWeaponByid(81), nullptr);
}

TEST_F(TableLookupTest, CheckedElementReadLogsOnceForEachRow) {
    auto* r81 = tables_->GetWeaponByid(81);
    auto* r61 = tables_->GetWeaponByid(61);
    EXPECT_EQ(r81->propertiesAt(3), 45);
    EXPECT_FLOAT_EQ(r81->weaponPosAt(1), -0.18f);
    EXPECT_TRUE(LogLines().empty());

    // A read outside the list gives the zero value of the element type: 0.0f, 0 or an empty
    // string.
    EXPECT_FLOAT_EQ(r81->weaponPosAt(2), 0.0f);
    EXPECT_EQ(r81->propertiesAt(4), 0);
    EXPECT_EQ(r81->propertiesAt(-1), 0);
    // Three bad reads of row 81, on two fields, leave one line: the first read logs and the row
    // then stays quiet.
    EXPECT_EQ(CountLog("Table Weapon row 81: weaponPos has no element 2"), 1);
    EXPECT_EQ(LogLines().size(), 1u);

    // SetUp gives no weaponRotate, so even element 0 is absent. Row 61 still logs, as the limit is
    // kept for each row.
    EXPECT_FLOAT_EQ(r61->weaponRotateAt(0), 0.0f);
    EXPECT_EQ(CountLog("Table Weapon row 61: weaponRotate has no element 0"), 1);
    EXPECT_EQ(LogLines().size(), 2u);

    // A row that belongs to no table set logs as well, naming its table and key.
    corvane::LevelDefine level;
    level.ID = 9;
    EXPECT_EQ(level.attendAnimsAt(0), "");
    EXPECT_EQ(CountLog("Table Level row 9: attendAnims has no element 0"), 1);
}

TEST(TableLoggerTest, PrefixesAndNumberedPlaceholders) {
    using tabfile::LogLevel;
    EXPECT_STREQ(tabfile::LogTarget::LevelToString(LogLevel::Debug), "tabfile [Debug] ");
    EXPECT_STREQ(tabfile::LogTarget::LevelToString(LogLevel::Warnning), "tabfile [Warn] ");
    EXPECT_STREQ(tabfile::LogTarget::LevelToString(static_cast<LogLevel>(7)), "tabfile [Unknown] ");
    // {1} and {0} are filled by number, whatever their order. {2} has no argument and {x} is not a
    // number, so both stay as written.
    EXPECT_EQ(tabfile::FormatNumbered("{1} of {0}, {2}{x}", {"a", "b"}), "b of a, {2}{x}");

    tabfile::Logger logger;
    auto first = std::make_shared<RecordingTarget>();
    auto second = std::make_shared<RecordingTarget>();
    logger.AddTarget(first);
    // Placed between the two recorders, to show that the line still reaches the target after it.
    logger.AddTarget(std::make_shared<tabfile::DebuggerTarget>());
    logger.AddTarget(second);
    logger.InfoLine("level {0}, weapon {1}", 3, 81);
    EXPECT_EQ(first->lines, (std::vector<std::string>{"tabfile [Info] level 3, weapon 81"}));
    EXPECT_EQ(second->lines, first->lines);
    logger.ClearTargets();
    logger.ErrorLine("gone");
    // The test's own shared_ptr keeps the recorder alive after ClearTargets, so its count can
    // still be read: "gone" never arrived.
    EXPECT_EQ(first->lines.size(), 1u);
}

}  // namespace
