#pragma once
// Editor tools for the comma-separated design tables (rooms, levels).
//
// File layout: line 0 holds the column names (the record's property names), line 1 the column
// descriptions, lines 2 and on one record per non-empty line, cells separated by commas, the
// first cell being the record's integer key. Carriage returns are dropped before splitting. Cells
// have no quoting: a text holding a comma or a line break cannot be stored.
//
// Cell forms: int and float in decimal (empty = 0); bool "true"/"false" in any case (empty =
// false); arrays with elements separated by `mSeparate` (empty pieces are skipped on reading,
// empty texts left out on writing, floats written with two decimals); a 3-vector as one leading
// character, then x, y, z separated by `mSubSeparate`, empty = (0, 0, 0); an array of 3-vectors
// with `mSeparate` before every vector, e.g. "|1.00&2.00&3.00|4.00&5.00&6.00".
//
// Files are read as GB2312 and written in the encoding the caller names (any iconv name); the
// folder holding the tables is an argument. Files are written whole (temporary file, then rename).
// Main thread only.

#include <glm/vec3.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Log.h"

namespace tarvo {

class CSVHelper {
public:
    static constexpr char mSeparate = '|';
    static constexpr char mSubSeparate = '&';

    using ColumnMap = std::map<std::string, std::vector<std::string>>;
    template <class T>
    using Table = std::map<int, T>;

    // The table folders the desktop project uses, from its data folder: tables are read from
    // "<dataFolder>/../Data/CSVs" and written to "<dataFolder>/../../Data/CSVs".
    static std::filesystem::path ReadFolder(const std::filesystem::path& dataFolder);
    static std::filesystem::path WriteFolder(const std::filesystem::path& dataFolder);

    // The text of "<csvFolder>/<csvName>.csv"; empty for an empty name, an unsafe name (absolute,
    // or with a ".." part) or an unreadable file.
    static std::string ReadCSV(const std::filesystem::path& csvFolder, std::string_view csvName);
    // The whole file decoded from GB2312 to UTF-8, without one trailing line break ("\n" or
    // "\r\n"); empty text (and one log line) when it cannot be read or decoded.
    static std::string ReadString(const std::filesystem::path& path);
    // Writes `content` and a line feed to "<csvFolder>/<csvName>.csv" in `encode`. Nothing (false)
    // for an empty or unsafe name.
    static bool WriteCSV(const std::filesystem::path& csvFolder, std::string_view csvName,
                         std::string_view content, std::string_view encode);
    // The same for an explicit path. False (one log line) on an unknown encoding, a character the
    // encoding cannot hold or a write error; the old file then stays as it was.
    static bool WriteString(const std::filesystem::path& path, std::string_view content,
                            std::string_view encode);

    // The largest positive integer in the first cell of the file's non-empty lines; 0 if none.
    static int GetDataCount(const std::filesystem::path& csvFolder, std::string_view csvName);
    static int GetDataIndex() { return 2; }

    // Splits a CSV text into lines (carriage returns removed).
    static std::vector<std::string> SplitLines(std::string_view text);
    // Splits at `separator`, keeping empty pieces.
    static std::vector<std::string> Split(std::string_view text, char separator);
    // Column name (line 0) -> the column's cells of every non-empty line from `dataIndex` on, in
    // line order. A line with fewer cells than columns reads as empty cells for the rest, so every
    // list has one cell per data line. With fewer lines than `dataIndex`: one log line, empty map.
    static ColumnMap ReadDataToDict(const std::vector<std::string>& lines, int dataIndex);

    // Cell readers; std::nullopt when the cell does not parse.
    static std::optional<int> GetInt(std::string_view cell);
    static std::optional<float> GetFloat(std::string_view cell);
    static std::optional<bool> GetBool(std::string_view cell);
    static std::string GetString(std::string_view cell) { return std::string(cell); }
    static std::optional<std::vector<int>> GetIntArray(std::string_view cell);
    static std::optional<std::vector<float>> GetFloatArray(std::string_view cell);
    static std::vector<std::string> GetStringArray(std::string_view cell);
    static std::optional<glm::vec3> GetVecter3(std::string_view cell);
    static std::optional<std::vector<glm::vec3>> GetVecter3Array(std::string_view cell);

    // Cell writers.
    static std::string SetArrayToInt(std::span<const int> values);
    static std::string SetArrayToFloat(std::span<const float> values);
    static std::string SetArrayToString(std::span<const std::string> values);
    static std::string SetArrayToVecter3(std::span<const glm::vec3> values);
    // "|x&y&z" (two decimals), the form `GetVecter3` reads back.
    static std::string SetVecter3(const glm::vec3& value);
    static std::string FloatText(float value);
    static std::string BoolText(bool value) { return value ? "True" : "False"; }

    // Short column type word of a runtime type name ("Int32" or "System.Int32" -> "int", and
    // "float", "bool", "string" and their "[]" arrays); other names pass unchanged.
    static std::string GetTypeName(std::string_view typeName);

    // Records of a CSV text by key. A line that fails (a cell that does not parse, a bad or
    // repeated key) is logged as "CSVHelper GetTableData exception in line:<index>" and skipped.
    template <class T>
    static Table<T> GetTableData(std::string_view csvTableStr);
    // The CSV text of `table`, in key order; the last character (the final comma) is dropped.
    template <class T>
    static std::string GetCSVContent(const Table<T>& table);

private:
    template <class V>
    static bool Assign(V& target, std::optional<V> value) {
        if (!value) return false;
        target = std::move(*value);
        return true;
    }
    // The key of a data line: its first cell as an integer (an empty cell is no key).
    static std::optional<int> ParseKey(std::string_view line);
};

namespace csv_detail {

template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

}  // namespace csv_detail

template <class T>
CSVHelper::Table<T> CSVHelper::GetTableData(std::string_view csvTableStr) {
    Table<T> table;
    const std::vector<std::string> lines = SplitLines(csvTableStr);
    if (lines.size() < 2) {
        km::Log::Errorf("CSVHelper GetTableData the table is empty:{}", 2);
        return table;
    }
    const ColumnMap columns = ReadDataToDict(lines, GetDataIndex());
    const auto properties = T::CSVProperties();
    std::size_t row = 0;  // index of the line among the non-empty data lines
    for (std::size_t i = static_cast<std::size_t>(GetDataIndex()); i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const std::size_t cellIndex = row++;
        T record;
        bool ok = true;
        for (const auto& property : properties) {
            const auto column = columns.find(property.name);
            if (column == columns.end()) continue;
            const std::string& cell = column->second[cellIndex];
            ok = std::visit(
                csv_detail::Overload{
                    [&](int T::*m) { return Assign(record.*m, GetInt(cell)); },
                    [&](float T::*m) { return Assign(record.*m, GetFloat(cell)); },
                    [&](bool T::*m) { return Assign(record.*m, GetBool(cell)); },
                    [&](std::string T::*m) { return (record.*m = cell, true); },
                    [&](std::vector<int> T::*m) { return Assign(record.*m, GetIntArray(cell)); },
                    [&](std::vector<float> T::*m) { return Assign(record.*m, GetFloatArray(cell)); },
                    [&](std::vector<std::string> T::*m) { return (record.*m = GetStringArray(cell), true); },
                    [&](glm::vec3 T::*m) { return Assign(record.*m, GetVecter3(cell)); },
                    [&](std::vector<glm::vec3> T::*m) { return Assign(record.*m, GetVecter3Array(cell)); },
                },
                property.member);
            if (!ok) break;
        }
        std::optional<int> key;
        if (ok) key = ParseKey(lines[i]);
        if (!ok || !key || table.contains(*key)) {
            km::Log::Errorf("CSVHelper GetTableData exception in line:{}", i);
            continue;
        }
        table.emplace(*key, std::move(record));
    }
    return table;
}

template <class T>
std::string CSVHelper::GetCSVContent(const Table<T>& table) {
    const auto properties = T::CSVProperties();
    std::string text;
    for (const auto& property : properties) {
        text += property.name;
        text += ',';
    }
    text += '\n';
    for (const auto& property : properties) {
        if (!property.info) continue;
        text += property.info->Description;
        text += ',';
    }
    for (const auto& entry : table) {
        const auto& record = entry.second;  // not a structured binding: clang before 16 cannot capture one
        text += '\n';
        for (const auto& property : properties) {
            text +=
                std::visit(csv_detail::Overload{
                               [&](int T::*m) { return std::to_string(record.*m); },
                               [&](float T::*m) { return FloatText(record.*m); },
                               [&](bool T::*m) { return BoolText(record.*m); },
                               [&](std::string T::*m) { return record.*m; },
                               [&](std::vector<int> T::*m) { return SetArrayToInt(record.*m); },
                               [&](std::vector<float> T::*m) { return SetArrayToFloat(record.*m); },
                               [&](std::vector<std::string> T::*m) { return SetArrayToString(record.*m); },
                               [&](glm::vec3 T::*m) { return SetVecter3(record.*m); },
                               [&](std::vector<glm::vec3> T::*m) { return SetArrayToVecter3(record.*m); },
                           },
                           property.member);
            text += ',';
        }
    }
    if (!text.empty()) text.pop_back();
    return text;
}

}  // namespace tarvo
