#pragma once
// The table-file invariant both table targets check: a file that loads is written back row by
// row, and that file loads to the same tables (writing it again gives the same bytes).

#include <span>
#include <vector>

#include "FuzzTarget.h"
#include "data/tables/DataManager.h"
#include "data/tables/DataWriter.h"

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

}  // namespace km::fuzz
