// The table file reader, byte by byte: header check, rows, lists, tags and the body loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "data/tables/TableDigest.h"
#include "src/data/tables/TableBodyBytes.h"
#include "support/EngineTest.h"

namespace {

using corvane::TableData;
using tabfile::DataWriter;
using tabfile::FieldType;
using tabfile::FileState;
using tabfile::MakeTag;

using km::test::Append;
using km::test::kLevel;
using km::test::kSound;
using km::test::kWeapon;

std::vector<uint8_t> WithHeader(const std::vector<uint8_t>& body) {
    return tabfile::MakeTableFile(body, TableData::GetBuildID());
}

void Level(DataWriter& w, int32_t id) {
    w.BeginRow(kLevel);
    w.WriteField(0, id);
    w.EndRow();
}

void Weapon(DataWriter& w, int32_t id, const char* name) {
    w.BeginRow(kWeapon);
    w.WriteField(0, id);
    w.WriteField(2, std::string_view(name));
    w.EndRow();
}

class TableReaderTest : public km::test::EngineTest {};

TEST_F(TableReaderTest, HeaderFieldsAreCheckedInOrder) {
    DataWriter body;
    Level(body, 1);
    const std::string digest = tabfile::Md5Hex(body.Body());
    std::string upper = digest;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::vector<uint8_t> changedBody = WithHeader(body.Body());
    changedBody.back() ^= 0x01;  // the last body byte no longer matches the digest
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        FileState state;
    };
    const Case cases[] = {
        {"magic", tabfile::MakeTableFile(body.Body(), TableData::GetBuildID(), {}, "TX"),
         FileState::InvalidTag},
        {"magic length", tabfile::MakeTableFile(body.Body(), TableData::GetBuildID(), {}, "TTT"),
         FileState::InvalidTag},
        {"version", tabfile::MakeTableFile(body.Body(), TableData::GetBuildID(), {}, "TT", 3),
         FileState::InvalidVersion},
        {"build identifier", tabfile::MakeTableFile(body.Body(), "d41d8cd98f00b204e9800998ecf8427f"),
         FileState::InvalidType},
        {"upper-case digest", tabfile::MakeTableFile(body.Body(), TableData::GetBuildID(), upper),
         FileState::InvalidData},
        {"body byte changed", changedBody, FileState::InvalidData},
        {"magic before version", tabfile::MakeTableFile(body.Body(), "x", {}, "XX", 9),
         FileState::InvalidTag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableFileResult result = DataManager::Stream2Config(c.file);
        EXPECT_EQ(result.tables, nullptr);
        EXPECT_EQ(result.state, c.state);
        EXPECT_EQ(result.error, "combine file crack!");
    }
    EXPECT_NE(DataManager::Stream2Config(WithHeader(body.Body())).tables, nullptr);
}

TEST_F(TableReaderTest, FileEndingInsideTheHeaderIsAReadError) {
    const std::vector<uint8_t> file = WithHeader({});  // header only: a valid file of 28 empty tables
    TableFileResult whole = DataManager::Stream2Config(file);
    ASSERT_NE(whole.tables, nullptr);
    whole.tables->ForEachTable([](const auto& rows) { EXPECT_TRUE(rows.empty()); });
    for (size_t length = 0; length < file.size(); ++length) {
        SCOPED_TRACE(length);
        TableFileResult result = DataManager::Stream2Config(std::span(file).first(length));
        EXPECT_EQ(result.tables, nullptr);
        EXPECT_EQ(result.error, "Out of struct bound");
        EXPECT_EQ(result.state, FileState::OK);
    }
}

TEST_F(TableReaderTest, BadCountsAndLengthsFailTheLoad) {
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        const char* error;
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b;  // a row length below zero
        Append(b, tabfile::RowTag(kLevel));
        Append(b, -4);
        Append(b, MakeTag(FieldType::Int32, 0));
        Append(b, 7);
        cases.push_back({"negative row length", b, "negative row length"});
    }
    {
        std::vector<uint8_t> b;  // a row longer than what is left of the file
        Append(b, tabfile::RowTag(kLevel));
        Append(b, 1000);
        Append(b, MakeTag(FieldType::Int32, 0));
        Append(b, 7);
        cases.push_back({"row past the end", b, "Out of struct bound"});
    }
    {
        std::vector<uint8_t> b;  // a string count below zero
        Append(b, tabfile::RowTag(kSound));
        Append(b, 8);
        Append(b, MakeTag(FieldType::String, 1));
        Append(b, -1);
        cases.push_back({"negative string count", b, "negative byte count"});
    }
    {
        std::vector<uint8_t> b;  // a huge string count: refused before anything is allocated
        Append(b, tabfile::RowTag(kSound));
        Append(b, 12);
        Append(b, MakeTag(FieldType::String, 1));
        Append(b, 0x7FFFFFFF);
        Append(b, 0);
        cases.push_back({"string past the end", b, "Out of struct bound"});
    }
    {
        DataWriter w;  // a string that crosses the end of its row but not of the file
        w.BeginRow(kSound);
        w.WriteField(1, std::string_view("SE_TITLE"));
        w.EndRow();
        Level(w, 1);
        std::vector<uint8_t> b = w.Body();
        const int32_t shortLength = 8;  // tag + count only
        std::memcpy(b.data() + 4, &shortLength, 4);
        cases.push_back({"string past its row", b, "Out of struct bound"});
    }
    {
        DataWriter w;  // a run of list elements whose last value crosses the end of its row
        w.BeginRow(kWeapon);
        w.WriteField(0, 81);
        w.WriteListField(23, std::vector<int32_t>{5, 3, 9});
        w.EndRow();
        Level(w, 1);
        std::vector<uint8_t> b = w.Body();
        const int32_t shortLength = 8 + 3 * 8 - 2;  // the key, two elements and half of the third
        std::memcpy(b.data() + 4, &shortLength, 4);
        cases.push_back({"list element past its row", b, "Out of struct bound"});
    }
    {
        DataWriter w;  // a run of text elements, the second with a count below zero
        w.BeginRow(kLevel);
        w.WriteField(0, 1);
        w.WriteField(22, std::string_view("Attend_01"));
        w.WriteInt32(MakeTag(FieldType::String, 22));
        w.WriteInt32(-3);
        w.WriteField(22, std::string_view("Attend_02"));
        w.EndRow();
        cases.push_back({"negative count inside a text list", w.Body(), "negative byte count"});
    }
    {
        DataWriter w;
        Level(w, 5);
        Weapon(w, 81, "Kestrel R81");
        Level(w, 5);
        cases.push_back({"duplicate key", w.Body(), "duplicate key 5 in table Level"});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableFileResult result = DataManager::Stream2Config(WithHeader(c.body));
        EXPECT_EQ(result.tables, nullptr);
        EXPECT_EQ(result.state, FileState::OK);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST_F(TableReaderTest, BodyLoopEndsAtMarkerOrWhenLessThanATagRemains) {
    for (int stray = 1; stray <= 3; ++stray) {
        SCOPED_TRACE(stray);
        DataWriter w;
        Level(w, 1);
        std::vector<uint8_t> body = w.Body();
        body.insert(body.end(), static_cast<size_t>(stray), 0xAB);  // covered by the digest, then ignored
        TableFileResult result = DataManager::Stream2Config(WithHeader(body));
        ASSERT_NE(result.tables, nullptr);
        EXPECT_EQ(result.tables->Level.size(), 1u);
    }
    DataWriter w;
    Level(w, 1);
    Level(w, 2);
    w.WriteInt32(-1);  // end marker: what follows is not read
    Level(w, 3);
    Level(w, 2);  // would be a duplicate key if it were read
    TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
    ASSERT_NE(result.tables, nullptr) << result.error;
    ASSERT_EQ(result.tables->Level.size(), 2u);
    EXPECT_NE(result.tables->GetLevelByID(2), nullptr);
    EXPECT_EQ(result.tables->GetLevelByID(3), nullptr);
}

TEST_F(TableReaderTest, UnknownTopLevelTagsArePassedOverAlone) {
    DataWriter w;
    w.WriteInt32(tabfile::RowTag(28));  // one past the last table
    w.WriteInt32(0x12345);
    Level(w, 4);
    TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
    ASSERT_NE(result.tables, nullptr) << result.error;
    ASSERT_EQ(result.tables->Level.size(), 1u);
    EXPECT_EQ(result.tables->Level[0].ID, 4);
}

TEST_F(TableReaderTest, RowFieldsListsAndRepeats) {
    DataWriter w;
    w.BeginRow(kWeapon);
    w.WriteField(23, 5);  // list: every occurrence appends, in file order
    w.WriteField(0, 81);
    w.WriteField(23, 3);
    w.WriteField(3, 100);  // scalar written twice: the last value wins
    w.WriteField(3, 250);
    w.WriteField(23, 9);
    w.WriteField(7, 612.5f);
    w.EndRow();
    w.BeginRow(kWeapon);  // a row that writes nothing but its key keeps the defaults
    w.WriteField(0, 61);
    w.EndRow();
    w.BeginRow(kWeapon);  // fields in the writer's order, then some of them again
    w.WriteField(0, 82);
    w.WriteField(3, 100);
    w.WriteField(7, 1.5f);
    w.WriteField(23, 5);
    w.WriteField(3, 300);
    w.WriteField(23, 6);
    w.EndRow();
    TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
    ASSERT_NE(result.tables, nullptr) << result.error;
    auto* weapon = result.tables->GetWeaponByid(81);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->properties, (std::vector<int32_t>{5, 3, 9}));
    EXPECT_EQ(weapon->price, 250);
    EXPECT_FLOAT_EQ(weapon->bulletFlySpeed, 612.5f);
    weapon = result.tables->GetWeaponByid(82);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->properties, (std::vector<int32_t>{5, 6}));
    EXPECT_EQ(weapon->price, 300);
    EXPECT_FLOAT_EQ(weapon->bulletFlySpeed, 1.5f);
    corvane::WeaponDefine fresh;
    fresh.id = 61;
    EXPECT_EQ(*result.tables->GetWeaponByid(61), fresh);
}

TEST_F(TableReaderTest, ValueOfTheWrongTypeIsSkippedFourBytesAtATime) {
    DataWriter w;
    w.BeginRow(kSound);
    w.WriteField(0, 67);
    w.WriteField(2, 1.5f);  // vol is an int32: float tag unknown, value read as a tag
    w.WriteField(1, std::string_view("SE_TITLE"));
    w.WriteInt32(MakeTag(FieldType::Int32, 9));  // no field 9
    w.WriteInt32(MakeTag(FieldType::Int32, 2));  // ... so its "value" is read as the next tag
    w.WriteInt32(80);
    w.EndRow();
    TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
    ASSERT_NE(result.tables, nullptr) << result.error;
    const auto* sound = result.tables->GetSoundByID(67);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->name, "SE_TITLE");
    EXPECT_EQ(sound->vol, 80);
}

TEST_F(TableReaderTest, InvalidUtf8DecodesToReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string text;
    };
    const Case cases[] = {
        {"SE_\xFFTITLE", "SE_\xEF\xBF\xBDTITLE"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                  // overlong form
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // surrogate
        {"A\xE2\x82", "A\xEF\xBF\xBD"},                                            // cut short at the end
        {"\xE2\x82x", "\xEF\xBF\xBDx"},                                            // cut short before ASCII
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"\xE0\x9F\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong, three bytes
        {"\xF0\x8F\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong, four bytes
        {"\xF5\x80 \x80", "\xEF\xBF\xBD\xEF\xBF\xBD \xEF\xBF\xBD"},                // no lead byte
        // the first and last sequences of each length and around the surrogates: kept as they are
        {"\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
        {"\xE5\xBC\x80\xE5\xA7\x8B \xF0\x9F\x8E\xAF", "\xE5\xBC\x80\xE5\xA7\x8B \xF0\x9F\x8E\xAF"},
    };
    for (const auto& c : cases) {
        DataWriter w;
        w.BeginRow(kSound);
        w.WriteField(0, 3);
        w.WriteField(1, std::string_view(c.bytes));
        w.EndRow();
        w.BeginRow(kLevel);  // and as the elements of a text list
        w.WriteField(0, 1);
        w.WriteListField(22, std::vector<std::string>{c.bytes, "Attend_02", c.bytes});
        w.EndRow();
        TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
        ASSERT_NE(result.tables, nullptr) << result.error;
        EXPECT_EQ(result.tables->Sound.at(0).name, c.text);
        EXPECT_EQ(result.tables->Level.at(0).attendAnims,
                  (std::vector<std::string>{c.text, "Attend_02", c.text}));
    }
}

TEST_F(TableReaderTest, TheDuplicateNamedIsTheFirstRepeatInFileOrder) {
    struct Case {
        std::vector<int32_t> keys;
        int32_t duplicate;
    };
    const Case cases[] = {
        {{1, 2, 2, 3, 3}, 2},     // in key order
        {{9, 4, 7, 4, 9}, 4},     // out of order: 4 repeats before 9 does
        {{9, 4, 9, 4}, 9},        // 9 repeats first, though 4 is the smaller key
        {{5, 8, 1, 8, 8, 5}, 8},  // three of 8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.keys));
        DataWriter w;
        for (int32_t key : c.keys)
            Level(w, key);
        TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
        EXPECT_EQ(result.tables, nullptr);
        EXPECT_EQ(result.error, "duplicate key " + std::to_string(c.duplicate) + " in table Level");
    }
}

// The key index merges runs of rising keys: whatever the runs, every key finds its own row and a
// key between or beside the runs finds none.
TEST_F(TableReaderTest, EveryKeyFindsItsRowWhateverTheRunsOfKeys) {
    const std::vector<std::vector<int32_t>> cases = {
        {1, 2, 3, 4},                             // in key order
        {1, 2, 1111, 1112, 3, 4, 10005, 80, 81},  // blocks moved, a few rows added at the end
        {9, 7, 5, 3, 1},                          // falling: every row a run of its own
        {4, 5, 6, 1, 2, 3},                       // two runs
        {30, 10, 20, 11, 21, 40, 12, 22},         // an odd number of runs
    };
    for (const auto& keys : cases) {
        SCOPED_TRACE(testing::PrintToString(keys));
        DataWriter w;
        for (int32_t key : keys)
            Level(w, key);
        TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
        ASSERT_NE(result.tables, nullptr) << result.error;
        for (size_t i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(result.tables->GetLevelByID(keys[i]), &result.tables->Level[i]) << keys[i];
            for (int32_t gap : {keys[i] - 1, keys[i] + 1}) {
                if (std::find(keys.begin(), keys.end(), gap) == keys.end()) {
                    EXPECT_EQ(result.tables->GetLevelByID(gap), nullptr) << gap;
                }
            }
        }
    }
}

// Sound rows with long names: `rows` of them, keys 1..rows.
DataWriter SoundRows(int rows) {
    DataWriter w;
    for (int id = 1; id <= rows; ++id) {
        w.BeginRow(kSound);
        w.WriteField(0, id);
        w.WriteField(1, std::string_view("SE_" + std::to_string(id) + std::string(240, 'x')));
        w.WriteField(2, id % 7);
        w.EndRow();
    }
    return w;
}

// The rows of a large body are read in pieces on the spare threads beside the digest: every size
// fails the same ways, and a mismatch drops the rows whatever they held.
TEST_F(TableReaderTest, DamagedFilesFailAlikeWhetherTheRowsAreReadInPiecesOrNot) {
    for (const int rows : {3, 1000, 5000}) {
        SCOPED_TRACE(rows);
        const std::vector<uint8_t> body = SoundRows(rows).Body();
        ASSERT_EQ(body.size() >= DataManager::kSpareThreadFrom, rows > 3);
        const std::vector<uint8_t> good = WithHeader(body);
        const size_t bodyStart = good.size() - body.size();
        std::vector<uint8_t> changed = good;
        changed[bodyStart + body.size() - 9] ^= 0x20;  // the last name's last letter: the rows still read
        DataWriter duplicate = SoundRows(rows);
        duplicate.BeginRow(kSound);
        duplicate.WriteField(0, 1);
        duplicate.EndRow();
        std::vector<uint8_t> longRow = body;
        const int32_t tooLong = 1 << 20;
        std::memcpy(longRow.data() + 4, &tooLong, 4);  // the first row's length
        struct Case {
            const char* name;
            std::vector<uint8_t> file;
            FileState state;
            std::string error;
        };
        const Case cases[] = {
            {"body byte changed", changed, FileState::InvalidData, "combine file crack!"},
            {"digest of another body",
             tabfile::MakeTableFile(body, TableData::GetBuildID(), tabfile::Md5Hex(SoundRows(2).Body())),
             FileState::InvalidData, "combine file crack!"},
            {"cut short in the body (the rows fail too)", std::vector<uint8_t>(good.begin(), good.end() - 10),
             FileState::InvalidData, "combine file crack!"},
            {"duplicate key under a right digest", WithHeader(duplicate.Body()), FileState::OK,
             "duplicate key 1 in table Sound"},
            {"row past the end under a right digest", WithHeader(longRow), FileState::OK,
             "Out of struct bound"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            TableFileResult result = DataManager::Stream2Config(c.file);
            EXPECT_EQ(result.tables, nullptr);
            EXPECT_EQ(result.state, c.state);
            EXPECT_EQ(result.error, c.error);
        }
        TableFileResult whole = DataManager::Stream2Config(good);
        ASSERT_NE(whole.tables, nullptr) << whole.error;
        ASSERT_EQ(whole.tables->Sound.size(), static_cast<size_t>(rows));
        EXPECT_EQ(whole.tables->GetSoundByID(rows)->name,
                  "SE_" + std::to_string(rows) + std::string(240, 'x'));
    }
}

TEST_F(TableReaderTest, RowsOfDifferentTablesInterleave) {
    DataWriter w;
    Level(w, 2);
    Weapon(w, 81, "Kestrel R81");
    Level(w, 1);
    Weapon(w, 61, "Warden S61");
    Level(w, 3);
    TableFileResult result = DataManager::Stream2Config(WithHeader(w.Body()));
    ASSERT_NE(result.tables, nullptr) << result.error;
    const auto& tables = *result.tables;
    ASSERT_EQ(tables.Level.size(), 3u);
    EXPECT_EQ(tables.Level[0].ID, 2);
    EXPECT_EQ(tables.Level[1].ID, 1);
    EXPECT_EQ(tables.Level[2].ID, 3);
    ASSERT_EQ(tables.Weapon.size(), 2u);
    EXPECT_EQ(tables.Weapon[0].name, "Kestrel R81");
    EXPECT_EQ(tables.Weapon[1].name, "Warden S61");
}

}  // namespace
