/*
 * Reads and writes comma-separated tables and converts their cells to and from typed values. A
 * read decodes the file from GB2312 to UTF-8; SplitLines and ReadDataToDict then turn the text
 * into lists of cells by column name, which the Get functions parse. For writing, the Set
 * functions build cell text, and WriteCSV encodes the finished content and replaces the file. File
 * errors are logged and give empty text or false, while a malformed cell gives nullopt without a
 * log line.
 */
#include "data/csv/CSVHelper.h"

#include <fmt/format.h>
#include <iconv.h>

#include <cerrno>
#include <charconv>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Strings.h"
#include "engine/platform/AtomicWrite.h"

namespace tarvo {
namespace {

// Accepts a cell only if the whole of it is one number: " +12 " gives 12, while "12a", a blank
// cell or a value too large for N gives nullopt.
template <class N>
std::optional<N> ParseNumber(std::string_view cell) {
    std::string_view s = km::TrimBlanks(cell);
    // from_chars does not take a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    N value{};
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Empty pieces are skipped, so doubled or trailing separators add nothing and an empty cell gives
// an empty list. One bad piece, even one of blanks, rejects the whole list.
template <class N>
std::optional<std::vector<N>> ParseArray(std::string_view cell) {
    std::vector<N> out;
    for (const std::string& piece : CSVHelper::Split(cell, CSVHelper::mSeparate)) {
        if (piece.empty()) continue;
        const auto value = ParseNumber<N>(piece);
        if (!value) return std::nullopt;
        out.push_back(*value);
    }
    return out;
}

// Rounds to two decimals, so 1.234 is stored as 1.23 and the finer digits are lost.
std::string VectorText(const glm::vec3& v) {
    return fmt::format("{:.2f}{}{:.2f}{}{:.2f}", v.x, CSVHelper::mSubSeparate, v.y, CSVHelper::mSubSeparate,
                       v.z);
}

// Converts `text` between encodings; std::nullopt (with `error` set) on failure.
std::optional<std::string> Convert(std::string_view text, const char* to, const char* from,
                                   std::string& error) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        error = fmt::format("unknown encoding {} -> {}", from, to);
        return std::nullopt;
    }
    std::string out;
    // iconv wants a pointer to non-const input, hence the copy.
    std::string input(text);
    char* in = input.data();
    std::size_t inLeft = input.size();
    char buffer[4096];
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG just means the 4096-byte buffer is full: iconv has advanced in and inLeft, so the
        // next turn carries on from there. Other errors, such as an invalid or cut-off character,
        // end the conversion.
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            // The consumed length is the zero-based position of the byte that stopped it.
            error = fmt::format("cannot convert byte {} from {} to {}", input.size() - inLeft, from, to);
            ok = false;
            break;
        }
    }
    if (ok) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);  // flush any shift state
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

// Refuses an absolute name, which would replace the folder when joined to it, and a ".." part,
// which would climb out of it. A name with a subfolder, such as "a/b", passes.
bool IsSafeName(std::string_view name) {
    if (name.empty()) return false;
    const std::filesystem::path p{std::string(name)};
    if (p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    return true;
}

std::filesystem::path TablePath(const std::filesystem::path& folder, std::string_view name) {
    // Appends the extension as text, so a dot in the name survives: "a.b" becomes "a.b.csv".
    return folder / (std::string(name) + ".csv");
}

}  // namespace

std::filesystem::path CSVHelper::ReadFolder(const std::filesystem::path& dataFolder) {
    // The ".." is left for the file system to resolve: /p/q/r leads to /p/q/Data/CSVs.
    return dataFolder / "../Data/CSVs";
}

std::filesystem::path CSVHelper::WriteFolder(const std::filesystem::path& dataFolder) {
    // One level higher than ReadFolder: /p/q/r leads to /p/Data/CSVs.
    return dataFolder / "../../Data/CSVs";
}

// Failure and an empty table look alike to the caller: both give an empty string, and the log
// tells them apart. An empty name is not logged.
std::string CSVHelper::ReadCSV(const std::filesystem::path& csvFolder, std::string_view csvName) {
    if (csvName.empty()) return {};
    if (!IsSafeName(csvName)) {
        km::Log::Errorf("CSVHelper ReadCSV bad table name: {}", csvName);
        return {};
    }
    return ReadString(TablePath(csvFolder, csvName));
}

std::string CSVHelper::ReadString(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        km::Log::Errorf("CSVHelper ReadString cannot open: {}", path.string());
        return {};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        km::Log::Errorf("CSVHelper ReadString read error: {}", path.string());
        return {};
    }
    std::string error;
    auto text = Convert(bytes, "UTF-8", "GB2312", error);
    if (!text) {
        km::Log::Errorf("CSVHelper ReadString {}: {}", path.string(), error);
        return {};
    }
    // Takes off one closing line break, the counterpart of the one WriteString adds; otherwise
    // SplitLines would end with an extra empty line. Further line breaks stay.
    if (!text->empty() && text->back() == '\n') {
        text->pop_back();
        if (!text->empty() && text->back() == '\r') text->pop_back();
    }
    return *text;
}

bool CSVHelper::WriteCSV(const std::filesystem::path& csvFolder, std::string_view csvName,
                         std::string_view content, std::string_view encode) {
    if (csvName.empty()) return false;
    if (!IsSafeName(csvName)) {
        km::Log::Errorf("CSVHelper WriteCSV bad table name: {}", csvName);
        return false;
    }
    return WriteString(TablePath(csvFolder, csvName), content, encode);
}

bool CSVHelper::WriteString(const std::filesystem::path& path, std::string_view content,
                            std::string_view encode) {
    std::string error;
    // iconv_open needs a NUL-terminated name, which a string_view does not promise.
    const std::string encodeName(encode);
    // Converted in full before the file is touched, so text that cannot be encoded leaves the
    // existing file as it was.
    const auto bytes = Convert(std::string(content) + "\n", encodeName.c_str(), "UTF-8", error);
    if (!bytes) {
        km::Log::Errorf("CSVHelper WriteString {}: {}", path.string(), error);
        return false;
    }
    if (!km::AtomicWrite(path, *bytes, error)) {
        km::Log::Errorf("CSVHelper WriteString: {}", error);
        return false;
    }
    return true;
}

// Gives the largest key in the first column, not the number of rows: keys 1, 2 and 7 give 7. Lines
// whose first cell is not an integer, such as a row of names, are passed over, and the result does
// not go below 0.
int CSVHelper::GetDataCount(const std::filesystem::path& csvFolder, std::string_view csvName) {
    if (csvName.empty()) return 0;
    int count = 0;
    for (const std::string& line : SplitLines(ReadCSV(csvFolder, csvName))) {
        if (line.empty()) continue;
        const auto value = ParseKey(line);
        if (value && *value > count) count = *value;
    }
    return count;
}

// Dropping carriage returns first makes both line-ending styles split alike. Empty text still
// gives one empty line.
std::vector<std::string> CSVHelper::SplitLines(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        if (c != '\r') clean.push_back(c);
    }
    return Split(clean, '\n');
}

// Keeps empty parts, so n separators give n + 1 parts: "a,,b" gives "a", "" and "b". Quotes have
// no special meaning; a comma inside them splits too.
std::vector<std::string> CSVHelper::Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) break;
        parts.emplace_back(text.substr(start, at - start));
        start = at + 1;
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

CSVHelper::ColumnMap CSVHelper::ReadDataToDict(const std::vector<std::string>& lines, int dataIndex) {
    ColumnMap columns;
    if (dataIndex < 0 || lines.size() < static_cast<std::size_t>(dataIndex)) {
        km::Log::Errorf("CSVHelper ReadToDict csv lines count is error:{}", lines.size());
        return columns;
    }
    // A dataIndex of 0 passes the check above even without lines, and lines[0] is read next.
    if (lines.empty()) return columns;
    const std::vector<std::string> names = Split(lines[0], ',');
    // Only the first column of a repeated name is collected, so each list stays one per line.
    std::vector<std::vector<std::string>*> targets;
    for (const std::string& name : names) {
        const bool fresh = !columns.contains(name);
        // The address of this list is kept below, so the map must not move its elements when later
        // names are inserted.
        auto& list = columns[name];
        targets.push_back(fresh ? &list : nullptr);
    }
    for (std::size_t i = static_cast<std::size_t>(dataIndex); i < lines.size(); ++i) {
        // Skipped lines add no entry, so a position in a list is not a line number.
        if (lines[i].empty()) continue;
        const std::vector<std::string> cells = Split(lines[i], ',');
        for (std::size_t c = 0; c < targets.size(); ++c) {
            // A short row is filled with empty cells, which keeps the lists equally long; cells
            // beyond the named columns are dropped.
            if (targets[c]) targets[c]->push_back(c < cells.size() ? cells[c] : std::string());
        }
    }
    return columns;
}

std::optional<int> CSVHelper::ParseKey(std::string_view line) {
    const std::size_t comma = line.find(',');
    // Without a comma, find gives npos and substr takes the whole line.
    return ParseNumber<int>(line.substr(0, comma));
}

std::optional<int> CSVHelper::GetInt(std::string_view cell) {
    // A blank cell counts as 0 here, whereas ParseNumber would reject it.
    if (km::TrimBlanks(cell).empty()) return 0;
    return ParseNumber<int>(cell);
}

std::optional<float> CSVHelper::GetFloat(std::string_view cell) {
    if (km::TrimBlanks(cell).empty()) return 0.0f;
    return ParseNumber<float>(cell);
}

// Ignores ASCII case, so "TRUE" is true. A blank cell is false, and other words, including "1" and
// "0", give nullopt.
std::optional<bool> CSVHelper::GetBool(std::string_view cell) {
    const std::string_view s = km::TrimBlanks(cell);
    if (s.empty()) return false;
    std::string lower(s);
    for (char& c : lower)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<std::vector<int>> CSVHelper::GetIntArray(std::string_view cell) {
    return ParseArray<int>(cell);
}

std::optional<std::vector<float>> CSVHelper::GetFloatArray(std::string_view cell) {
    return ParseArray<float>(cell);
}

// Pieces keep their surrounding blanks; just the empty ones are dropped.
std::vector<std::string> CSVHelper::GetStringArray(std::string_view cell) {
    std::vector<std::string> out;
    for (std::string& piece : Split(cell, mSeparate)) {
        if (!piece.empty()) out.push_back(std::move(piece));
    }
    return out;
}

// Expects the form SetVecter3 writes: one leading character, then x&y&z. That character is dropped
// unchecked, so a cell without it loses its first digit or sign. An empty cell gives the zero
// vector, fewer than three parts give nullopt, and parts after the third are ignored.
std::optional<glm::vec3> CSVHelper::GetVecter3(std::string_view cell) {
    if (cell.empty()) return glm::vec3(0.0f);
    const std::vector<std::string> parts = Split(cell.substr(1), mSubSeparate);
    if (parts.size() < 3) return std::nullopt;
    const auto x = ParseNumber<float>(parts[0]);
    const auto y = ParseNumber<float>(parts[1]);
    const auto z = ParseNumber<float>(parts[2]);
    if (!x || !y || !z) return std::nullopt;
    return glm::vec3(*x, *y, *z);
}

std::optional<std::vector<glm::vec3>> CSVHelper::GetVecter3Array(std::string_view cell) {
    std::vector<glm::vec3> out;
    for (const std::string& piece : Split(cell, mSeparate)) {
        // SetArrayToVecter3 puts a separator before the first vector, which makes the first piece
        // empty.
        if (piece.empty()) continue;
        // Each piece is "x&y&z"; the vector reader expects one leading character first.
        const auto v = GetVecter3(std::string(1, mSeparate) + piece);
        if (!v) return std::nullopt;
        out.push_back(*v);
    }
    return out;
}

// Separators go between the values with none in front, unlike the vector writers.
std::string CSVHelper::SetArrayToInt(std::span<const int> values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += mSeparate;
        out += std::to_string(values[i]);
    }
    return out;
}

std::string CSVHelper::SetArrayToFloat(std::span<const float> values) {
    std::string out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += mSeparate;
        // Two decimals are kept, so a value read back may differ slightly from the one written.
        out += fmt::format("{:.2f}", values[i]);
    }
    return out;
}

// Empty strings are left out, as GetStringArray would drop them anyway, so later elements move up.
// A string that contains the separator comes back as several.
std::string CSVHelper::SetArrayToString(std::span<const std::string> values) {
    std::string out;
    for (const std::string& v : values) {
        if (v.empty()) continue;
        if (!out.empty()) out += mSeparate;
        out += v;
    }
    return out;
}

std::string CSVHelper::SetArrayToVecter3(std::span<const glm::vec3> values) {
    // A lone separator stands for the empty list; GetVecter3Array splits it into two empty pieces
    // and returns no vectors.
    if (values.empty()) return std::string(1, mSeparate);
    std::string out;
    for (const glm::vec3& v : values) {
        out += mSeparate;
        out += VectorText(v);
    }
    return out;
}

std::string CSVHelper::SetVecter3(const glm::vec3& value) {
    return std::string(1, mSeparate) + VectorText(value);
}

std::string CSVHelper::FloatText(float value) {
    // Gives the shortest text that reads back as the same float, rather than the fixed two
    // decimals of the array writers.
    return fmt::format("{}", value);
}

// Works from both ends inwards: "System.Int32[]" loses its prefix, then its brackets, matches
// "Int32" and becomes "int[]".
std::string CSVHelper::GetTypeName(std::string_view typeName) {
    std::string_view base = typeName;
    if (base.starts_with("System.")) base.remove_prefix(7);
    std::string_view suffix;
    if (base.ends_with("[]")) {
        suffix = "[]";
        base.remove_suffix(2);
    }
    const char* word = nullptr;
    if (base == "Int32")
        word = "int";
    else if (base == "Single")
        word = "float";
    else if (base == "Boolean")
        word = "bool";
    else if (base == "String")
        word = "string";
    // An unmatched name comes back whole, prefix and brackets included, because base was only a
    // shortened view of it.
    if (!word) return std::string(typeName);
    return std::string(word) + std::string(suffix);
}

}  // namespace tarvo
