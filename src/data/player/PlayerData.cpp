/*
 * Checks that text parses as a JSON object, logging otherwise, and writes the record as an empty
 * object.
 */
#include "data/player/PlayerData.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

PlayerData PlayerData::ParseFrom(std::string_view str) {
    // Without exceptions, malformed text yields a discarded value.
    const nlohmann::json json = nlohmann::json::parse(str, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        km::Log::Error("PlayerData ParseFrom failed: not a JSON object");
    }
    return PlayerData{};
}

std::string PlayerData::ToString() const {
    return nlohmann::json::object().dump();
}
