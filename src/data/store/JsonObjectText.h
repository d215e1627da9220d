#pragma once
// ParseJsonObject: reads a stored text that must hold one JSON object (the local stores' files).
// False with the reason in `error` ("not valid JSON", "the JSON is not an object"); never throws.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Qel::Data {

inline bool ParseJsonObject(std::string_view text, nlohmann::ordered_json& root, std::string& error) {
    root = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!root.is_object()) {
        error = "the JSON is not an object";
        return false;
    }
    return true;
}

}  // namespace Qel::Data
