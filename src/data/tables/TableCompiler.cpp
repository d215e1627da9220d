/*
 * Compiles CSV sources into the bytes of a table file. AddFile reads a source and hands it to
 * AddText, which checks the encoding, splits the text into records of cells, maps each header
 * column to a field of the row type and fills one row per data record. Accepted rows gather in
 * rows_ and their keys in keys_ over all calls, so Build and WriteFile come after the last source
 * is added. Errors travel up as line, column and message and end in Fail, which stores the text
 * for Error() and returns false.
 */
#include "data/tables/TableCompiler.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <iterator>
#include <type_traits>

#include "engine/core/Strings.h"
#include "engine/platform/AtomicWrite.h"

namespace corvane {

namespace {

// The line is the physical source line the cell starts on, from 1; the column is the cell's place
// in its record, also from 1, not a character offset.
struct Cell {
    std::string text;
    int line = 0;
    int column = 0;
};

struct Record {
    int line = 0;
    std::vector<Cell> cells;
    // An empty line parses as one empty cell. A line holding just a comma has two cells and is not
    // blank.
    bool IsBlank() const { return cells.size() == 1 && cells[0].text.empty(); }
};

struct CsvError {
    int line = 0;
    int column = 0;
    std::string message;
};

// RFC 4180: records end at CRLF or LF, cells are separated by ',', a quoted cell may hold commas,
// quotes (doubled) and line breaks.
bool ParseCsv(std::string_view text, std::vector<Record>& records, CsvError& error) {
    size_t i = 0;
    int line = 1;
    // A byte order mark is skipped; left in, it would become part of the first column name.
    if (text.starts_with("\xEF\xBB\xBF")) i = 3;
    while (i < text.size()) {
        Record record;
        record.line = line;
        for (;;) {
            Cell cell;
            cell.line = line;
            cell.column = static_cast<int>(record.cells.size()) + 1;
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    // Reports where the cell opened, since the scan has reached the end of the
                    // text by now.
                    if (i >= text.size()) {
                        error = {cell.line, cell.column, "unterminated quoted cell"};
                        return false;
                    }
                    const char c = text[i++];
                    if (c == '"') {
                        // A doubled quote stands for one, so "a""b" gives a"b; a single quote mark
                        // closes the cell.
                        if (i < text.size() && text[i] == '"') {
                            cell.text += '"';
                            ++i;
                            continue;
                        }
                        break;
                    }
                    // Line breaks inside quotes count too, which keeps later error positions on
                    // the physical lines of the source.
                    if (c == '\n') ++line;
                    cell.text += c;
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    error = {line, cell.column, "text after a closing quote"};
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') {
                        error = {line, cell.column, "quote inside an unquoted cell"};
                        return false;
                    }
                    cell.text += text[i++];
                }
            }
            record.cells.push_back(std::move(cell));
            // A comma is followed by another cell even at the end of the text, so a, gives two
            // cells, the second empty.
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (i < text.size() && text[i] == '\r') {
            ++i;
            // A carriage return as the very last byte is accepted as the end of its record.
            if (i < text.size() && text[i] != '\n') {
                error = {line, static_cast<int>(record.cells.size()), "carriage return without line feed"};
                return false;
            }
        }
        if (i < text.size() && text[i] == '\n') {
            ++i;
            ++line;
        }
        records.push_back(std::move(record));
    }
    return true;
}

// The number must use up the whole text: "12x" stops at the x and fails, and so does a value
// outside the int32_t range.
bool ParseValue(std::string_view text, int32_t& out) {
    text = km::TrimBlanks(text);
    // std::from_chars accepts a leading minus sign but no plus sign.
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// std::from_chars ignores the locale, so "1.5" also parses where the system writes decimal commas.
bool ParseValue(std::string_view text, float& out) {
    text = km::TrimBlanks(text);
    if (text.starts_with('+')) text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Takes a text element of a list as it stands, blanks included, and cannot fail.
bool ParseValue(std::string_view text, std::string& out) {
    out.assign(text);
    return true;
}

// An empty cell keeps the default; a list cell is split at '|'.
template <class T>
bool ParseCell(std::string_view text, T& field, std::string& why) {
    if constexpr (std::is_same_v<T, std::string>) {
        field.assign(text);
        return true;
    } else if constexpr (std::is_arithmetic_v<T>) {
        // A blank numeric cell succeeds without touching the field, which is how the default
        // survives.
        if (km::TrimBlanks(text).empty()) return true;
        if (ParseValue(text, field)) return true;
        why = fmt::format("'{}' is not {}", text, std::is_same_v<T, float> ? "a number" : "an integer");
        return false;
    } else {
        if (text.empty()) return true;
        // In "3|5" the bar is at 1: the first piece is "3", start moves to 2, no further bar is
        // found and "5" is the last piece. An empty piece, as in "3||5", is an error in a number
        // list and an empty element in a text list.
        size_t start = 0;
        for (;;) {
            const size_t bar = text.find('|', start);
            const std::string_view piece =
                text.substr(start, bar == std::string_view::npos ? bar : bar - start);
            typename T::value_type element{};
            if (!ParseValue(piece, element)) {
                why = fmt::format("list element '{}' is not {}", piece,
                                  std::is_same_v<typename T::value_type, float> ? "a number" : "an integer");
                return false;
            }
            field.push_back(std::move(element));
            if (bar == std::string_view::npos) return true;
            start = bar + 1;
        }
    }
}

}  // namespace

// Line and column 0 mark an error that concerns the whole file rather than a place in it.
bool TableCompiler::Fail(std::string_view label, int line, int column, std::string_view message) {
    error_ = fmt::format("{}:{}:{}: {}", label, line, column, message);
    return false;
}

bool TableCompiler::AddFile(const std::filesystem::path& path) {
    // Binary mode hands the line ends to the parser unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail(path.string(), 0, 0, "cannot read the file");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file name without its extension selects the table.
    return AddText(path.stem().string(), text, path.string());
}

bool TableCompiler::AddText(std::string_view tableName, std::string_view text, std::string_view label) {
    // Checked first because the parser works byte by byte: in valid UTF-8 the byte of a comma,
    // quote or line end does not occur inside a longer character.
    if (!tabfile::IsValidUtf8(text)) return Fail(label, 1, 1, "the file is not valid UTF-8");
    std::vector<Record> records;
    CsvError csvError;
    if (!ParseCsv(text, records, csvError))
        return Fail(label, csvError.line, csvError.column, csvError.message);
    bool ok = true;
    // The visitor leaves its outcome in ok; known just tells whether there is a table of that
    // name.
    const bool known = rows_.VisitTable(tableName, [&](auto& rows) {
        using Row = typename std::decay_t<decltype(rows)>::value_type;
        if (records.empty()) {
            ok = Fail(label, 1, 1, "no column names");
            return;
        }
        // Columns: field index of every column of line 0.
        const auto& header = records[0].cells;
        // -1 marks a column whose name has matched no field.
        std::vector<int> fieldOfColumn(header.size(), -1);
        std::vector<bool> seen(Row::kFieldCount, false);
        for (size_t c = 0; c < header.size() && ok; ++c) {
            const std::string_view name = km::TrimBlanks(header[c].text);
            // The probe row serves only to walk the field names and their indices.
            Row probe;
            Row::VisitFields(probe, [&](int index, const char* fieldName, auto&) {
                if (name == fieldName) fieldOfColumn[c] = index;
            });
            if (fieldOfColumn[c] < 0)
                ok = Fail(label, header[c].line, header[c].column,
                          fmt::format("'{}' is not a field of {}", name, tableName));
            else if (seen[static_cast<size_t>(fieldOfColumn[c])])
                ok = Fail(label, header[c].line, header[c].column,
                          fmt::format("column '{}' appears twice", name));
            else
                seen[static_cast<size_t>(fieldOfColumn[c])] = true;
        }
        // The empty-key check below looks at cell 0, so the key has to come first; the other
        // columns may be in any order.
        if (ok && fieldOfColumn[0] != 0)
            ok = Fail(label, header[0].line, 1,
                      fmt::format("the first column must be the key '{}'", Row::kKeyName));
        // The key set outlives this call, so a second source for the same table is also checked
        // against the keys of the first.
        auto& keys = keys_[std::string(tableName)];
        // Counts records, not lines: 0 is the header and 1 the descriptions, even if a quoted
        // description spans several lines. Rows accepted before an error stay in the table.
        for (size_t r = 2; r < records.size() && ok; ++r) {
            const Record& record = records[r];
            if (record.IsBlank()) continue;
            // A shorter record is accepted, and the fields without a cell keep their defaults.
            if (record.cells.size() > header.size()) {
                const Cell& extra = record.cells[header.size()];
                ok = Fail(label, extra.line, extra.column, "more cells than columns");
                break;
            }
            Row row;
            Row::VisitFields(row, [&](int index, const char*, auto& field) {
                // The walk over the fields cannot be broken off, so after the first error the
                // remaining fields are passed over and its message is kept.
                if (!ok) return;
                for (size_t c = 0; c < record.cells.size(); ++c) {
                    if (fieldOfColumn[c] != index) continue;
                    std::string why;
                    if (!ParseCell(record.cells[c].text, field, why))
                        ok = Fail(label, record.cells[c].line, record.cells[c].column, why);
                }
            });
            if (!ok) break;
            // A blank numeric key cell passes ParseCell and leaves the default key in the row, so
            // it needs a check of its own before the key is recorded.
            if (km::TrimBlanks(record.cells[0].text).empty()) {
                ok = Fail(label, record.line, 1, "the key is empty");
                break;
            }
            if (!keys.insert(row.Key()).second) {
                ok = Fail(label, record.line, 1, fmt::format("duplicate key {}", row.Key()));
                break;
            }
            rows.push_back(std::move(row));
        }
    });
    if (!known) return Fail(label, 0, 0, fmt::format("'{}' is not a table", tableName));
    return ok;
}

std::vector<uint8_t> TableCompiler::Build() const {
    tabfile::DataWriter writer;
    rows_.ForEachTable([&](const auto& rows) {
        for (const auto& row : rows)
            TableData::SerializeRow(row, writer);
    });
    return writer.File(TableData::GetBuildID());
}

bool TableCompiler::WriteFile(const std::filesystem::path& path) {
    const std::vector<uint8_t> bytes = Build();
    std::error_code ec;
    // A bare file name has no parent to create. The error code keeps this call from throwing; the
    // write below decides success.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string error;
    const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!km::AtomicWrite(path, view, error)) return Fail(path.string(), 0, 0, error);
    return true;
}

}  // namespace corvane
