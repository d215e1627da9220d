/*
 * Holds the non-template helpers of the record reader and writer: parsing and dumping text,
 * logging mismatches and preparing floats.
 */
#include "engine/json/JsonRecord.h"

#include "engine/core/Log.h"
#include "engine/json/JsonText.h"

namespace km::json {

std::optional<Json> Parse(std::string_view text) {
    std::string why;
    auto value = ParseText<Json>(text, why);
    if (!value) Log::Errorf("json: the text is not valid JSON ({})", why);
    return value;
}

std::string Dump(const Json& value) {
    // Invalid UTF-8 is written as the replacement character; the library's default handler would
    // throw.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace detail {

void LogMismatch(std::string_view field, std::string_view expected, const Json& got) {
    Log::Errorf("json: field \"{}\" should be {} but is {}; default kept", field, expected, got.type_name());
}

// Widening 0.1f directly would print as 0.10000000149011612; going through its shortest text "0.1"
// gives the double 0.1.
double FloatToJsonNumber(float value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}

}  // namespace detail
}  // namespace km::json
