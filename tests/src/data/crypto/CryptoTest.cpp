/*
 * Pins the stored form of encrypted text and the failures of reading it back. The stored text is
 * Base64 over a four-byte length, a 16-byte IV and the cipher blocks, and the tests take it apart,
 * damage it or change the pass phrase or salt before decrypting. Results come back as a text with
 * an error message, so failures are checked through that message. The small Base64 and salt
 * helpers supply the raw bytes for this.
 */
#include "data/crypto/Crypto.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EngineTest.h"

namespace {

using Bytes = Crypto::Bytes;

Bytes Decoded(const std::string& base64) {
    Bytes out;
    // An EXPECT is used because a fatal assertion cannot stand in a function that returns a value;
    // on failure the bytes decoded so far are returned.
    EXPECT_TRUE(Crypto::Base64Decode(base64, out));
    return out;
}

Bytes SaltOf(const char* s) {
    // Copies exactly 14 bytes, so the text passed in must have at least 14 characters.
    return Bytes(s, s + 14);
}

class CryptoTest : public km::test::EngineTest {};

TEST_F(CryptoTest, StoredFormIsLengthIvAndWholeBlocks) {
    struct Case {
        size_t plainSize;
        size_t decodedSize;
    };
    // The size is 4 + 16 + 16 * (n / 16 + 1), since padding adds at least one byte: 15 bytes fit
    // one block (36), 16 bytes need a second block of pure padding (52), and 100 bytes need seven
    // blocks (132).
    for (Case c : {Case{1, 36}, Case{15, 36}, Case{16, 52}, Case{17, 52}, Case{100, 132}}) {
        std::string plain(c.plainSize, 'x');
        CryptoResult r = Crypto::EncryptStringAES(plain, "QUARTZMINK");
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.text.find_first_of("\r\n"), std::string::npos);
        Bytes d = Decoded(r.text);
        EXPECT_EQ(d.size(), c.decodedSize) << c.plainSize;
        // Guards the four index reads that follow.
        ASSERT_GE(d.size(), 4u);
        EXPECT_EQ((Bytes{d[0], d[1], d[2], d[3]}), (Bytes{16, 0, 0, 0}));  // 16 as little-endian int32
        EXPECT_EQ(Crypto::DecryptStringAES(r.text, "QUARTZMINK").text, plain);
    }
}

TEST_F(CryptoTest, SameTextTwiceGivesTwoTextsThatBothDecrypt) {
    CryptoResult a = Crypto::EncryptStringAES("{\"user\":{}}", "QUARTZMINK");
    CryptoResult b = Crypto::EncryptStringAES("{\"user\":{}}", "QUARTZMINK");
    ASSERT_TRUE(a && b);
    // Equal input must not give equal stored text. Both still decrypt because each text carries
    // its own IV.
    EXPECT_NE(a.text, b.text);
    EXPECT_EQ(Crypto::DecryptStringAES(a.text, "QUARTZMINK").text, "{\"user\":{}}");
    EXPECT_EQ(Crypto::DecryptStringAES(b.text, "QUARTZMINK").text, "{\"user\":{}}");
}

// A stored form made outside this code (Python's PBKDF2 and the openssl tool's AES-256-CBC) with
// the default pass phrase and salt and IV 00 01 .. 0f: it must read back here.
TEST_F(CryptoTest, DecryptsAStoredFormMadeByAnotherWriter) {
    const std::string stored = "EAAAAAABAgMEBQYHCAkKCwwNDg9fpK/1jurVAnheHgk1JZUw";
    CryptoResult d = Crypto::DecryptStringAES(stored, "QUARTZMINK", Crypto::DefaultSalt());
    ASSERT_TRUE(d) << d.error;
    EXPECT_EQ(d.text, "hello");
}

TEST_F(CryptoTest, WrongSaltOrPassPhraseFailsCleanly) {
    const std::string plain = "{\"user\":{\"mute\":0,\"level\":12,\"levelPractice\":0,\"levelMedal\":[]}}";
    CryptoResult enc = Crypto::EncryptStringAES(plain, "QUARTZMINK", SaltOf("AAAAAAAAAAAAAA"));
    ASSERT_TRUE(enc);
    struct Case {
        const char* secret;
        const char* saltText;
    };
    // The cases change the last letter of the pass phrase, then the last byte of the salt, then
    // both the letter case of the phrase and the whole salt.
    for (Case c : {Case{"QUARTZMINX", "AAAAAAAAAAAAAA"}, Case{"QUARTZMINK", "AAAAAAAAAAAAAB"},
                   Case{"quartzmink", "r3k9Tz1qVw7hNa"}}) {
        CryptoResult d = Crypto::DecryptStringAES(enc.text, c.secret, SaltOf(c.saltText));
        EXPECT_NE(d.text, plain) << c.secret << " " << c.saltText;
        if (d) continue;  // a wrong key may rarely end in valid padding: garbage, never the text
        EXPECT_FALSE(d.error.empty());
    }
    EXPECT_EQ(Crypto::DecryptStringAES(enc.text, "QUARTZMINK", SaltOf("AAAAAAAAAAAAAA")).text, plain);
}

TEST_F(CryptoTest, BadInputsFailWithTheirReason) {
    CryptoResult good = Crypto::EncryptStringAES("0123456789", "QUARTZMINK");
    Bytes raw = Decoded(good.text);
    auto encode = [](const Bytes& b) { return Crypto::Base64Encode(b.data(), b.size()); };
    // Ten bytes hold the length and only 6 of the 16 IV bytes it announces.
    Bytes shortIv(raw.begin(), raw.begin() + 10);
    Bytes noLength(raw.begin(), raw.begin() + 3);
    Bytes ivOf8 = raw;
    // Byte 0 is the low byte of the length, so the text now announces an IV of 8 bytes where AES
    // needs 16.
    ivOf8[0] = 8;
    // Ten plain characters make one block, 36 bytes in total; cutting 5 leaves 11 cipher bytes,
    // which is no whole block.
    Bytes torn(raw.begin(), raw.end() - 5);
    struct Case {
        std::string text;
        std::string needle;
    };
    for (const Case& c : {Case{"", "cipherText"}, Case{"@@@@", "Base64"}, Case{"QUJD=A==", "Base64"},
                          Case{encode(noLength), "Stream did not contain properly formatted byte array"},
                          Case{encode(shortIv), "Did not read byte array properly"},
                          Case{encode(ivOf8), "IV"}, Case{encode(torn), "block"}}) {
        CryptoResult d = Crypto::DecryptStringAES(c.text, "QUARTZMINK");
        EXPECT_FALSE(d) << c.needle;
        EXPECT_NE(d.error.find(c.needle), std::string::npos) << d.error;
    }
    EXPECT_NE(Crypto::DecryptStringAES(good.text, "").error.find("sharedSecret"), std::string::npos);
    EXPECT_NE(Crypto::EncryptStringAES("", "QUARTZMINK").error.find("plainText"), std::string::npos);
    EXPECT_NE(Crypto::EncryptStringAES("x", "").error.find("sharedSecret"), std::string::npos);
}

TEST_F(CryptoTest, ByteOrderMarkOfThePlainTextIsHonoured) {
    struct Case {
        std::string plainBytes;
        std::string expected;
    };
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    const std::string utf16le("\xFF\xFE{\0}\0\xE9\0", 8);
    const std::string utf16be("\xFE\xFF\0{\0}\0\xE9", 8);
    // The mark chooses the decoding and is dropped from the result: E9 in either UTF-16 order
    // becomes C3 A9 in UTF-8. Without a mark the text comes back unchanged.
    for (const Case& c : {Case{"\xEF\xBB\xBF{}", "{}"}, Case{utf16le, "{}\xC3\xA9"},
                          Case{utf16be, "{}\xC3\xA9"}, Case{"{}", "{}"}}) {
        CryptoResult enc = Crypto::EncryptStringAES(c.plainBytes, "QUARTZMINK");
        ASSERT_TRUE(enc);
        EXPECT_EQ(Crypto::DecryptStringAES(enc.text, "QUARTZMINK").text, c.expected);
    }
}

TEST_F(CryptoTest, Base64SkipsWhiteSpaceAndRejectsMisplacedPadding) {
    Bytes out;
    ASSERT_TRUE(Crypto::Base64Decode("QUJD\r\nRA==\n", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "ABCD");
    EXPECT_FALSE(Crypto::Base64Decode("QUJ", out));
    // One data character carries 6 bits, too few for a byte.
    EXPECT_FALSE(Crypto::Base64Decode("Q===", out));
    EXPECT_EQ(Crypto::Base64Encode(reinterpret_cast<const uint8_t*>("ABCD"), 4), "QUJDRA==");
}

}  // namespace
