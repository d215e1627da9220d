#pragma once
// Small text helpers shared by readers of text formats.

#include <string_view>

namespace km {

// `s` without leading and trailing spaces and tabs.
constexpr std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace km
