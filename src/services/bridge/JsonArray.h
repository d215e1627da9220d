#pragma once
// JsonArray<T>: a list of records as it travels in a billing callback, {"items": [record, ...]}.
// A missing "items" reads as an empty list; text that is not a JSON object reads as nothing
// (one log line).

#include <optional>
#include <string_view>
#include <vector>

#include "engine/json/JsonRecord.h"

template <class T>
struct JsonArray {
    std::vector<T> items;
    template <class V>
    void Fields(V& v) {
        v("items", items);
    }
    static std::optional<JsonArray> FromJson(std::string_view jsonString) {
        return km::json::Read<JsonArray>(jsonString);
    }
};
