/*
 * Checks MD5 digests of text and files, a whole-number test on strings, and appending to a memory
 * stream. Text digests are pinned to fixed values first, and the large-file test then uses the
 * text digest as its reference. Files are written to the fixture's temporary folder, and the
 * stream tests also count the lines logged.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "frame/archive/MemoryStreamExtensions.h"
#include "frame/archive/MessageDigest_Algorithm.h"
#include "frame/util/CorvaneUtils.h"
#include "frame/util/RegexHelper.h"
#include "support/EngineTest.h"

namespace {

struct Md5Case {
    std::string text;
    const char* hex;
};

// The last row is UTF-8, so the digest must cover the raw bytes, including those above 0x7F.
const Md5Case kMd5[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"h\xC3\xA9llo \xE4\xB8\x96\xE7\x95\x8C", "43bc99102ce99a607b562e210927ab2c"},
};

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

class DigestTest : public km::test::EngineTest {};

TEST_F(DigestTest, TextLowerCaseAndFileUpperCase) {
    int n = 0;
    for (const Md5Case& c : kMd5) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(MessageDigest_Algorithm::getMd5Hash(c.text), c.hex);
        EXPECT_EQ(corvane::Utils::Md5(c.text), c.hex);
        const auto path = TempDir() / ("f" + std::to_string(n++));
        // The unnamed stream is closed at the end of this statement, so the bytes are on file
        // before the digest reads them.
        std::ofstream(path, std::ios::binary) << c.text;
        EXPECT_EQ(MessageDigest_Algorithm::getFileMd5Hash(path.string()), Upper(c.hex));
    }
}

TEST_F(DigestTest, FileBiggerThanOneReadBlock) {
    std::string big(200 * 1024 + 17, 'x');
    // Every 97th byte takes the low byte of its index (0, 97, 194, then 291 - 256 = 35), so a
    // block read twice or out of order changes the digest.
    for (size_t i = 0; i < big.size(); i += 97)
        big[i] = static_cast<char>(i);
    const auto path = TempDir() / "big";
    std::ofstream(path, std::ios::binary) << big;
    EXPECT_EQ(MessageDigest_Algorithm::getFileMd5Hash(path.string()),
              Upper(MessageDigest_Algorithm::getMd5Hash(big)));
}

TEST_F(DigestTest, UnreadableFileGivesEmptyText) {
    EXPECT_EQ(MessageDigest_Algorithm::getFileMd5Hash((TempDir() / "missing").string()), "");
    EXPECT_EQ(MessageDigest_Algorithm::getFileMd5Hash(TempDir().string()), "");
}

TEST_F(DigestTest, VerifyIgnoresLetterCase) {
    EXPECT_TRUE(MessageDigest_Algorithm::verifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_TRUE(MessageDigest_Algorithm::verifyMd5Hash("abc", "900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_FALSE(MessageDigest_Algorithm::verifyMd5Hash("abd", "900150983cd24fb0d6963f7d28e17f72"));
    // One digit short: 31 matching digits must not pass as a prefix.
    EXPECT_FALSE(MessageDigest_Algorithm::verifyMd5Hash("abc", "900150983cd24fb0d6963f7d28e17f7"));
}

TEST(RegexHelperTest, WholeNumber) {
    // "12\n" matters because `$` in many regex dialects also matches just before a final newline.
    const std::pair<const char*, bool> cases[] = {
        {"0123", true}, {"7", true},     {"-12", false}, {"", false},      {"1.5", false},
        {"12a", false}, {"12\n", false}, {" 1", false},  {nullptr, false},
    };
    for (auto [text, expected] : cases)
        EXPECT_EQ(RegexHelper::isWholeNumber(text), expected) << (text ? text : "null");
}

class MemoryStreamTest : public km::test::EngineTest {};

TEST_F(MemoryStreamTest, AppendWritesAtThePositionAndClearEmpties) {
    const uint8_t values[] = {1, 2, 3, 4, 5};
    MemoryStream s;
    EXPECT_TRUE(MemoryStreamExtensions::Append(s, values, 3));
    EXPECT_TRUE(MemoryStreamExtensions::Append(s, values, 3, 2));
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    // From 1,2,3,4,5 the range 3,4,5 lands on indexes 1 to 3, 9 overwrites index 4 and 8 grows the
    // stream to six bytes.
    s.SetPosition(1);  // writes overwrite, then grow
    EXPECT_TRUE(MemoryStreamExtensions::Append(s, values, 2, 3));
    MemoryStreamExtensions::Append(s, uint8_t{9});
    MemoryStreamExtensions::Append(s, uint8_t{8});
    EXPECT_EQ(s.Bytes(), (std::vector<uint8_t>{1, 3, 4, 5, 9, 8}));
    EXPECT_EQ(s.Position(), 6u);

    MemoryStreamExtensions::Clear(s);
    EXPECT_EQ(s.Length(), 0u);
    EXPECT_EQ(s.Position(), 0u);
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(MemoryStreamTest, RangeOutsideTheArrayWritesNothing) {
    const uint8_t values[] = {1, 2, 3};
    MemoryStream s;
    // Pairs are offset and count. {2, 2} starts inside the array but ends at 4, past its three
    // values.
    const std::pair<int, int> bad[] = {{0, 4}, {2, 2}, {-1, 1}, {0, -1}};
    for (auto [offset, count] : bad) {
        ClearLog();
        EXPECT_FALSE(MemoryStreamExtensions::Append(s, values, offset, count));
        EXPECT_EQ(CountLog("MemoryStreamExtensions.Append", km::LogLevel::Error), 1);
    }
    EXPECT_FALSE(MemoryStreamExtensions::Append(s, values, 4));
    EXPECT_EQ(s.Length(), 0u);
}

}  // namespace
