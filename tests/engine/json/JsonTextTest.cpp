// The one parse of outside JSON: refusals come back as text, never as an exception, and the
// depth count that guards the readers' recursion is not fooled by brackets inside strings.
#include <gtest/gtest.h>

#include <string>

#include "engine/json/JsonText.h"

namespace km::json {
namespace {

TEST(JsonTextTest, NestingDepthCountsArraysAndObjectsOutsideStrings) {
    struct Case {
        std::string text;
        int depth;
    };
    const Case cases[] = {
        {"1", 0},
        {R"({"a": [1, {"b": []}]})", 4},
        {R"(["[[[[", "{{{"])", 1},
        {R"(["a \"[[[[ quoted", "\\", [[]]])", 3},  // an escaped quote does not end the string
        {R"(]]]][[)", 2},                           // stray closers do not go below zero
        {std::string(300, '[') + std::string(300, ']'), kMaxDepth + 1},  // counting stops past the limit
    };
    for (const Case& c : cases)
        EXPECT_EQ(NestingDepth(c.text), c.depth) << c.text.substr(0, 40);
}

TEST(JsonTextTest, RefusalsSayWhy) {
    struct Case {
        std::string text;
        const char* why;
    };
    const Case cases[] = {
        {"[1e400]", "number overflow"},
        {std::string(kMaxDepth + 1, '[') + std::string(kMaxDepth + 1, ']'), "nested deeper than 256 levels"},
        {"[\"\xC3\x28\"]", "invalid string"},
        {std::string("[\"a") + '\0' + "b\"]", "control character"},
        {"{\"a\": 1", "unexpected end of input"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(ParseText<nlohmann::json>(c.text, why)) << c.text.substr(0, 40);
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        EXPECT_EQ(why.find("[json.exception"), std::string::npos) << why;
    }
    std::string why;
    auto deepest =
        ParseText<nlohmann::ordered_json>(std::string(kMaxDepth, '[') + std::string(kMaxDepth, ']'), why);
    EXPECT_TRUE(deepest) << why;
    auto nul = ParseText<nlohmann::json>(R"(["a\u0000b"])", why);
    ASSERT_TRUE(nul);
    EXPECT_EQ((*nul)[0].get<std::string>(), std::string("a\0b", 3));
}

}  // namespace
}  // namespace km::json
