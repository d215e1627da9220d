#pragma once
// TableCompiler: turns the table sources (one CSV file per table, named after it) into a table
// file. A source is UTF-8 with RFC 4180 quoting: line 0 holds the column names (field names of
// the row record, the key first), line 1 their descriptions, data from line 2. List fields are
// split at '|'; every other cell is taken as it stands. Empty cells keep the field's default.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/TableData.h"

namespace corvane {

class TableCompiler {
public:
    // Adds the rows of <Table>.csv. False with Error() as "file:line:column: message" on a
    // wrong column name, a cell that does not parse, a duplicate key or malformed text.
    bool AddFile(const std::filesystem::path& path);
    // The same for a source already in memory; `label` names it in errors.
    bool AddText(std::string_view tableName, std::string_view text, std::string_view label);

    // The table file: header (build identifier, body digest), then every row, tables in file
    // order and rows in source order.
    std::vector<uint8_t> Build() const;
    // Writes Build() to `path` whole (temporary file, then rename).
    bool WriteFile(const std::filesystem::path& path);

    const TableData& Rows() const { return rows_; }
    const std::string& Error() const { return error_; }

private:
    bool Fail(std::string_view label, int line, int column, std::string_view message);

    TableData rows_;
    std::unordered_map<std::string, std::unordered_set<int32_t>> keys_;
    std::string error_;
};

}  // namespace corvane
