#pragma once
// StreamComposer: turns a text of ';'-separated cells into a dictionary of table rows, by the
// row type registered under "Qel.Test.TableHeader_<name>". The build registers no row type, so
// every call answers null; tests register their own.
//
// A row type lists its properties in order, each with a parser from a cell (the registered
// conversions: numbers, bool, text, or an enumeration by member name). Rows are made from the
// cells in turn, as many as whole rows fit (leftover cells are ignored), and keyed by their "ID"
// property (whose text form is the key). A cell that its property cannot read fails the whole
// call with "<type> : empty table column" (the property type's name), a second row with the same
// ID with "duplicate ID <id>"; the failure is logged as one line and the answer is null.

#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Qel::Test {

// One row: property name -> the value as read back to text by its conversion.
struct ComposedRow {
    std::map<std::string, std::string> values;
};
// Rows by their ID, in ID order.
using ComposedTable = std::map<std::string, ComposedRow>;

struct RowProperty {
    std::string name;
    std::string typeName;  // as the failure line names it ("Int32", "Single", an enum's name)
    // The value read from a cell (as text), or nothing when the cell cannot be read.
    std::function<std::optional<std::string>(std::string_view cell)> convert;
};

class StreamComposer {
public:
    static constexpr const char* kRowTypePrefix = "Qel.Test.TableHeader_";

    // Reads the stream to its end (a read error gives the empty text), then as below.
    static std::shared_ptr<ComposedTable> Compose(const std::string& name, std::istream& stream);
    static std::shared_ptr<ComposedTable> Compose(const std::string& name, std::string_view data);

    // The conversion of one cell to a type: "{0} : empty table column" with the type's name when
    // it cannot be read. Known types: Int32, Int64, Single, Double, Boolean, String.
    static std::optional<std::string> ConvertStringToTypeInstance(std::string_view typeName,
                                                                  std::string_view data, std::string& error);
    // A property of a standard type (one of the names above).
    static RowProperty Property(std::string name, std::string typeName);
    // A property of an enumeration type, read by member name.
    static RowProperty EnumProperty(std::string name, std::string typeName, std::vector<std::string> members);

    // Row types by full name ("Qel.Test.TableHeader_<name>"); tests register and reset them.
    static void RegisterRowType(const std::string& fullName, std::vector<RowProperty> properties);
    static void ResetRowTypes();
};

}  // namespace Qel::Test
