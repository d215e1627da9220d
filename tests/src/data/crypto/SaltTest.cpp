/*
 * Covers how the 14-byte salt is created, read back and replaced by a default. Most calls use a
 * new salt object, so what carries over from one to the next is the file in the persistent folder.
 * Damage is staged by writing or blocking that file, and the log counts tell a short file, which
 * is a warning, from an unusable one, which is an error.
 */
#include "data/crypto/Salt.h"

#include <gtest/gtest.h>

#include "src/data/DataTestSupport.h"

namespace {

class SaltTest : public km::test::DataTest {};

TEST_F(SaltTest, FirstUseCreatesFourteenRandomBytesAndLaterUsesReadThem) {
    std::vector<uint8_t> first = salt().getSalt();
    ASSERT_EQ(first.size(), 14u);
    EXPECT_EQ(ReadFile(File("salt.bin")), std::string(first.begin(), first.end()));
    // A leftover temporary file would mean that the write was not completed by its rename or
    // removal.
    EXPECT_FALSE(std::filesystem::exists(File("salt.bin.tmp")));
    EXPECT_EQ(salt().getSalt(), first);
    EXPECT_NE(first, Crypto::DefaultSalt());
    // A second installation gets its own salt.
    std::filesystem::remove(File("salt.bin"));
    EXPECT_NE(salt().getSalt(), first);
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);
}

TEST_F(SaltTest, ShortFileGivesZerosForTheMissingBytesWithAWarning) {
    WriteFile(File("salt.bin"), "abc");
    std::vector<uint8_t> s = salt().getSalt();
    // The three bytes present stay in front and the other eleven are zero.
    std::vector<uint8_t> expected = {'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(s, expected);
    EXPECT_EQ(CountLog("salt.bin is short (3 of 14 bytes)", km::LogLevel::Warning), 1);
    // A longer file gives its first 14 bytes.
    WriteFile(File("salt.bin"), "0123456789abcdefgh");
    std::vector<uint8_t> longer = salt().getSalt();
    EXPECT_EQ(std::string(longer.begin(), longer.end()), "0123456789abcd");
}

TEST_F(SaltTest, UnreadableOrUncreatableSaltFallsBackToTheDefaultForTheSession) {
    // Unreadable: "salt.bin" is a folder.
    std::filesystem::create_directory(File("salt.bin"));
    salt unreadable;
    EXPECT_EQ(unreadable.getSalt(), Crypto::DefaultSalt());
    EXPECT_TRUE(unreadable.usedDefault());
    EXPECT_EQ(CountLog("salt.bin could not be read", km::LogLevel::Error), 1);

    // Uncreatable: the persistent folder does not exist.
    DeviceInfo::SetPersistentFolder(TempDir() / "no" / "such" / "folder");
    // A new object is needed so that usedDefault() reports this attempt and not the earlier one.
    salt uncreatable;
    EXPECT_EQ(uncreatable.getSalt(), Crypto::DefaultSalt());
    EXPECT_TRUE(uncreatable.usedDefault());
    EXPECT_EQ(CountLog("salt.bin could not be created", km::LogLevel::Error), 1);
}

}  // namespace
