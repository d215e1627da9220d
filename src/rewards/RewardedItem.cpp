/*
 * Reads a reward text in two passes of the same splitter, first on '|' and then on ':' inside each
 * part. An entry is added with its default values before its part is parsed, so a part that fails
 * still takes up a place in the result.
 */
#include "rewards/RewardedItem.h"

#include <array>
#include <charconv>
#include <string>

#include "engine/core/Log.h"

namespace {

bool ParseInt(std::string_view text, int32_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so without the end check "12x" would
    // pass as 12.
    return !text.empty() && ec == std::errc() && p == end;
}

// The parts of `str` between `sep`, empty ones included.
std::vector<std::string_view> Split(std::string_view str, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = str.find(sep, start);
        if (at == std::string_view::npos) {
            // The tail is a part even when empty: "a|" gives "a" and "".
            parts.push_back(str.substr(start));
            return parts;
        }
        parts.push_back(str.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

std::vector<RewardedItem> RewardedItem::GetRewardedItem(std::string_view str) {
    std::vector<RewardedItem> items;
    if (str.empty()) return items;
    for (std::string_view part : Split(str, '|')) {
        if (part.empty()) continue;
        items.emplace_back().CreateReward(part);
    }
    return items;
}

void RewardedItem::CreateReward(std::string_view str) {
    const std::vector<std::string_view> pieces = Split(str, ':');
    if (pieces.size() != 3) return;
    // Parsed aside, so a bad third piece leaves the entry at its defaults, not half filled.
    std::array<int32_t, 3> values{};
    for (size_t i = 0; i < 3; ++i)
        if (!ParseInt(pieces[i], values[i])) {
            km::Log::Errorf("RewardedItem.CreateReward: '{}' is not three decimal numbers", std::string(str));
            return;
        }
    type = static_cast<RewardedItemType>(values[0]);
    subType = values[1];
    num = values[2];
}
