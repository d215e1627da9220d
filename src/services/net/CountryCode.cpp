/*
 * Looks codes up by binary search in a constant table whose size and order are checked at compile
 * time.
 */
#include "services/net/CountryCode.h"

#include <algorithm>
#include <array>

namespace corvane {
namespace {

constexpr std::pair<std::string_view, int> kCodes[] = {
#include "services/net/CountryCodeTable.inc"
};

static_assert(std::size(kCodes) == 249);
static_assert(std::is_sorted(std::begin(kCodes), std::end(kCodes),
                             [](const auto& a, const auto& b) { return a.first < b.first; }));

}  // namespace

int CountryCode::ToNumeric(std::string_view alpha2) {
    const auto* it =
        std::lower_bound(std::begin(kCodes), std::end(kCodes), alpha2,
                         [](const auto& entry, std::string_view key) { return entry.first < key; });
    // lower_bound gives the first entry not below the key, so a match must be confirmed: "AB"
    // stops at "AD" and "fr" runs past the end, and both give 0.
    return it != std::end(kCodes) && it->first == alpha2 ? it->second : 0;
}

std::span<const std::pair<std::string_view, int>> CountryCode::Table() {
    return kCodes;
}

}  // namespace corvane
