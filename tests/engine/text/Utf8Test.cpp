#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

namespace km {
namespace {

TEST(Utf8, RoundTripsEveryLength) {
    const std::u32string text = U"a\u00E9\u0628\u4E00\U0001F600";
    EXPECT_EQ(utf8::Decode(utf8::Encode(text)), text);
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters) {
    // stray continuation byte, truncated 3-byte sequence, overlong encoding of '/'
    EXPECT_EQ(utf8::Decode("\x80"
                           "a"),
              U"\uFFFDa");
    EXPECT_EQ(utf8::Decode("\xE4\xB8"), U"\uFFFD\uFFFD");
    EXPECT_EQ(utf8::Decode("\xC0\xAF"), U"\uFFFD\uFFFD");
}

}  // namespace
}  // namespace km
