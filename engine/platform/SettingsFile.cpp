/*
 * Flattens the text values of a JSON object into one map from dotted key to value, which the
 * lookups then read. Load hands the file's text to Parse; both empty the map first, so keys from
 * an earlier load or Set do not survive a failed one.
 */
#include "engine/platform/SettingsFile.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/FileIO.h"

namespace km {
namespace {

using Values = std::map<std::string, std::string, std::less<>>;

Values& S() {
    static Resettable<Values> s("km.platform.settings", ResetLayer::Core);
    return *s;
}

// Recurses with the path so far as prefix: {"net":{"host":"h"}} is entered with "net." and stores
// "net.host" = "h". Numbers, booleans, arrays and null are passed over. If two spellings give the
// same dotted key, the one visited last stays.
void Collect(const json::Json& object, const std::string& prefix, Values& out) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string key = prefix + it.key();
        if (it->is_object())
            Collect(*it, key + ".", out);
        else if (it->is_string())
            out[key] = it->get<std::string>();
    }
}

}  // namespace

bool SettingsFile::Parse(std::string_view text) {
    Values& v = S();
    v.clear();
    // Parse logs the line for a text that is not JSON.
    std::optional<json::Json> doc = json::Parse(text);
    if (!doc) return false;
    if (!doc->is_object()) {
        Log::Errorf("Settings: {} is not a JSON object; ignored", kFileName);
        return false;
    }
    Collect(*doc, "", v);
    return true;
}

bool SettingsFile::Load(const std::filesystem::path& file) {
    S().clear();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return false;
    std::optional<std::string> text = ReadFileText(file);
    if (!text) {
        Log::Errorf("Settings: cannot read {}; ignored", file.string());
        return false;
    }
    return Parse(*text);
}

std::string SettingsFile::Get(std::string_view key) {
    const Values& v = S();
    auto it = v.find(key);
    // A copy, so it stays valid when the map is emptied.
    return it == v.end() ? std::string() : it->second;
}

void SettingsFile::Set(std::string_view key, std::string_view value) {
    S()[std::string(key)] = std::string(value);
}

void SettingsFile::Reset() {
    S().clear();
}

}  // namespace km
