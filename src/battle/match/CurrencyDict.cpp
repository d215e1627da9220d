/*
 * Cuts price text with one splitter, first into entries and then into fields, all as views into
 * the caller's text, and keeps an entry once its first three fields convert.
 */
#include "battle/match/CurrencyDict.h"

#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Log.h"

namespace {

std::optional<int32_t> WholeNumber(std::string_view text) {
    int32_t v = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, v);
    // A partial conversion counts as failure: "12a" stops before the end, and a value beyond
    // int32_t sets ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

// Returns at least one part and keeps empty ones: "a||b" gives "a", "" and "b".
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(sep, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

}  // namespace

std::map<int32_t, Qel::Data::Currency> GetCurrencyDict(std::string_view str) {
    std::map<int32_t, Qel::Data::Currency> prices;
    if (str.empty()) return prices;
    for (std::string_view entry : Split(str, '|')) {
        if (entry.empty()) continue;
        const std::vector<std::string_view> fields = Split(entry, ':');
        std::optional<int32_t> key, type, value;
        // Fields after the third are ignored, so "1:2:30:9" reads as key 1, type 2, value 30.
        if (fields.size() >= 3) {
            key = WholeNumber(fields[0]);
            type = WholeNumber(fields[1]);
            value = WholeNumber(fields[2]);
        }
        if (!key || !type || !value) {
            km::Log::Errorf("GetCurrencyDict: price entry '{}' is not key:type:value, skipped", entry);
            continue;
        }
        prices.try_emplace(*key, Qel::Data::Currency{static_cast<CurrencyType>(*type), *value});
    }
    return prices;
}
