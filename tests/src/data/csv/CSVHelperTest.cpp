/*
 * Exercises the CSV layer from single cells up to whole files. A small record lists its columns
 * once, and both the writer and the reader work from that list, so a table can be turned into text
 * and back. The first line of a table names the columns, the second describes them and data starts
 * on the third. Bad input is checked by its result and by the number of log lines, and the file
 * tests work in the temporary folder.
 */
#include "data/csv/CSVHelper.h"

#include <fstream>
#include <iterator>

#include "data/csv/CSVDataBase.h"
#include "data/csv/CSVProperty.h"
#include "support/EngineTest.h"

namespace tarvo {
namespace {

// A record with the scalar kinds the room record lacks, and column descriptions.
struct TuningRow : CSVDataBase {
    int id = 0;
    float speed = 0.0f;
    bool loop = false;
    std::vector<float> steps;
    glm::vec3 offset{0.0f};

    // The order of this list is the order of the columns in the written text, and each name must
    // match the header for the reader to fill the field.
    static std::span<const CSVProperty<TuningRow>> CSVProperties() {
        // The array is static because the returned span only points to it.
        static const CSVProperty<TuningRow> kProperties[] = {
            {"id", &TuningRow::id, CSVInfoAttribute{true, "key"}},
            {"speed", &TuningRow::speed, CSVInfoAttribute{true, "metres per second"}},
            {"loop", &TuningRow::loop, {}},
            {"steps", &TuningRow::steps, CSVInfoAttribute{false, "step times"}},
            {"offset", &TuningRow::offset, {}},
        };
        return kProperties;
    }
};

class CSVHelperTest : public km::test::EngineTest {
protected:
    void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
        // Binary mode keeps "\r\n" and GB2312 bytes exactly as given.
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(CSVHelperTest, CellReaders) {
    // An empty cell is a valid zero, while text that does not parse completely gives no value, so
    // a caller can tell the two apart.
    EXPECT_EQ(CSVHelper::GetInt(""), 0);
    EXPECT_EQ(CSVHelper::GetInt("-12"), -12);
    EXPECT_EQ(CSVHelper::GetInt("12x"), std::nullopt);
    EXPECT_EQ(CSVHelper::GetFloat(""), 0.0f);
    EXPECT_EQ(CSVHelper::GetFloat("2.5"), 2.5f);
    EXPECT_EQ(CSVHelper::GetFloat("fast"), std::nullopt);
    EXPECT_EQ(CSVHelper::GetBool("TRUE"), true);
    EXPECT_EQ(CSVHelper::GetBool("False"), false);
    EXPECT_EQ(CSVHelper::GetBool(""), false);
    EXPECT_EQ(CSVHelper::GetBool("yes"), std::nullopt);
    EXPECT_EQ(CSVHelper::GetIntArray("1|2|3"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(CSVHelper::GetIntArray(""), std::vector<int>{});
    EXPECT_EQ(CSVHelper::GetIntArray("1|b"), std::nullopt);
    EXPECT_EQ(CSVHelper::GetFloatArray("1.50|2"), (std::vector<float>{1.5f, 2.0f}));
    // Empty items between separators are dropped, so the result has two items and not three.
    EXPECT_EQ(CSVHelper::GetStringArray("crate||barrel"), (std::vector<std::string>{"crate", "barrel"}));
    EXPECT_EQ(CSVHelper::GetVecter3(""), glm::vec3(0.0f));
    // A letter "v" in front of the first number is accepted and skipped.
    EXPECT_EQ(CSVHelper::GetVecter3("v1&2.5&-3"), glm::vec3(1.0f, 2.5f, -3.0f));
    EXPECT_EQ(CSVHelper::GetVecter3("v1&2"), std::nullopt);
    // The leading separator is part of the array form and does not produce an empty first vector.
    EXPECT_EQ(CSVHelper::GetVecter3Array("|1&2&3|4&5&6"),
              (std::vector<glm::vec3>{{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}}));
    EXPECT_EQ(CSVHelper::GetVecter3Array("|"), std::vector<glm::vec3>{});
}

TEST_F(CSVHelperTest, CellWritersUseTwoDecimalsForFloatsInArraysAndVectors) {
    const int ints[] = {1, 2, 3};
    EXPECT_EQ(CSVHelper::SetArrayToInt(ints), "1|2|3");
    EXPECT_EQ(CSVHelper::SetArrayToInt({}), "");
    const float floats[] = {1.0f, 2.5f, 0.333f};
    // 0.333 becomes 0.33, so only values with at most two decimals survive a round trip exactly.
    EXPECT_EQ(CSVHelper::SetArrayToFloat(floats), "1.00|2.50|0.33");
    const std::string strings[] = {"crate", "", "barrel"};
    EXPECT_EQ(CSVHelper::SetArrayToString(strings), "crate|barrel");
    const glm::vec3 vectors[] = {{1, 2, 3}, {4, 5, 6}};
    EXPECT_EQ(CSVHelper::SetArrayToVecter3(vectors), "|1.00&2.00&3.00|4.00&5.00&6.00");
    // An empty vector array is a lone separator, unlike the empty text of the other arrays; its
    // reader takes this back as an empty array.
    EXPECT_EQ(CSVHelper::SetArrayToVecter3({}), "|");
    // A lone vector is written in the form its reader takes back.
    EXPECT_EQ(CSVHelper::SetVecter3({1.0f, -2.0f, 0.5f}), "|1.00&-2.00&0.50");
    EXPECT_EQ(CSVHelper::GetVecter3(CSVHelper::SetVecter3({1.0f, -2.0f, 0.5f})),
              glm::vec3(1.0f, -2.0f, 0.5f));
}

TEST_F(CSVHelperTest, ContentOfRecordsWithDescriptionsAndScalars) {
    CSVHelper::Table<TuningRow> table;
    // The first empty braces initialise the base class, which aggregate initialisation counts as
    // the first element.
    table[3] = TuningRow{{}, 3, 1.5f, true, {0.25f, 1.0f}, {1.0f, 2.0f, 3.0f}};
    table[1] = TuningRow{{}, 1, 0.1f, false, {}, {0.0f, 0.0f, 0.0f}};
    const std::string text = CSVHelper::GetCSVContent(table);
    // Rows come out by key although 3 was inserted first. Columns without a description add no
    // cell to the second line, so it has three cells under five columns. Single floats keep their
    // short form (0.1), while those in arrays and vectors get two decimals, and the last row ends
    // without a comma or line break.
    EXPECT_EQ(text,
              "id,speed,loop,steps,offset,\n"
              "key,metres per second,step times,\n"
              "1,0.1,False,,|0.00&0.00&0.00,\n"
              "3,1.5,True,0.25|1.00,|1.00&2.00&3.00");
    const auto back = CSVHelper::GetTableData<TuningRow>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at(3).speed, 1.5f);
    EXPECT_TRUE(back.at(3).loop);
    EXPECT_EQ(back.at(3).steps, (std::vector<float>{0.25f, 1.0f}));
    EXPECT_EQ(back.at(3).offset, glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(back.at(1).speed, 0.1f);
    EXPECT_EQ(CountLog("CSVHelper"), 0);
}

TEST_F(CSVHelperTest, HeaderOnlyTableIsEmptyWithoutLog) {
    // Two heading lines without data are a valid empty table; a single line is too short and logs
    // an error.
    EXPECT_TRUE(CSVHelper::GetTableData<TuningRow>("id,speed\nkey,metres").empty());
    EXPECT_EQ(CountLog("CSVHelper"), 0);
    EXPECT_TRUE(CSVHelper::GetTableData<TuningRow>("id,speed").empty());
    EXPECT_EQ(CountLog("CSVHelper GetTableData the table is empty:2", km::LogLevel::Error), 1);
}

TEST_F(CSVHelperTest, BadLinesAreLoggedAndSkipped) {
    const auto table = CSVHelper::GetTableData<TuningRow>(
        "id,speed,loop,steps,offset\r\n"
        "key,speed,loop,steps,offset\r\n"
        "7,1.5,true,1|2,v1&2&3\r\n"
        "\r\n"
        "x7,1.5,true,,\r\n"     // line 4: no key
        "8,fast,true,,\r\n"     // line 5: speed does not parse
        "7,9,false,,\r\n"       // line 6: key already present
        "9,2,maybe,,\r\n"       // line 7: bool does not parse
        "10,1|z,true,,\r\n"     // line 8: float does not parse
        "11,2,false,3|q,\r\n"   // line 9: array element does not parse
        "12,2,false,,v1&2\r\n"  // line 10: vector too short
        "13,4,false,,\r\n");
    ASSERT_EQ(table.size(), 2u);
    // The later row with key 7 is rejected, so the value of the first one, 1.5, stays.
    EXPECT_EQ(table.at(7).speed, 1.5f);
    EXPECT_EQ(table.at(13).speed, 4.0f);
    for (int line = 4; line <= 10; ++line) {
        EXPECT_EQ(
            CountLog("CSVHelper GetTableData exception in line:" + std::to_string(line), km::LogLevel::Error),
            1)
            << line;
    }
    EXPECT_EQ(CountLog("CSVHelper"), 7);
}

TEST_F(CSVHelperTest, ShortLinesReadMissingCellsAsEmpty) {
    // The blank second line takes the place of the descriptions, so the row "1,2" is already data.
    const auto table = CSVHelper::GetTableData<TuningRow>(
        "id,speed,loop,steps,offset\n\n"
        "1,2\n"
        "2,3,true,4,v5&6&7\n");
    ASSERT_EQ(table.size(), 2u);
    EXPECT_FALSE(table.at(1).loop);
    EXPECT_EQ(table.at(1).offset, glm::vec3(0.0f));
    EXPECT_TRUE(table.at(2).loop);
    EXPECT_EQ(table.at(2).steps, std::vector<float>{4.0f});
    EXPECT_EQ(table.at(2).offset, glm::vec3(5.0f, 6.0f, 7.0f));
}

TEST_F(CSVHelperTest, ReadDataToDictCollectsColumnsOfDataLines) {
    const std::vector<std::string> lines = {"id,name", "key,label", "1,a", "", "2,b"};
    // The start index skips the header and the description line; the blank line adds nothing to
    // the columns.
    const auto columns = CSVHelper::ReadDataToDict(lines, CSVHelper::GetDataIndex());
    EXPECT_EQ(columns.at("id"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(columns.at("name"), (std::vector<std::string>{"a", "b"}));
    // Start index 2 lies beyond a list of one line, so the result is empty and an error is logged.
    EXPECT_TRUE(CSVHelper::ReadDataToDict({"id,name"}, 2).empty());
    EXPECT_EQ(CountLog("CSVHelper ReadToDict csv lines count is error:1", km::LogLevel::Error), 1);
}

TEST_F(CSVHelperTest, DataCountIsTheLargestKey) {
    WriteBytes(TempDir() / "rooms.csv", "id,name\n3,a\n12,b\n\n5,c\n");
    // The result is the largest key, 12, and not the number of rows or the last key, 5.
    EXPECT_EQ(CSVHelper::GetDataCount(TempDir(), "rooms"), 12);
    WriteBytes(TempDir() / "none.csv", "id,name\ndesc,label\n-4,a\n");
    // A table with only negative keys gives 0, the same as an empty table name.
    EXPECT_EQ(CSVHelper::GetDataCount(TempDir(), "none"), 0);
    EXPECT_EQ(CSVHelper::GetDataCount(TempDir(), ""), 0);
}

TEST_F(CSVHelperTest, ReadStringDropsOnlyATrailingLineBreak) {
    struct Case {
        const char* bytes;
        // Exactly one break is removed: "\r\n" counts as one, while "a\n\n" keeps its first.
        const char* text;
    } cases[] = {{"a,b\n", "a,b"}, {"a,b", "a,b"}, {"a,b\r\n", "a,b"}, {"a\n\n", "a\n"}, {"", ""}};
    for (const Case& c : cases) {
        WriteBytes(TempDir() / "t.csv", c.bytes);
        EXPECT_EQ(CSVHelper::ReadString(TempDir() / "t.csv"), c.text) << c.bytes;
    }
    EXPECT_EQ(CountLog("CSVHelper"), 0);
}

TEST_F(CSVHelperTest, ReadStringDecodesGb2312AndFailsCleanly) {
    WriteBytes(TempDir() / "zh.csv", "\xB7\xBF\xBC\xE4\n");  // "room" in GB2312
    // Two characters of two bytes each in GB2312 become three bytes each in UTF-8.
    EXPECT_EQ(CSVHelper::ReadString(TempDir() / "zh.csv"), "\xE6\x88\xBF\xE9\x97\xB4");
    WriteBytes(TempDir() / "bad.csv", "\xFF\xFF");
    EXPECT_EQ(CSVHelper::ReadString(TempDir() / "bad.csv"), "");
    EXPECT_EQ(CSVHelper::ReadString(TempDir() / "missing.csv"), "");
    // One message comes from the undecodable file and one from the missing file; both return an
    // empty text.
    EXPECT_EQ(CountLog("CSVHelper ReadString", km::LogLevel::Error), 2);
}

TEST_F(CSVHelperTest, WriteFailuresKeepTheOldFile) {
    const auto path = TempDir() / "rooms.csv";
    ASSERT_TRUE(CSVHelper::WriteCSV(TempDir(), "rooms", "id,name", "UTF-8"));
    // The writer adds the final line break that the reader drops again.
    EXPECT_EQ(ReadBytes(path), "id,name\n");
    EXPECT_FALSE(CSVHelper::WriteCSV(TempDir(), "rooms", "x", "NO-SUCH-ENCODING"));
    EXPECT_FALSE(CSVHelper::WriteCSV(TempDir(), "rooms", "\xF0\x9F\x98\x80", "GB2312"));  // not in GB2312
    // Neither failed write may touch the earlier content, so the encoding must succeed before the
    // file is replaced.
    EXPECT_EQ(ReadBytes(path), "id,name\n");
    EXPECT_EQ(CountLog("CSVHelper WriteString", km::LogLevel::Error), 2);
    EXPECT_FALSE(std::filesystem::exists(TempDir() / "rooms.csv.tmp"));
}

TEST_F(CSVHelperTest, TableNamesStayInsideTheFolder) {
    EXPECT_EQ(CSVHelper::ReadCSV(TempDir(), ""), "");
    EXPECT_FALSE(CSVHelper::WriteCSV(TempDir(), "", "x", "UTF-8"));
    // An empty name is refused quietly, whereas the names below that would leave the folder are
    // logged.
    EXPECT_EQ(CountLog("CSVHelper"), 0);
    EXPECT_EQ(CSVHelper::ReadCSV(TempDir() / "a", "../rooms"), "");
    EXPECT_FALSE(CSVHelper::WriteCSV(TempDir(), "/tmp/rooms", "x", "UTF-8"));
    EXPECT_EQ(CountLog("bad table name", km::LogLevel::Error), 2);
}

TEST_F(CSVHelperTest, FoldersFromTheDataFolder) {
    // The paths are compared as written, with their ".." parts kept. Reading goes up one level
    // (/p/Data/CSVs) and writing goes up two (/Data/CSVs).
    EXPECT_EQ(CSVHelper::ReadFolder("/p/Assets"), std::filesystem::path("/p/Assets/../Data/CSVs"));
    EXPECT_EQ(CSVHelper::WriteFolder("/p/Assets"), std::filesystem::path("/p/Assets/../../Data/CSVs"));
}

TEST_F(CSVHelperTest, TypeNames) {
    // A name without a short word comes back unchanged, as System.Int64 does.
    const std::pair<const char*, const char*> cases[] = {
        {"System.Int32", "int"},    {"Int32[]", "int[]"},
        {"System.Single", "float"}, {"Single[]", "float[]"},
        {"Boolean", "bool"},        {"System.String[]", "string[]"},
        {"Vector3", "Vector3"},     {"System.Int64", "System.Int64"},
    };
    for (const auto& [name, word] : cases)
        EXPECT_EQ(CSVHelper::GetTypeName(name), word) << name;
}

}  // namespace
}  // namespace tarvo
