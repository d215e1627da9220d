#pragma once
// corvane::CountryCode: ISO 3166-1 alpha-2 codes to their numeric codes, all 249 codes of the
// standard ("FR" 250, "AF" 4, "US" 840). The lookup is exact: codes are upper case, and a code
// that is not in the table gives 0. The table is a constant (CountryCodeTable.inc, written by
// scripts/country_codes.py from Debian's iso-codes data).

#include <span>
#include <string_view>
#include <utility>

namespace corvane {

class CountryCode {
public:
    static int ToNumeric(std::string_view alpha2);
    // Every (alpha-2, numeric) pair, sorted by the alpha-2 code.
    static std::span<const std::pair<std::string_view, int>> Table();
};

}  // namespace corvane
