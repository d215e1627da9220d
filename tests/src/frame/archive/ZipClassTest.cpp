/*
 * Builds archives from a single file or a folder and reads them back through minizip to compare
 * names, bytes and dates. The failure tests look at what is left on disk: an existing target must
 * survive, and no temporary file may remain. Inputs and outputs live in the fixture's temporary
 * folder, and errors are counted through its log.
 */
#include <gtest/gtest.h>

#include <minizip/unzip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "frame/archive/ZipClass.h"
#include "frame/util/UtilitySources.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using Qel::Util::ZipClass;

// Every entry of an archive: name -> bytes. Entries whose CRC does not check fail the read.
std::map<std::string, std::string> ReadArchive(const fs::path& zip) {
    // Entries that share a name collapse into one here, so the map's size counts distinct names.
    std::map<std::string, std::string> entries;
    unzFile z = unzOpen64(zip.c_str());
    EXPECT_NE(z, nullptr);
    // EXPECT_NE does not end the function, so a null handle has to be turned away here.
    if (!z) return entries;
    for (int rc = unzGoToFirstFile(z); rc == UNZ_OK; rc = unzGoToNextFile(z)) {
        // minizip adds the closing NUL only if the name is shorter than the buffer, so test
        // entries need names under 512 bytes.
        char name[512];
        unz_file_info64 info{};
        unzGetCurrentFileInfo64(z, &info, name, sizeof name, nullptr, 0, nullptr, 0);
        EXPECT_EQ(unzOpenCurrentFile(z), UNZ_OK);
        std::string bytes(info.uncompressed_size, '\0');
        // The whole entry has to be read before closing, since minizip compares the CRC only when
        // no bytes are left.
        EXPECT_EQ(unzReadCurrentFile(z, bytes.data(), static_cast<unsigned>(bytes.size())),
                  static_cast<int>(bytes.size()));
        EXPECT_EQ(unzCloseCurrentFile(z), UNZ_OK) << name;  // checks the CRC
        entries[name] = bytes;
    }
    unzClose(z);
    return entries;
}

// Makes the parent folders first, because ofstream does not create them.
void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class ZipClassTest : public km::test::EngineTest {};

TEST_F(ZipClassTest, ZipFileHoldsOneEntryCopiedInBlocks) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>(i * 31);
    Write(TempDir() / "in.bin", bytes);
    // Level 0 stores without compressing and 9 compresses hardest. With blocks of 7 bytes, 10000 =
    // 1428 * 7 + 4, so the last block is a partial one.
    for (int level : {0, 6, 9}) {
        const auto zip = TempDir() / ("out" + std::to_string(level) + ".zip");
        ASSERT_TRUE(ZipClass::ZipFile((TempDir() / "in.bin").string(), zip.string(), level, 7));
        const auto entries = ReadArchive(zip);
        ASSERT_EQ(entries.size(), 1u);
        // The entry has this fixed name, whatever the source file is called.
        EXPECT_EQ(entries.at("ZippedFile"), bytes);
    }
    EXPECT_EQ(CountLog(""), 0);
}

TEST_F(ZipClassTest, ZipFileOfAMissingFileLogsAndWritesNothing) {
    const std::string missing = (TempDir() / "nope.txt").string();
    const auto zip = TempDir() / "out.zip";
    EXPECT_FALSE(ZipClass::ZipFile(missing, zip.string(), 6, 4096));
    EXPECT_EQ(CountLog("The specified file " + missing + " could not be found. Zipping aborderd",
                       km::LogLevel::Error),
              1);
    EXPECT_FALSE(fs::exists(zip));
}

TEST_F(ZipClassTest, FailureKeepsTheOldArchive) {
    Write(TempDir() / "in.txt", "new");
    const auto zip = TempDir() / "out.zip";
    Write(zip, "old archive");
    // Level 12 is above zlib's highest, 9, and the next call asks for blocks of zero bytes. Each
    // must log one error and leave the target alone.
    EXPECT_FALSE(ZipClass::ZipFile((TempDir() / "in.txt").string(), zip.string(), 12, 4096));
    EXPECT_FALSE(ZipClass::ZipFile((TempDir() / "in.txt").string(), zip.string(), 6, 0));
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 2);
    std::ifstream in(zip, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old archive");
    // The two are in.txt and out.zip; the iterator does not go into subfolders.
    EXPECT_EQ(std::distance(fs::directory_iterator(TempDir()), fs::directory_iterator()), 2);  // no temp left

    // The finished archive cannot replace what is there: a folder in the way stays as it was.
    const auto folder = TempDir() / "folder.zip";
    // This makes folder.zip a non-empty directory, which a file cannot replace. Level and block
    // size are valid below, so the failure comes from the replacing step.
    Write(folder / "keep.txt", "kept");
    EXPECT_FALSE(ZipClass::ZipFile((TempDir() / "in.txt").string(), folder.string(), 6, 4096));
    EXPECT_EQ(CountLog("cannot replace", km::LogLevel::Error), 1);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(fs::exists(TempDir() / "folder.zip.tmp"));
}

TEST_F(ZipClassTest, ZipDirectorySkipsMetaStoreAndExcludedFiles) {
    const fs::path folder = TempDir() / "data";
    Write(folder / "a.txt", "alpha");
    Write(folder / "a.txt.meta", "meta");
    Write(folder / ".DS_Store", "store");
    Write(folder / "skip_me.txt", "excluded");
    Write(folder / "sub" / "b.txt", "beta");
    Write(folder / "sub" / "zzz" / "c.txt", "excluded too");
    const auto zip = TempDir() / "data.zip";
    Write(zip, "to be replaced");
    // "zzz" matches only the folder of c.txt, so exclusion looks at more than the file name. The
    // closing bar leaves an empty part, which must not match or every file would be dropped.
    ASSERT_TRUE(ZipClass::ZipDirectory(folder.string(), zip.string(), 6, "skip|zzz|"));
    const auto entries = ReadArchive(zip);
    // Names begin with the zipped folder's own name. Comparing whole maps also catches an extra
    // entry, such as one for the folder "sub".
    EXPECT_EQ(entries,
              (std::map<std::string, std::string>{{"data/a.txt", "alpha"}, {"data/sub/b.txt", "beta"}}));
}

TEST_F(ZipClassTest, ZipDirectoryDatesEntriesNow) {
    Write(TempDir() / "d" / "x.txt", "x");
    // 2021-06-15 12:34:56 UTC, read back in local time as the archive stores it.
    const double now = 1623760496.0;
    corvane::UtilitySources::SetWallClock([=] { return now; });
    const auto zip = TempDir() / "d.zip";
    ASSERT_TRUE(ZipClass::ZipDirectory((TempDir() / "d").string(), zip.string(), 6, ""));
    unzFile z = unzOpen64(zip.c_str());
    ASSERT_NE(z, nullptr);
    ASSERT_EQ(unzGoToFirstFile(z), UNZ_OK);
    unz_file_info64 info{};
    unzGetCurrentFileInfo64(z, &info, nullptr, 0, nullptr, 0, nullptr, 0);
    unzClose(z);
    const auto t = static_cast<time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    // The C library counts years from 1900 (121 + 1900 = 2021), while minizip gives the full year.
    // Months count from 0 in both, so June is 5.
    EXPECT_EQ(info.tmu_date.tm_year, static_cast<uLong>(local.tm_year + 1900));
    EXPECT_EQ(info.tmu_date.tm_mon, static_cast<uLong>(local.tm_mon));
    EXPECT_EQ(info.tmu_date.tm_mday, static_cast<uLong>(local.tm_mday));
    EXPECT_EQ(info.tmu_date.tm_hour, static_cast<uLong>(local.tm_hour));
    // Seconds are not compared; the zip format's DOS time keeps them in steps of two.
    EXPECT_EQ(info.tmu_date.tm_min, static_cast<uLong>(local.tm_min));
}

TEST_F(ZipClassTest, ZipDirectoryOfAMissingFolderFails) {
    EXPECT_FALSE(
        ZipClass::ZipDirectory((TempDir() / "none").string(), (TempDir() / "x.zip").string(), 6, ""));
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
    EXPECT_FALSE(fs::exists(TempDir() / "x.zip"));
}

}  // namespace
