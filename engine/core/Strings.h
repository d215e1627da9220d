#pragma once
// Small text helpers shared by readers of text formats.

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace km {

// `s` without leading and trailing spaces and tabs.
constexpr std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// `text` split at every `sep`, empty pieces kept: "a||b" gives "a", "", "b"; "" gives one empty
// piece. The pieces point into `text`.
inline std::vector<std::string_view> SplitText(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(sep, start)) != std::string_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// The whole of `s` read as a decimal integer of 32 bits: an optional '-' followed by digits and
// nothing else. Empty, blanks, '+', other characters or a value out of range: nullopt.
inline std::optional<int32_t> ParseInt32(std::string_view s) {
    int32_t value = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace km
