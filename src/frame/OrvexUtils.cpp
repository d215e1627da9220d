/*
 * Cuts asset names out of paths and separated pairs, and tests for blank text, without keeping
 * state.
 */
#include "frame/OrvexUtils.h"

namespace {

// The two parts of `s` when it splits at `sep` into exactly two.
std::optional<std::pair<std::string, std::string>> SplitTwo(std::string_view s, char sep) {
    const size_t first = s.find(sep);
    // A second separator rejects the text: with ':' "a:b" gives "a" and "b", "a:b:c" gives
    // nothing, and ":b" gives an empty first part.
    if (first == std::string_view::npos || s.find(sep, first + 1) != std::string_view::npos)
        return std::nullopt;
    return std::pair{std::string(s.substr(0, first)), std::string(s.substr(first + 1))};
}

}  // namespace

std::optional<std::string> OrvexUtils::findDefaultHandle(std::string_view s, char charSp) {
    auto parts = SplitTwo(s, charSp);
    if (!parts) return std::nullopt;
    return parts->first;
}

std::optional<std::string> OrvexUtils::findAssetName(std::string_view s, char charSp) {
    auto parts = SplitTwo(s, charSp);
    if (!parts) return std::nullopt;
    return parts->second;
}

std::string OrvexUtils::getAssetName(std::string_view part_path) {
    const size_t slash = part_path.rfind('/');
    std::string name(slash == std::string_view::npos ? part_path : part_path.substr(slash + 1));
    // The search resumes at the cut, so repeated suffixes go too: "a.ab.ab" becomes "a.ab", then
    // "a".
    for (size_t at = name.find(".ab"); at != std::string::npos; at = name.find(".ab", at))
        name.erase(at, 3);
    return name;
}

bool OrvexUtils::isNullOrEmprty(std::string_view s) {
    if (s.empty()) return true;
    // No trimming is done, so " none" with a leading space is not blank.
    if (s.size() != 4) return false;
    static constexpr char kNone[] = "none";
    for (size_t i = 0; i < 4; ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kNone[i]) return false;
    }
    return true;
}

bool OrvexUtils::isNullOrEmprty(const char* s) {
    // Null is tested first because a string_view cannot be built from it; the explicit conversion
    // selects the other overload instead of recursing.
    return s == nullptr || isNullOrEmprty(std::string_view(s));
}
