// The rows read in pieces side by side: the same table set as the read in sequence for every body
// the pieces take, and every body they do not take left to the read in sequence, with its result.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "data/tables/PieceReader.h"
#include "src/data/tables/TableBodyBytes.h"
#include "support/EngineTest.h"

namespace {

using corvane::TableData;
using tabfile::DataWriter;
using tabfile::FieldType;
using tabfile::MakeTag;

using km::test::Append;
using km::test::kLevel;
using km::test::kSound;
using km::test::kWeapon;

// Rows of three tables, interleaved, with texts, numbers and lists; keys from `firstKey` on.
void MixedRows(DataWriter& w, int count, int firstKey = 1) {
    for (int i = 0; i < count; ++i) {
        const int32_t key = firstKey + i;
        w.BeginRow(kSound);
        w.WriteField(0, key);
        w.WriteField(1, std::string_view("SE_" + std::to_string(key) + std::string(i % 40, 'x')));
        w.WriteField(2, key % 7);
        w.EndRow();
        if (i % 3 == 0) {
            w.BeginRow(kLevel);
            w.WriteField(0, key);
            w.WriteField(11, 0.5f * static_cast<float>(key));
            w.WriteListField(22, std::vector<std::string>{"Attend_01", "Attend_" + std::to_string(key)});
            w.WriteListField(30, std::vector<float>{1.0f, -2.5f});
            w.EndRow();
        }
        if (i % 5 == 0) {
            w.BeginRow(kWeapon);
            w.WriteField(0, key);
            w.WriteField(2, std::string_view("Kestrel R" + std::to_string(key)));
            w.WriteListField(23, std::vector<int32_t>{key, 3, 9});
            w.EndRow();
        }
    }
}

// Every list of `a` equals the same list of `b`.
void ExpectSameTables(const TableData& a, const TableData& b) {
    for (int t = 0; t < TableData::kTableCount; ++t) {
        a.VisitTable(TableData::TableName(t), [&](const auto& rowsA) {
            b.VisitTable(TableData::TableName(t), [&](const auto& rowsB) {
                if constexpr (std::is_same_v<decltype(rowsA), decltype(rowsB)>) {
                    EXPECT_TRUE(rowsA == rowsB) << TableData::TableName(t);
                }
            });
        });
    }
}

struct Sequential {
    std::unique_ptr<TableData> tables = std::make_unique<TableData>();
    bool read = false;
    std::string error;
};

Sequential ReadInSequence(const std::vector<uint8_t>& body) {
    Sequential s;
    tabfile::ByteStream stream(body);
    tabfile::DataReader reader(stream);
    s.read = TableData::Deserialize(*s.tables, reader);
    s.error = reader.Error();
    return s;
}

class PieceReaderTest : public km::test::EngineTest {};

TEST_F(PieceReaderTest, EveryCutOfAWholeBodyReadsTheTablesTheSequenceDoes) {
    std::vector<std::pair<const char*, std::vector<uint8_t>>> bodies;
    {
        DataWriter w;
        MixedRows(w, 300);
        bodies.emplace_back("interleaved tables", w.Body());
    }
    {
        DataWriter w;
        MixedRows(w, 20);
        w.WriteInt32(tabfile::RowTag(TableData::kTableCount));  // not a row: passed over alone
        w.WriteInt32(0x12345);
        MixedRows(w, 20, 100);
        bodies.emplace_back("tags passed over", w.Body());
    }
    {
        DataWriter w;
        MixedRows(w, 20);
        w.WriteInt32(-1);  // the end marker
        MixedRows(w, 20);  // duplicate keys if it were read
        bodies.emplace_back("end marker", w.Body());
    }
    {
        DataWriter w;
        MixedRows(w, 20);
        std::vector<uint8_t> b = w.Body();
        b.insert(b.end(), 3, 0xAB);  // fewer bytes than a tag
        bodies.emplace_back("stray bytes at the end", b);
    }
    bodies.emplace_back("empty", std::vector<uint8_t>{});
    for (const auto& [name, body] : bodies) {
        const Sequential expected = ReadInSequence(body);
        ASSERT_TRUE(expected.read) << name << ": " << expected.error;
        for (const size_t pieceBytes : {size_t{1}, size_t{200}, tabfile::PieceReader::kPieceBytes}) {
            SCOPED_TRACE(std::string(name) + ", pieces of " + std::to_string(pieceBytes));
            TableData tables;
            tabfile::PieceReader pieces(tables, body, 0, pieceBytes);
            pieces.Work();
            ASSERT_TRUE(pieces.Succeeded());
            ExpectSameTables(tables, *expected.tables);
            if (!tables.Sound.empty()) {
                const int32_t last = tables.Sound.back().ID;
                ASSERT_NE(tables.GetSoundByID(last), nullptr);  // the indexes are built
                EXPECT_EQ(tables.GetSoundByID(last), &tables.Sound.back());
            }
        }
    }
}

TEST_F(PieceReaderTest, ThreadsReadingTogetherReadTheSameTables) {
    DataWriter w;
    MixedRows(w, 2000);
    const std::vector<uint8_t> body = w.Body();
    const Sequential expected = ReadInSequence(body);
    ASSERT_TRUE(expected.read);
    for (int round = 0; round < 3; ++round) {
        TableData tables;
        tabfile::PieceReader pieces(tables, body, 0, 512);
        std::vector<std::thread> threads;
        for (int i = 0; i < 4; ++i)
            threads.emplace_back([&] { pieces.Work(); });
        pieces.Work();
        for (auto& t : threads)
            t.join();
        ASSERT_TRUE(pieces.Succeeded());
        ExpectSameTables(tables, *expected.tables);
    }
}

// Bodies the pieces leave to the read in sequence: damaged ones, a duplicate key, and rows whose
// read does not end at the row's end, after which the sequence goes on inside the row. Each is
// also loaded whole behind enough rows for the load to read in pieces: the load gives what the
// read in sequence gives.
TEST_F(PieceReaderTest, BodiesThePiecesDoNotTakeLoadAsTheSequenceReadsThem) {
    struct Case {
        const char* name;
        std::vector<uint8_t> tail;  // after the filler rows
    };
    std::vector<Case> cases;
    {
        std::vector<uint8_t> b;
        Append(b, tabfile::RowTag(kLevel));
        Append(b, -4);
        cases.push_back({"negative row length", b});
    }
    {
        std::vector<uint8_t> b;
        Append(b, tabfile::RowTag(kLevel));
        Append(b, 1000);
        Append(b, MakeTag(FieldType::Int32, 0));
        cases.push_back({"row past the end", b});
    }
    {
        DataWriter w;
        MixedRows(w, 1, 1);  // the filler's first keys again
        cases.push_back({"duplicate key", w.Body()});
    }
    {
        // An end marker inside a row: the sequence goes on after it, inside the row, where the
        // rest of the row reads as a row of its own (key 900 000).
        std::vector<uint8_t> inner;
        Append(inner, tabfile::RowTag(kSound));
        Append(inner, 8);
        Append(inner, MakeTag(FieldType::Int32, 0));
        Append(inner, 900000);
        std::vector<uint8_t> b;
        Append(b, tabfile::RowTag(kSound));
        Append(b, static_cast<int32_t>(16 + inner.size()));
        Append(b, MakeTag(FieldType::Int32, 0));
        Append(b, 800000);
        Append(b, -1);
        Append(b, 0);
        b.insert(b.end(), inner.begin(), inner.end());
        cases.push_back({"end marker inside a row", b});
    }
    {
        // Two bytes at the end of a row, fewer than a tag: the sequence goes on from them.
        std::vector<uint8_t> b;
        Append(b, tabfile::RowTag(kSound));
        Append(b, 10);
        Append(b, MakeTag(FieldType::Int32, 0));
        Append(b, 800001);
        b.push_back(0x00);
        b.push_back(0x00);
        cases.push_back({"bytes too few for a tag at a row's end", b});
    }
    DataWriter filler;
    MixedRows(filler, 800);
    ASSERT_GE(filler.Body().size(), DataManager::kSpareThreadFrom);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> body = filler.Body();
        body.insert(body.end(), c.tail.begin(), c.tail.end());
        TableData tables;
        tabfile::PieceReader pieces(tables, body, 0, 256);
        pieces.Work();
        EXPECT_FALSE(pieces.Succeeded());

        const Sequential expected = ReadInSequence(body);
        TableFileResult loaded =
            DataManager::Stream2Config(tabfile::MakeTableFile(body, TableData::GetBuildID()));
        EXPECT_EQ(loaded.error, expected.read ? "" : expected.error);
        ASSERT_EQ(loaded.tables != nullptr, expected.read);
        if (expected.read) ExpectSameTables(*loaded.tables, *expected.tables);
    }
}

}  // namespace
