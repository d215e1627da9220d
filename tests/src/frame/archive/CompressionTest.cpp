/*
 * Runs text through the deflate, gzip and bzip2 codecs, which compress to Base64 and decompress
 * back to text, or to nothing on bad input. A table of codecs lets the round-trip and bad-input
 * tests put the same cases through each pair, while other tests decode the Base64 to inspect the
 * packed bytes or place characters across buffer boundaries. Decompressed bytes are read as UTF-8,
 * so invalid ones come back as replacement characters and are not a failure. The last two tests
 * check the UTF-8 prefix and Base64 helpers directly, without the engine fixture.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "frame/archive/BZip2.h"
#include "frame/archive/Deflate.h"
#include "frame/archive/DeflateEx.h"
#include "frame/archive/GZip.h"
#include "frame/archive/TextCodec.h"
#include "frame/archive/ZlibStream.h"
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

// The second row packs with DeflateEx and unpacks with Deflate, which holds the two to one shared
// format.
const Codec kCodecs[] = {
    {"DeflateEx", &DeflateEx::Compress, &DeflateEx::Decompress},
    {"DeflateEx+Deflate", &DeflateEx::Compress, &Deflate::Decompress},
    {"BZip2", &BZip2::Compress, &BZip2::Decompress},
    {"GZip", &GZip::Compress, &GZip::Decompress},
};

// Builds about 94 KB. The number in each line steps through 0, 919, 838 and so on, and repeats
// only after 1000 lines, so neighbouring lines differ while the text still compresses.
std::string LongText() {
    std::string s;
    for (int i = 0; i < 5000; ++i)
        s += "line " + std::to_string(i * 7919 % 1000) + " \xC3\xA9t\xC3\xA9 \xE4\xB8\x96\n";
    return s;
}

class CompressionTest : public km::test::EngineTest {};

TEST_F(CompressionTest, RoundTripsAnyText) {
    // The explicit length of 10 keeps the NUL and what follows it; built from the bare literal,
    // the string would stop at "nul".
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
    // Negative window bits tell zlib to expect no header or checksum; 15 is the largest window, 32
    // KB.
    ASSERT_EQ(inflateInit2(&s, -15), Z_OK);
    s.next_in = raw.data();
    s.avail_in = static_cast<uInt>(raw.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    // Z_STREAM_END means the final deflate block was reached, so the stream is complete and not
    // merely readable so far.
    EXPECT_EQ(inflate(&s, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(s.total_out)), text);
    inflateEnd(&s);

    auto gz = *TextCodec::FromBase64(GZip::Compress(text));
    // A gzip member has at least a 10-byte header and an 8-byte trailer. The check also guards the
    // indexing below.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(gz[0], 0x1f);
    EXPECT_EQ(gz[1], 0x8b);
    auto bz = *TextCodec::FromBase64(BZip2::Compress(text));
    EXPECT_EQ(std::string(bz.begin(), bz.begin() + 4), "BZh9");  // 900 k blocks
}

TEST_F(CompressionTest, GZipDecodesTheWholeBufferAsUtf8) {
    // A multi-byte character straddling the 4096-byte read boundary must survive.
    std::string text(4095, 'a');
    // With 4095 letters before it, this character takes offsets 4095 to 4097: its first byte ends
    // one 4096-byte block and the other two start the next.
    text += "\xE4\xB8\x96";
    text += std::string(5000, 'b');
    EXPECT_EQ(GZip::Decompress(GZip::Compress(text)), text);
}

TEST_F(CompressionTest, InvalidUtf8BecomesReplacementCharacters) {
    // Three errors, one replacement each: FF can never start a character, C3 lacks its
    // continuation byte, and E4 B8 is cut off by the end. The "(" after C3 is kept, since it is
    // not part of the broken sequence.
    const std::string bytes = "ok\xFF\xC3(\xE4\xB8";
    const auto back = DeflateEx::Decompress(DeflateEx::Compress(bytes));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, "ok\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD");
}

TEST_F(CompressionTest, BadInputFailsWithOneLine) {
    const std::string good = "a text long enough to have a body worth cutting in half, repeated, repeated";
    struct Case {
        const char* what;
        // Takes the codec because the damaged inputs are made from that codec's own valid output.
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
             // The cut is made on the decoded bytes, which are then encoded again, so the Base64
             // stays valid and the error has to come from the decompressor.
             bytes.resize(bytes.size() / 2);
             return TextCodec::ToBase64(bytes);
         }},
        {"flipped bytes",
         [&](const Codec& c) {
             auto bytes = *TextCodec::FromBase64(c.compress(good));
             // Changes up to six bytes starting a third of the way in. XOR with a nonzero value
             // alters each byte it touches.
             for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 6 && i < bytes.size(); ++i)
                 bytes[i] ^= 0x5A;
             return TextCodec::ToBase64(bytes);
         }},
    };
    for (const Codec& c : kCodecs) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(c.name) + ": " + k.what);
            const std::string in = k.input(c);
            // Cleared after the input is built, so the count below covers the decompress call
            // alone.
            ClearLog();
            EXPECT_EQ(c.decompress(in), std::nullopt);
            EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
        }
    }
}

// Texts whose multi-byte characters and invalid bytes sit where the inflate steps meet: each
// comes back as the UTF-8 decoding of its bytes, through raw deflate and gzip alike (one gzip
// of two members, whose stated size is only the last one's).
TEST_F(CompressionTest, LongTextsSurviveTheStepsTheyAreInflatedIn) {
    const size_t step = Qel::Util::ZlibStream::kStep;
    std::string base(3 * step, 'x');
    // Varies every 97th byte, so that a lost, repeated or misplaced stretch would show, which it
    // might not in a plain run of 'x'.
    for (size_t i = 0; i < base.size(); i += 97)
        base[i] = static_cast<char>('a' + i % 23);
    struct Case {
        const char* what;
        size_t at;
        std::string bytes;  // put at `at` in place of as many bytes of the base
        std::string text;   // what they read as
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // The offsets are relative to the step size. Three bytes at step - 1 leave one byte before the
    // boundary and two after it; four bytes at 2 * step - 2 split two and two.
    const Case cases[] = {
        {"a character across a step", step - 1, "\xE4\xB8\x96", "\xE4\xB8\x96"},
        {"a four-byte character across a step", 2 * step - 2, "\xF0\x9F\x8E\xAF", "\xF0\x9F\x8E\xAF"},
        {"a cut character before a step", step - 2, "\xE4\xB8", replacement},
        {"a stray byte right after a step", step, "\xFF", replacement},
        {"a cut character at the very end", 3 * step - 1, "\xE4", replacement},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = std::string(base).replace(c.at, c.bytes.size(), c.bytes);
        // The expected text can be longer than the input: a cut character of two bytes becomes a
        // three-byte replacement.
        const std::string text = std::string(base).replace(c.at, c.bytes.size(), c.text);
        EXPECT_TRUE(DeflateEx::Decompress(DeflateEx::Compress(bytes)) == text);  // not printed: 768 KB
        EXPECT_TRUE(GZip::Decompress(GZip::Compress(bytes)) == text);
    }
    const std::string first = std::string(base).replace(step - 1, 3, cases[0].bytes);
    auto a = *TextCodec::FromBase64(GZip::Compress(first));
    const auto b = *TextCodec::FromBase64(GZip::Compress("tail"));
    // Gzip allows members to follow one another and their contents are joined. The last trailer
    // states only the 4 bytes of "tail", so the output size cannot be taken from it.
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_TRUE(GZip::Decompress(TextCodec::ToBase64(a)) == first + "tail");
    EXPECT_EQ(CountLog(""), 0);
}

// The fast UTF-8 check (thirty-two bytes at a time where the processor can) against a plain
// reading of the well-formed sequences, on seeded random texts with errors anywhere.
TEST(TextCodecTest, TheValidPrefixIsTheLongestRunOfWellFormedSequences) {
    auto reference = [](const std::string& s) {
        size_t i = 0;
        while (i < s.size()) {
            const auto c = static_cast<uint8_t>(s[i]);
            // Sequence length by lead byte. Zero marks bytes that cannot start a character:
            // continuation bytes, C0, C1 and anything above F4.
            size_t n = c < 0x80                 ? 1
                       : c >= 0xC2 && c <= 0xDF ? 2
                       : c >= 0xE0 && c <= 0xEF ? 3
                       : c >= 0xF0 && c <= 0xF4 ? 4
                                                : 0;
            if (n == 0 || i + n > s.size()) break;
            // The second byte has a narrower range after four leads: E0 and F0 would otherwise
            // allow overlong forms, ED surrogates, and F4 values above U+10FFFF.
            uint8_t lo = 0x80, hi = 0xBF;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
            bool ok =
                n == 1 || (static_cast<uint8_t>(s[i + 1]) >= lo && static_cast<uint8_t>(s[i + 1]) <= hi);
            for (size_t k = 2; k < n; ++k)
                ok = ok && (static_cast<uint8_t>(s[i + k]) & 0xC0) == 0x80;
            if (!ok) break;
            i += n;
        }
        return i;
    };
    // Well-formed pieces, among them the edges U+D7FF and U+E000 on either side of the surrogates
    // and the last code point, U+10FFFF.
    const char* pieces[] = {"a",
                            "bc d",
                            "\xC3\xA9",
                            "\xE4\xB8\x96",
                            "\xF0\x9F\x8E\xAF",
                            "\xED\x9F\xBF",
                            "\xEE\x80\x80",
                            "\xF4\x8F\xBF\xBF"};
    const char* bad[] = {"\x80",
                         "\xC0\xAF",
                         "\xC3",
                         "\xE0\x80\x80",
                         "\xED\xA0\x80",
                         "\xF4\x90\x80\x80",
                         "\xF5\x80\x80\x80",
                         "\xFF",
                         "\xE4\xB8",
                         "\xF0\x9F\x8E"};
    std::mt19937 rng(19);
    for (int round = 0; round < 3000; ++round) {
        std::string s;
        const size_t length = rng() % 300;
        while (s.size() < length)
            s += pieces[rng() % (sizeof pieces / sizeof *pieces)];
        // Every fourth round stays well formed, so the whole text must count as valid. In the
        // others the bad piece can land at any byte, even inside a character, and the reference
        // decides where the prefix ends.
        if (round % 4 != 0) s.insert(rng() % (s.size() + 1), bad[rng() % (sizeof bad / sizeof *bad)]);
        ASSERT_EQ(TextCodec::Utf8ValidPrefix(TextCodec::Bytes(s)), reference(s)) << "round " << round;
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
    // In turn: a length that is no multiple of four, three padding signs, data after the padding,
    // and a character outside the alphabet.
    for (const char* bad : {"Zm9", "Z===", "Zg==Zg==", "Zm9v!mFy"})
        EXPECT_FALSE(TextCodec::FromBase64(bad)) << bad;
}

}  // namespace
