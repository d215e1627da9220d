#pragma once
// The table-file invariants the table targets check: a file that loads is written back row by
// row, and that file loads to the same tables (writing it again gives the same bytes); a body
// read whole in pieces is the body read in sequence.

#include <span>
#include <vector>

#include "FuzzTarget.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"
#include "data/tables/PieceReader.h"

namespace km::fuzz {

inline std::vector<uint8_t> WriteTables(const corvane::TableData& tables) {
    tabfile::DataWriter w;
    for (int i = 0; i < corvane::TableData::kTableCount; ++i) {
        tables.VisitTable(corvane::TableData::TableName(i), [&](const auto& rows) {
            for (const auto& row : rows) {
                w.BeginRow(i);
                corvane::TableData::Serialize(row, w);
                w.EndRow();
            }
        });
    }
    return w.File(corvane::TableData::GetBuildID());
}

inline void CheckTableFile(std::span<const uint8_t> file) {
    TableFileResult first = DataManager::Stream2Config(file);
    FUZZ_CHECK((first.tables != nullptr) == first.error.empty());
    if (!first.tables) return;
    FUZZ_CHECK(first.state == tabfile::FileState::OK);
    const std::vector<uint8_t> written = WriteTables(*first.tables);
    TableFileResult second = DataManager::Stream2Config(written);
    FUZZ_CHECK(second.tables != nullptr);
    FUZZ_CHECK(WriteTables(*second.tables) == written);
}

// A body the pieces read whole reads the same in sequence, in pieces of any size.
inline void CheckPieces(std::span<const uint8_t> body) {
    for (const size_t pieceBytes : {size_t{1}, size_t{64}}) {
        corvane::TableData pieces;
        tabfile::PieceReader reader(pieces, body, 0, pieceBytes);
        reader.Work();
        if (!reader.Succeeded()) continue;
        corvane::TableData sequence;
        tabfile::ByteStream stream(body);
        tabfile::DataReader sequential(stream);
        FUZZ_CHECK(corvane::TableData::Deserialize(sequence, sequential));
        FUZZ_CHECK(WriteTables(pieces) == WriteTables(sequence));
    }
}

}  // namespace km::fuzz
