#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frame/archive/BZip2.h"
#include "frame/archive/Deflate.h"
#include "frame/archive/DeflateEx.h"
#include "frame/archive/GZip.h"
#include "frame/archive/TextCodec.h"
#include "support/EngineTest.h"

namespace {

using Qel::Util::BZip2;
using Qel::Util::Deflate;
using Qel::Util::DeflateEx;
using Qel::Util::GZip;
using Qel::Util::TextCodec;

struct Codec {
    const char* name;
    std::function<std::string(std::string_view)> compress;
    std::function<std::optional<std::string>(std::string_view)> decompress;
};

const Codec kCodecs[] = {
    {"DeflateEx", &DeflateEx::Compress, &DeflateEx::Decompress},
    {"DeflateEx+Deflate", &DeflateEx::Compress, &Deflate::Decompress},
    {"BZip2", &BZip2::Compress, &BZip2::Decompress},
    {"GZip", &GZip::Compress, &GZip::Decompress},
};

std::string LongText() {
    std::string s;
    for (int i = 0; i < 5000; ++i)
        s += "line " + std::to_string(i * 7919 % 1000) + " \xC3\xA9t\xC3\xA9 \xE4\xB8\x96\n";
    return s;
}

class CompressionTest : public km::test::EngineTest {};

TEST_F(CompressionTest, RoundTripsAnyText) {
    const std::string texts[] = {
        "",
        "hello",
        "h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C \xF0\x9F\x8E\xAF",  // non-ASCII, up to 4-byte sequences
        std::string("nul\0inside", 10),
        LongText(),  // spans many 4096-byte output chunks
    };
    for (const Codec& c : kCodecs) {
        for (const std::string& t : texts) {
            SCOPED_TRACE(std::string(c.name) + " of " + std::to_string(t.size()) + " bytes");
            const std::string packed = c.compress(t);
            EXPECT_TRUE(TextCodec::FromBase64(packed).has_value());
            const auto back = c.decompress(packed);
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(*back, t);
        }
    }
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(CompressionTest, CompressedFormsAreTheStandardOnes) {
    const std::string text = "standard framing";
    // Raw deflate: zlib inflates it with negative window bits, and it has no zlib header.
    auto raw = *TextCodec::FromBase64(DeflateEx::Compress(text));
    std::vector<uint8_t> out(64);
    z_stream s{};
    ASSERT_EQ(inflateInit2(&s, -15), Z_OK);
    s.next_in = raw.data();
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(s.total_out)), text);
    inflateEnd(&s);

    auto gz = *TextCodec::FromBase64(GZip::Compress(text));
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    auto bz = *TextCodec::FromBase64(BZip2::Compress(text));
    EXPECT_EQ(std::string(bz.begin(), bz.begin() + 4), "BZh9");  // 900 k blocks
}

TEST_F(CompressionTest, GZipDecodesTheWholeBufferAsUtf8) {
    // A multi-byte character straddling the 4096-byte read boundary must survive.
    std::string text(4095, 'a');
    text += "\xE4\xB8\x96";
    text += std::string(5000, 'b');
    EXPECT_EQ(GZip::Decompress(GZip::Compress(text)), text);
}

TEST_F(CompressionTest, InvalidUtf8BecomesReplacementCharacters) {
    const std::string bytes = "ok\xFF\xC3(\xE4\xB8";
    const auto back = DeflateEx::Decompress(DeflateEx::Compress(bytes));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, "ok\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD");
}

TEST_F(CompressionTest, BadInputFailsWithOneLine) {
    const std::string good = "a text long enough to have a body worth cutting in half, repeated, repeated";
    struct Case {
        const char* what;
        std::function<std::string(const Codec&)> input;
    };
    const Case cases[] = {
        {"not Base64", [](const Codec&) { return std::string("@@not*base64@@"); }},
        {"bad padding", [](const Codec&) { return std::string("QQ=A"); }},
        {"not a stream",
         [](const Codec&) { return TextCodec::ToBase64(TextCodec::Bytes("\xFF\xFF\xFF\xFF garbage")); }},
        {"empty stream", [](const Codec&) { return std::string(); }},
        {"truncated",
         [&](const Codec& c) {
             auto bytes = *TextCodec::FromBase64(c.compress(good));
             bytes.resize(bytes.size() / 2);
             return TextCodec::ToBase64(bytes);
         }},
        {"flipped bytes",
         [&](const Codec& c) {
             auto bytes = *TextCodec::FromBase64(c.compress(good));
             for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 6 && i < bytes.size(); ++i)
                 bytes[i] ^= 0x5A;
             return TextCodec::ToBase64(bytes);
         }},
    };
    for (const Codec& c : kCodecs) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(c.name) + ": " + k.what);
            const std::string in = k.input(c);
            ClearLog();
            EXPECT_EQ(c.decompress(in), std::nullopt);
            EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
        }
    }
}

TEST(TextCodecTest, Base64MatchesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, b64] : vectors) {
        EXPECT_EQ(TextCodec::ToBase64(TextCodec::Bytes(plain)), b64);
        auto back = TextCodec::FromBase64(b64);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(std::string(back->begin(), back->end()), plain);
    }
    EXPECT_TRUE(TextCodec::FromBase64("Zm9v\r\nYmFy").has_value());  // line breaks are skipped
    for (const char* bad : {"Zm9", "Z===", "Zg==Zg==", "Zm9v!mFy"})
        EXPECT_FALSE(TextCodec::FromBase64(bad)) << bad;
}

}  // namespace
