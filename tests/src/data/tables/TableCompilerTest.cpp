// The table compiler: sources to file and back through the reader, and its source errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "data/tables/DataManager.h"
#include "data/tables/TableCompiler.h"
#include "support/EngineTest.h"

namespace {

using corvane::TableCompiler;
using corvane::TableData;

// Builds the file in memory and reads it straight back, so the tests see what the reader makes of
// it, not what the compiler holds. A failed load is only an EXPECT here and gives back null:
// callers must ASSERT on the result before they use it.
std::unique_ptr<TableData> Load(const TableCompiler& compiler) {
    TableFileResult result = DataManager::Stream2Config(compiler.Build());
    EXPECT_NE(result.tables, nullptr) << result.error;
    return std::move(result.tables);
}

class TableCompilerTest : public km::test::EngineTest {};

TEST_F(TableCompilerTest, EveryContentTableRoundTrips) {
    TableCompiler compiler;
    int files = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(KM_SOURCE_DIR) / "content/tables")) {
        if (entry.path().extension() != ".csv") continue;
        ASSERT_TRUE(compiler.AddFile(entry.path())) << compiler.Error();
        ++files;
    }
    // Counts the .csv files only. A table without a source, or a source too many, shows up here.
    EXPECT_EQ(files, TableData::kTableCount);
    auto loaded = Load(compiler);
    ASSERT_NE(loaded, nullptr);
    int index = 0;
    // The lambda is instantiated once for each row type. `index` counts the visits, so the check
    // inside also proves that tables are visited in kTableIndex order, starting at 0.
    compiler.Rows().ForEachTable([&](const auto& sourceRows) {
        SCOPED_TRACE(std::string(TableData::TableName(index)));
        using Row = typename std::decay_t<decltype(sourceRows)>::value_type;
        // The increment must stay after the trace above, which names the table by the same index.
        EXPECT_EQ(Row::kTableIndex, index++);
        EXPECT_FALSE(sourceRows.empty());
        // The visitor is compiled for the row type of every table, though the name picks one.
        // Without the `if constexpr`, comparing lists of two different row types would not
        // compile.
        loaded->VisitTable(Row::kTableName, [&](const auto& rows) {
            if constexpr (std::is_same_v<std::decay_t<decltype(rows)>, std::decay_t<decltype(sourceRows)>>) {
                EXPECT_EQ(rows, sourceRows);
            }
        });
    });
    // Rows later parts of the game rely on: every numbered level with its field and its targets,
    // the numbered game type, no gap.
    std::set<int> groups;
    // Collected first because several rows may share a GroupID, and the loop below asks only
    // whether a group exists.
    for (const auto& row : loaded->TargetGroup)
        groups.insert(row.GroupID);
    // Follows the references a level needs: level to challenge row, to field, to field shape and
    // round factor group. The pointers that are dereferenced get an ASSERT, which ends the test.
    // That also covers the unchecked reads of levels 27 and 28 after the loop.
    for (int level = 1; level <= 510; ++level) {
        const auto* row = loaded->GetLevelByID(level);
        ASSERT_NE(row, nullptr) << level;
        EXPECT_EQ(row->gameType, 0) << level;
        ASSERT_NE(loaded->GetChallengeDataByID(level), nullptr) << level;
        const auto* field = loaded->GetFieldDataByID(loaded->GetChallengeDataByID(level)->FieldID);
        ASSERT_NE(field, nullptr) << level;
        EXPECT_NE(loaded->GetFieldShapeDataByID(field->FieldShapeID), nullptr) << level;
        EXPECT_TRUE(groups.count(field->RoundFactorGroupID)) << level;
    }
    // The help gates: 27 a rifle level, 28 a shotgun level with two rounds.
    EXPECT_EQ(loaded->GetLevelByID(27)->fittedWeapon, 0);
    EXPECT_EQ(loaded->GetLevelByID(28)->fittedWeapon, 2);
    // roundTargetIds is a text field that keeps its separators, so two rounds mean exactly one
    // '|'.
    EXPECT_EQ(std::count(loaded->GetLevelByID(28)->roundTargetIds.begin(),
                         loaded->GetLevelByID(28)->roundTargetIds.end(), '|'),
              1);
    // The mates: row 0 and one mate of each skill kind 0 to 4; 2 to 6 pieces each, every piece in
    // one mate, 5 to 20 fragments to fill, a reward count and its texts.
    ASSERT_NE(loaded->GetGameMateByID(0), nullptr);
    // A set: the comparison after the loop fails both when a kind from 0 to 4 is absent and when
    // another one turns up.
    std::set<int> kinds;
    std::map<int, int> owners;
    for (const auto& mate : loaded->GameMate) {
        SCOPED_TRACE(mate.ID);
        kinds.insert(mate.mateSkillType);
        EXPECT_GE(mate.equipments.size(), 2u);
        EXPECT_LE(mate.equipments.size(), 6u);
        for (int piece : mate.equipments) {
            // Counts each mention, so a piece comes to 2 whether two mates list it or one mate
            // lists it twice.
            ++owners[piece];
            const auto* row = loaded->GetMateEquipmentByID(piece);
            ASSERT_NE(row, nullptr) << piece;
            EXPECT_GE(row->maxFragmentCount, 5) << piece;
            EXPECT_LE(row->maxFragmentCount, 20) << piece;
            EXPECT_GT(row->rewardFragmentCount, 0) << piece;
            for (const std::string* text :
                 {&row->iconName, &row->equipMatName, &row->name, &row->originDescription})
                EXPECT_FALSE(text->empty()) << piece;
        }
    }
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
    for (const auto& [piece, count] : owners)
        EXPECT_EQ(count, 1) << piece;
    // Each piece counted above was found in MateEquipment, and a load with duplicate keys fails.
    // Equal sizes therefore leave no row of that table without an owner.
    EXPECT_EQ(owners.size(), loaded->MateEquipment.size()) << "no piece without a mate";
    for (int id : {81, 61, 31, 1, 23}) {
        const auto* weapon = loaded->GetWeaponByid(id);
        ASSERT_NE(weapon, nullptr) << id;
        EXPECT_NE(loaded->GetArmByID(weapon->armID), nullptr) << id;
        EXPECT_NE(loaded->GetArrowByID(weapon->baseArrowID), nullptr) << id;
        EXPECT_EQ(weapon->properties.size(), 4u) << id;
    }
    EXPECT_EQ(loaded->GetWeaponByid(81)->weaponType, 0);
    EXPECT_EQ(loaded->GetWeaponByid(61)->weaponType, 2);
    for (int id : {1, 2, 3, 4, 67, 163, 171})
        EXPECT_NE(loaded->GetSoundByID(id), nullptr) << id;
    const auto* config = loaded->GetGameConfigByid(1);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->CrosshairPosition.size(), 3u);
    EXPECT_EQ(config->HumanRotRatio.size(), 2u);
    EXPECT_NE(loaded->GetTalentNumByID(1), nullptr);
}

TEST_F(TableCompilerTest, QuotingListsAndVerbatimStrings) {
    // The first line names the columns and the second is a description that yields no row. The
    // data mixes CRLF and LF line ends, has a blank line between the rows, and holds a quoted cell
    // with doubled quotes, a comma and a line break.
    const std::string csv =
        "ID,coinsStar1,roundTargetIds,rewardedItems,posY,attendAnims,initAngleRot,openRigiBody\r\n"
        "level,copper,rounds,rewards,y,anims,angles,bodies\r\n"
        "1,100,11|12&13,\"a, \"\"b\"\"\nc\",1.5,Attend_01|Attend_02,-2.5|3,\r\n"
        "\r\n"
        "2, 7 ,,,,,,\"x|y,z\"\n";
    TableCompiler compiler;
    ASSERT_TRUE(compiler.AddText("Level", csv, "Level.csv")) << compiler.Error();
    auto tables = Load(compiler);
    ASSERT_NE(tables, nullptr);
    // Two rows: neither the description line nor the blank line counts as one.
    ASSERT_EQ(tables->Level.size(), 2u);
    const auto& one = tables->Level[0];
    EXPECT_EQ(one.roundTargetIds, "11|12&13");  // a text field keeps its '|' and '&'
    EXPECT_EQ(one.rewardedItems, "a, \"b\"\nc");
    EXPECT_FLOAT_EQ(one.posY, 1.5f);
    EXPECT_EQ(one.attendAnims, (std::vector<std::string>{"Attend_01", "Attend_02"}));
    EXPECT_EQ(one.initAngleRot, (std::vector<float>{-2.5f, 3.0f}));
    // An empty cell gives a list with no elements, not a list of one empty string.
    EXPECT_TRUE(one.openRigiBody.empty());
    const auto& two = tables->Level[1];
    // The cell is " 7 ": blanks around a number are ignored.
    EXPECT_EQ(two.coinsStar1, 7);
    // Quotes protect the comma but not the '|': the cell x|y,z is still split into two elements.
    EXPECT_EQ(two.openRigiBody, (std::vector<std::string>{"x", "y,z"}));
}

TEST_F(TableCompilerTest, SourceErrorsNameFileLineAndColumn) {
    struct Case {
        const char* table;
        const char* csv;
        const char* error;
    };
    const Case cases[] = {
        {"Sound", "ID,name,volume\nd,d,d\n1,A,1\n", "Sound.csv:1:3: 'volume' is not a field of Sound"},
        {"Sound", "name,ID\nd,d\n", "Sound.csv:1:1: the first column must be the key 'ID'"},
        {"Sound", "ID,name,name\nd,d,d\n", "Sound.csv:1:3: column 'name' appears twice"},
        {"Sound", "ID,name,vol\nd,d,d\n1,A,1\n2,B,loud\n", "Sound.csv:4:3: 'loud' is not an integer"},
        {"Sound", "ID,name,vol\nd,d,d\n1,A,1\n\n1,B,2\n", "Sound.csv:5:1: duplicate key 1"},
        {"Sound", "ID,name,vol\nd,d,d\n1,\"A\nB\",1,9\n", "Sound.csv:4:4: more cells than columns"},
        {"Sound", "ID,name,vol\nd,d,d\n1,\"A,1\n", "Sound.csv:3:2: unterminated quoted cell"},
        {"Sound", "ID,name,vol\nd,d,d\n,A,1\n", "Sound.csv:3:1: the key is empty"},
        {"GameConfig", "id,CrosshairPosition\nd,d\n1,0|x|1\n",
         "GameConfig.csv:3:2: list element 'x' is not a number"},
        {"Weapon", "id,price\nd,d\n81,12.5\n", "Weapon.csv:3:2: '12.5' is not an integer"},
        {"Weapon", "id,price\nd,d\n81,99999999999\n", "Weapon.csv:3:2: '99999999999' is not an integer"},
        {"Sound", "ID,name\nd,d\n1,\xFF\n", "Sound.csv:1:1: the file is not valid UTF-8"},
        {"Sounds", "ID\nd\n", "Sounds.csv:0:0: 'Sounds' is not a table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        // A new compiler for each case, so that no rows or error carry over from the one before.
        TableCompiler compiler;
        EXPECT_FALSE(compiler.AddText(c.table, c.csv, std::string(c.table) + ".csv"));
        EXPECT_EQ(compiler.Error(), c.error);
    }
}

TEST_F(TableCompilerTest, ToolsCompileAndDump) {
    const auto dir = TempDir();
    {
        // The stream is a temporary, closed at the end of the statement, so the text is on disk
        // before the tool starts.
        std::ofstream(dir / "Sound.csv")
            << "ID,name,vol\nsound,clip,volume\n67,SE_TITLE,1\n3,\"BGM, \"\"lobby\"\"\",1\n";
        std::ofstream(dir / "Level.csv") << "ID,posY\nlevel,y\n1,1.6\n";
    }
    const std::string bin = std::string(KM_BINARY_DIR) + "/bin/";
    const auto out = dir / "TableData.bin";
    // Output path first, then the source directory. Two sources are enough: the tool does not ask
    // for every table.
    ASSERT_EQ(std::system((bin + "tablec " + out.string() + " " + dir.string() + " 2>/dev/null").c_str()), 0);
    const auto dump = dir / "dump.txt";
    ASSERT_EQ(std::system((bin + "tabledump " + out.string() + " Sound > " + dump.string()).c_str()), 0);
    std::ifstream in(dump);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // One JSON object a line, in source order: 67 stays before 3. The quotes that were doubled in
    // the source come out escaped.
    EXPECT_EQ(text,
              "{\"ID\":67,\"name\":\"SE_TITLE\",\"vol\":1}\n{\"ID\":3,\"name\":\"BGM, "
              "\\\"lobby\\\"\",\"vol\":1}\n");

    // A source error leaves the output as it was and exits 1.
    std::ofstream(dir / "Level.csv") << "ID,posY\nlevel,y\n1,high\n";
    // posY takes a number, so "high" is refused. The output path still holds the file from the
    // first run.
    EXPECT_NE(std::system((bin + "tablec " + out.string() + " " + dir.string() + " 2>/dev/null").c_str()), 0);
    // Passes only if the earlier file is still there and readable.
    EXPECT_EQ(std::system((bin + "tabledump " + out.string() + " Level 1 > /dev/null").c_str()), 0);
    // A damaged file: the header check fails, tabledump exits 1.
    {
        // Opening with both in and out keeps the contents; out alone would empty the file. The
        // scope closes the stream, so the changed byte is written before tabledump reads it.
        std::fstream f(out, std::ios::in | std::ios::out | std::ios::binary);
        // The body comes last in the file, so its final byte is replaced and the header stays
        // whole. The digest then no longer matches, provided that byte was not 0x55 already.
        f.seekp(-1, std::ios::end);
        f.put('\x55');
    }
    const auto err = dir / "err.txt";
    const int rc = std::system((bin + "tabledump " + out.string() + " Level 2> " + err.string()).c_str());
    // std::system returns a wait status, not the exit code, so the code has to be taken out with
    // WEXITSTATUS.
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    std::ifstream errIn(err);
    std::string line;
    std::getline(errIn, line);
    EXPECT_EQ(line, "combine file crack! failing field: digest (InvalidData)");
}

}  // namespace
