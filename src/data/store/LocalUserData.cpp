/*
 * Writes the level record as JSON text and reads it back. Reading fills a separate LocalUser and
 * moves it into the object only after the checks have passed, so a failed read leaves the current
 * record as it was. Integer fields go through ReadInt, which turns a wrong type or an oversized
 * number into an error text naming the key.
 */
#include "data/store/LocalUserData.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "data/store/JsonObjectText.h"

namespace Qel::Data {
namespace {

using Json = nlohmann::ordered_json;

// Reads an integer key into `out` when present (absent or null keeps the default).
template <class Int>
bool ReadInt(const Json& obj, const char* key, Int& out, std::string& error) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return true;
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    // An unsigned value above the int64 range would read back wrapped to a negative one.
    const bool huge = it->is_number_unsigned() && it->template get<uint64_t>() > uint64_t(INT64_MAX);
    auto v = it->template get<int64_t>();
    // The value is compared with the limits of the target type before it is narrowed. For the
    // int16_t "Medal", 40000 fits in v but exceeds 32767, so it is refused here; a plain cast
    // would store -25536.
    if (huge || v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<Int>(v);
    return true;
}

}  // namespace

std::string LocalUserData::ToJson() const {
    Json medals = Json::array();
    for (const auto& m : user.levelMedal) {
        Json e = Json::object();
        // ordered_json keeps insertion order, so the order of these assignments is the key order
        // in the file.
        e["ID"] = m.ID;
        e["Medal"] = m.Medal;
        medals.push_back(std::move(e));
    }
    Json u = Json::object();
    u["mute"] = user.mute;
    u["level"] = user.level;
    u["levelPractice"] = user.levelPractice;
    u["levelMedal"] = std::move(medals);
    Json root = Json::object();
    root["user"] = std::move(u);
    return root.dump();
}

bool LocalUserData::FromJson(std::string_view json, std::string& error) {
    Json root;
    if (!ParseJsonObject(json, root, error)) return false;
    // Starts from the member defaults, so a key missing from the text ends up as 0 and not as the
    // value held before the call.
    LocalUser parsed;
    auto u = root.find("user");
    if (u != root.end() && !u->is_null()) {
        if (!u->is_object()) {
            error = "\"user\" is not an object";
            return false;
        }
        // The || stops at the first key that fails, so the error text belongs to that key.
        if (!ReadInt(*u, "mute", parsed.mute, error) || !ReadInt(*u, "level", parsed.level, error) ||
            !ReadInt(*u, "levelPractice", parsed.levelPractice, error))
            return false;
        auto medals = u->find("levelMedal");
        if (medals != u->end() && !medals->is_null()) {
            if (!medals->is_array()) {
                error = "\"levelMedal\" is not an array";
                return false;
            }
            parsed.levelMedal.reserve(medals->size());
            for (const auto& e : *medals) {
                if (!e.is_object()) {
                    error = "an entry of \"levelMedal\" is not an object";
                    return false;
                }
                // A fresh entry per element: one without "Medal" gets 0, not its neighbour's
                // medal. Entries with the same ID are both kept, in file order.
                MedalData m;
                if (!ReadInt(e, "ID", m.ID, error) || !ReadInt(e, "Medal", m.Medal, error)) return false;
                parsed.levelMedal.push_back(m);
            }
        }
    }
    user = std::move(parsed);
    return true;
}

}  // namespace Qel::Data
