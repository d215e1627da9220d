/*
 * Converts the list of number and action pairs to JSON text and back. Reading is strict about
 * types but lenient about missing keys, and it reports the first problem through the error text.
 */
#include "services/net/network/HttpData_No.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace Qel::Network {
namespace {

using Json = nlohmann::ordered_json;

// An absent or null key counts as success and leaves `out` as it was, which for the caller is the
// element's default 0.
bool ReadInt(const Json& obj, const char* key, int32_t& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    // Unsigned values are checked before the int64_t conversion below: 18446744073709551615 would
    // turn into -1 there and pass the range test.
    if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT32_MAX))) {
        error = std::string("\"") + key + "\" is not a 32-bit integer";
        return false;
    }
    const int64_t v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
        error = std::string("\"") + key + "\" is not a 32-bit integer";
        return false;
    }
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

std::string HttpData_No::ToJson() const {
    Json list = Json::array();
    for (const HttpDataNoElement& e : httpNo) {
        Json item = Json::object();
        // ordered_json writes keys in insertion order, so "no" comes before "act" in the text.
        item["no"] = e.no;
        item["act"] = e.act;
        list.push_back(std::move(item));
    }
    Json root = Json::object();
    root["httpNo"] = std::move(list);
    return root.dump();
}

bool HttpData_No::FromJson(std::string_view json, std::string& error) {
    // With exceptions off, a syntax error comes back as a discarded value, which has to be tested
    // before any other use of root.
    Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "the JSON is not an object";
        return false;
    }
    // Entries gather in a local list and move into httpNo only at the end, so a failure at any
    // entry leaves the object's previous numbers intact.
    std::vector<HttpDataNoElement> parsed;
    auto list = root.find("httpNo");
    if (list != root.end() && !list->is_null()) {
        if (!list->is_array()) {
            error = "\"httpNo\" is not an array";
            return false;
        }
        parsed.reserve(list->size());
        for (const Json& item : *list) {
            if (!item.is_object()) {
                error = "an entry of \"httpNo\" is not an object";
                return false;
            }
            HttpDataNoElement e;
            if (!ReadInt(item, "no", e.no, error) || !ReadInt(item, "act", e.act, error)) return false;
            parsed.push_back(e);
        }
    }
    httpNo = std::move(parsed);
    return true;
}

}  // namespace Qel::Network
