/*
 * Splits a text at semicolons and fills rows from the cells by the property list of a registered
 * row type. RegisterRowType and ResetRowTypes change one shared map that Compose reads, so a type
 * has to be registered before a table of its name is composed. Each RowProperty carries its parser
 * as a function, built by Property or EnumProperty, which lets Compose handle the types alike. A
 * bad cell or a repeated ID discards the whole table built so far.
 */
#include "tools/BundleTest/StreamComposer.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace Qel::Test {
namespace {

using RowTypes = std::map<std::string, std::vector<RowProperty>, std::less<>>;

// A function-local static, so the map exists for its first caller whatever the order of static
// initialisation.
RowTypes& Types() {
    static km::Resettable<RowTypes> types("tools.streamComposer.rowTypes", km::ResetLayer::Game);
    return *types;
}

std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Parses the whole cell and prints the number back, so different spellings share one text: " +007
// " becomes "7". "12x", an empty cell and an out-of-range value such as 2147483648 for int32_t
// give nothing. Floating-point values are printed with the stream's default six significant
// digits.
template <class T>
std::optional<std::string> ReadNumber(std::string_view cell) {
    cell = Trim(cell);
    // std::from_chars accepts a minus sign but not a plus, so a leading plus is dropped first.
    if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
    T value{};
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    if (cell.empty() || ec != std::errc() || end != cell.data() + cell.size()) return std::nullopt;
    std::ostringstream out;
    out << value;
    return out.str();
}

std::optional<std::string> ReadBool(std::string_view cell) {
    std::string s(Trim(cell));
    // The unsigned char parameter matters, because std::tolower is undefined for negative char
    // values.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s == "true") return "True";
    if (s == "false") return "False";
    return std::nullopt;
}

}  // namespace

std::optional<std::string> StreamComposer::ConvertStringToTypeInstance(std::string_view typeName,
                                                                       std::string_view data,
                                                                       std::string& error) {
    std::optional<std::string> value;
    // "String" takes the cell untrimmed and cannot fail, even when it is empty. An unknown type
    // name leaves value unset and so gives the same error as an unreadable cell.
    if (typeName == "Int32")
        value = ReadNumber<int32_t>(data);
    else if (typeName == "Int64")
        value = ReadNumber<int64_t>(data);
    else if (typeName == "Single")
        value = ReadNumber<float>(data);
    else if (typeName == "Double")
        value = ReadNumber<double>(data);
    else if (typeName == "Boolean")
        value = ReadBool(data);
    else if (typeName == "String")
        value = std::string(data);
    if (!value) error = std::string(typeName) + " : empty table column";
    return value;
}

RowProperty StreamComposer::Property(std::string name, std::string typeName) {
    RowProperty p{std::move(name), typeName, {}};
    // Captures its own copy of the type name, so the property can outlive the arguments. The error
    // text is dropped because Compose logs its own line.
    p.convert = [typeName](std::string_view cell) {
        std::string ignored;
        return ConvertStringToTypeInstance(typeName, cell, ignored);
    };
    return p;
}

RowProperty StreamComposer::EnumProperty(std::string name, std::string typeName,
                                         std::vector<std::string> members) {
    RowProperty p{std::move(name), std::move(typeName), {}};
    // Blanks around the cell are ignored, but case must match a member exactly.
    p.convert = [members = std::move(members)](std::string_view cell) -> std::optional<std::string> {
        const std::string_view member = Trim(cell);
        for (const std::string& m : members)
            if (m == member) return m;
        return std::nullopt;
    };
    return p;
}

void StreamComposer::RegisterRowType(const std::string& fullName, std::vector<RowProperty> properties) {
    // Registering a name again replaces its earlier property list.
    Types()[fullName] = std::move(properties);
}

void StreamComposer::ResetRowTypes() {
    Types().clear();
}

std::shared_ptr<ComposedTable> StreamComposer::Compose(const std::string& name, std::istream& stream) {
    std::string text(std::istreambuf_iterator<char>(stream), {});
    if (stream.bad()) text.clear();
    return Compose(name, text);
}

std::shared_ptr<ComposedTable> StreamComposer::Compose(const std::string& name, std::string_view data) {
    std::vector<std::string_view> cells;
    // n semicolons give n + 1 cells: "1;a;" gives "1", "a" and an empty one, and an empty text
    // gives one empty cell. The cells are views into data, not copies.
    for (size_t start = 0;;) {
        const size_t semi = data.find(';', start);
        cells.push_back(
            data.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
        if (semi == std::string_view::npos) break;
        start = semi + 1;
    }
    const auto type = Types().find(kRowTypePrefix + name);
    // An unregistered name gives null without a log line, unlike the failures below.
    if (type == Types().end()) return nullptr;
    const std::vector<RowProperty>& props = type->second;
    const auto id =
        std::find_if(props.begin(), props.end(), [](const RowProperty& p) { return p.name == "ID"; });
    if (props.empty() || id == props.end()) {
        km::Log::Errorf("StreamComposer: the row type {} has no ID property", type->first);
        return nullptr;
    }
    auto table = std::make_shared<ComposedTable>();
    // Whole-number division: 7 cells over 3 properties make 2 rows and leave 1 cell. Fewer cells
    // than properties give an empty table, not null.
    const size_t rows = cells.size() / props.size();
    size_t cell = 0;
    for (size_t r = 0; r < rows; ++r) {
        ComposedRow row;
        for (const RowProperty& p : props) {
            // A property without a convert function counts as unreadable.
            std::optional<std::string> value = p.convert ? p.convert(cells[cell]) : std::nullopt;
            ++cell;
            if (!value) {
                km::Log::Errorf("StreamComposer: {} : empty table column", p.typeName);
                return nullptr;
            }
            row.values[p.name] = std::move(*value);
        }
        // Copied out before the row is moved into the table. The key is the converted text, so
        // Int32 cells "7" and "+07" clash, and the map sorts "10" before "9".
        const std::string key = row.values[id->name];
        if (!table->emplace(key, std::move(row)).second) {
            km::Log::Errorf("StreamComposer: duplicate ID {} in {}", key, type->first);
            return nullptr;
        }
    }
    return table;
}

}  // namespace Qel::Test
