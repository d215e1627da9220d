#pragma once
// The editor's JSON-backed player record. It has no fields yet; any JSON object reads as it.

#include <string>
#include <string_view>

class PlayerData {
public:
    // A fresh record when `str` is not a JSON object (one log line).
    static PlayerData ParseFrom(std::string_view str);
    std::string ToString() const;
};
