// The ISO 3166-1 table: equal to the installed iso-codes data, and its lookups.
#include "services/net/CountryCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using corvane::CountryCode;

// Compares the built-in country table with the installed iso-codes data, both brought into maps
// from two-letter code to number, then checks single lookups. The comparison is skipped on a
// machine without that data.
TEST(CountryCodeTest, TheTableEqualsTheInstalledIsoCodesData) {
    const std::filesystem::path data = "/usr/share/iso-codes/json/iso_3166-1.json";
    if (!std::filesystem::exists(data)) GTEST_SKIP() << "the iso-codes data is not installed";
    std::ifstream in(data);
    const nlohmann::json doc = nlohmann::json::parse(in);
    std::map<std::string, int> expected;
    // The data holds the number as text with leading zeros, so "004" becomes 4, as the table has
    // it for AF.
    for (const auto& e : doc.at("3166-1"))
        expected[e.at("alpha_2").get<std::string>()] = std::stoi(e.at("numeric").get<std::string>());
    std::map<std::string, int> table;
    for (const auto& [alpha2, numeric] : CountryCode::Table())
        table[std::string(alpha2)] = numeric;
    EXPECT_EQ(expected.size(), 249u);
    EXPECT_EQ(table, expected);
}

TEST(CountryCodeTest, LookupsAreExact) {
    // Zero means no match: lower or mixed case, an unknown code, and any length other than two all
    // give it.
    const std::pair<const char*, int> cases[] = {
        {"FR", 250}, {"AF", 4}, {"DE", 276}, {"US", 840}, {"AX", 248}, {"ZW", 716}, {"AD", 20},
        {"fr", 0},   {"XX", 0}, {"", 0},     {"F", 0},    {"FRA", 0},  {"Fr", 0},
    };
    for (const auto& [code, numeric] : cases)
        EXPECT_EQ(CountryCode::ToNumeric(code), numeric) << code;
}

}  // namespace
