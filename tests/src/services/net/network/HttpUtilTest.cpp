// The request layer's URL encoding and parsing, and the 16-bit value record.
#include "services/net/network/HttpUtil.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "services/net/network/UInt16Converter.h"

namespace {

using Qel::Network::HttpUtil;
using Qel::Network::NameValues;

// Exercises the request layer's text helpers by tables of input and expected output. Encoding
// works on characters decoded from UTF-8, not on bytes, and parsing splits an address into its
// base and its name and value pairs without decoding them. Missing input is kept apart from empty
// input.
TEST(HttpUtilTest, EncodesEachCharacterByItsClass) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // The last character here is U+1F600. Less 0x10000 that is 0xF600, whose upper ten bits 0x3D
    // and lower ten 0x200 give the surrogates d83d and de00.
    const Case cases[] = {
        {"a b&c", "a+b%26c"},
        {"\xC3\xA9", "%u00e9"},                // 233
        {"\xE2\x82\xAC", "%u20ac"},            // 8364
        {"!'()*-._", "!'()*-._"},              // kept
        {"AZaz09", "AZaz09"},                  // kept
        {"~=?/\"", "%7e%3d%3f%2f%22"},         // everything else below 128: %HH
        {"\n", "%0a"},                         // control characters too
        {"\xF0\x9F\x98\x80", "%ud83d%ude00"},  // beyond the basic plane: its two surrogates
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HttpUtil::UrlEncodeUnicode(c.text), c.encoded) << c.text;
    EXPECT_EQ(HttpUtil::UrlEncodeUnicode(std::nullopt), std::nullopt);
    EXPECT_EQ(HttpUtil::UrlEncodeUnicodeToBytes(std::nullopt), std::nullopt);
}

TEST(HttpUtilTest, OneCharacterWithoutUnicodeStopsAbove255) {
    // The text starts with a letter to show that encoding appends, and that a refused character
    // leaves it untouched.
    std::string out = "x";
    std::string error;
    EXPECT_FALSE(HttpUtil::UrlEncodeChar(300, out, false, &error));
    EXPECT_EQ(error, "c must be less than 256");
    EXPECT_EQ(out, "x");
    // In this mode 233 is written as a single byte, %e9, where the Unicode encoding of whole texts
    // gives %u00e9.
    EXPECT_TRUE(HttpUtil::UrlEncodeChar(233, out, false, &error));
    EXPECT_TRUE(HttpUtil::UrlEncodeChar(300, out, true, &error));
    EXPECT_EQ(out, "x%e9%u012c");
}

TEST(HttpUtilTest, ParsesParametersAndAddresses) {
    NameValues p;
    HttpUtil::ParseParameter("a=1&b=2&c", p);
    EXPECT_EQ(p, (NameValues{{"a", "1"}, {"b", "2"}}));
    // The list is replaced, not extended. A name starts after the blank, so only y is left of the
    // first pair. The value runs from the first equals sign, giving a=b. Pairs with an empty name
    // or value are dropped, and %26 stays encoded.
    HttpUtil::ParseParameter("x y=1&&k=a=b&=v&e=&w_1=%26", p);
    EXPECT_EQ(p, (NameValues{{"y", "1"}, {"k", "a=b"}, {"w_1", "%26"}}));
    HttpUtil::ParseParameter(std::string(200000, 'a') + "=" + std::string(200000, 'b'), p);
    ASSERT_EQ(p.size(), 1u) << "long texts parse without a deep recursion";
    EXPECT_EQ(p[0].second.size(), 200000u);

    struct Case {
        std::optional<std::string> url;
        bool ok;
        std::string base;
        NameValues params;
    };
    // Only the first question mark splits the address, so a later one stays in the value, as in
    // 2?c=3. An empty address is valid, a missing one is an error.
    const Case cases[] = {
        {"http://h/p", true, "http://h/p", {}},
        {"http://h/p?", true, "http://h/p", {}},
        {"http://h/p?a=1&b=2?c=3", true, "http://h/p", {{"a", "1"}, {"b", "2?c=3"}}},
        {"", true, "", {}},
        {std::nullopt, false, "", {}},
    };
    for (const Case& c : cases) {
        // Old contents are put in first, so a successful parse must overwrite both, even when the
        // address has no parameters.
        std::string base = "old";
        NameValues params{{"old", "1"}};
        std::string error;
        const bool ok = HttpUtil::ParseUrl(c.url, base, params, &error);
        EXPECT_EQ(ok, c.ok) << c.url.value_or("nothing");
        if (!ok) {
            EXPECT_NE(error.find("url"), std::string::npos);
            continue;
        }
        EXPECT_EQ(base, c.base);
        EXPECT_EQ(params, c.params);
    }
}

TEST(HttpUtilTest, TheSixteenBitRecordSharesItsTwoBytes) {
    Qel::Network::UInt16Converter c = uint16_t{0x1234};
    // Byte1 is the low byte and Byte2 the high one, which relies on little-endian storage.
    // Changing Byte2 to 0xAB therefore turns 0x1234 into 0xAB34.
    EXPECT_EQ(c.Byte1, 0x34);
    EXPECT_EQ(c.Byte2, 0x12);
    c.Byte2 = 0xAB;
    const uint16_t back = c;
    EXPECT_EQ(back, 0xAB34);
}

}  // namespace
