#pragma once
// Asset-name and text helpers.

#include <optional>
#include <string>
#include <string_view>

class OrvexUtils {
public:
    // `s` split at `charSp`: with exactly two parts, the first (the group, or default handle);
    // none otherwise.
    static std::optional<std::string> findDefaultHandle(std::string_view s, char charSp);
    // The same, giving the second part (the asset name).
    static std::optional<std::string> findAssetName(std::string_view s, char charSp);
    // The text after the last '/' (all of it without one) with every ".ab" removed.
    static std::string getAssetName(std::string_view part_path);
    // True for a missing or empty text and for "none" in any letter case.
    static bool isNullOrEmprty(std::string_view s);
    static bool isNullOrEmprty(const char* s);
};
