// The checked unzip against damaged and hostile archives: entries whose data disagrees with
// their records, records sharing data, archives that expand without bound and names too long to
// hold. Each refusal is a failed entry with one line; nothing refused is written and a file the
// entry would have replaced stays as it was.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "frame/archive/UnZipClass.h"
#include "src/frame/ZipFixture.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using km::test::ZipEntry;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

uint32_t Crc(const std::string& bytes) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

std::string Text(size_t size) {
    std::string s;
    for (int i = 0; s.size() < size; ++i)
        s += std::to_string(i * 7919 % 10007) + ",";
    s.resize(size);
    return s;
}

// Every file below `dir` (relative, '/' separated), so a test sees what else got written.
std::vector<std::string> Files(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory()) out.push_back(fs::relative(e.path(), dir).generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

class UnZipTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        out_ = TempDir() / "out";
        fs::create_directories(out_);
    }
    fs::path Zip(const std::vector<ZipEntry>& entries) {
        const fs::path p = TempDir() / ("a" + std::to_string(++zips_) + ".zip");
        EXPECT_TRUE(km::test::WriteZip(p, entries));
        return p;
    }
    UnZipStats UnZip(const fs::path& zip, const UnZipLimits& limits = {}) {
        UnZipStats stats;
        const bool ok = UnZipClass::UnZip(zip.string(), out_.string(), "", &stats, limits);
        EXPECT_EQ(ok, stats.opened && stats.failed == 0);
        return stats;
    }

    fs::path out_;
    int zips_ = 0;
};

TEST_F(UnZipTest, EntriesWhoseDataDisagreesWithTheirRecordFailAndKeepTheOldFile) {
    const std::string data = Text(5000);
    struct Case {
        const char* what;
        ZipEntry entry;
    };
    const Case cases[] = {
        {"deflated, one byte short of its size", {"a.txt", data, false, false, data.size() + 1}},
        {"stored, one byte short of its size", {"a.txt", data, true, false, data.size() + 1}},
        {"deflated, longer than its size", {"a.txt", data, false, false, data.size() - 1}},
        {"deflated, wrong CRC", {"a.txt", data, false, false, std::nullopt, Crc(data) ^ 1}},
        {"stored, wrong CRC", {"a.txt", data, true, false, std::nullopt, Crc(data) ^ 0x80000000u}},
        {"empty, claims a byte", {"a.txt", "", false, false, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        Write(out_ / "a.txt", "old good file");
        fs::remove(out_ / "b.txt");
        const UnZipStats s = UnZip(Zip({c.entry, {"b.txt", "b"}}));
        EXPECT_EQ(s.failed, 1);
        EXPECT_EQ(s.extracted, 1);
        EXPECT_EQ(Read(out_ / "a.txt"), "old good file");
        EXPECT_EQ(Read(out_ / "b.txt"), "b");
        EXPECT_EQ(Files(out_), (std::vector<std::string>{"a.txt", "b.txt"}));  // no temporary file
        EXPECT_EQ(CountLog("\"a.txt\"", km::LogLevel::Error), 1);
        EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
    }
}

TEST_F(UnZipTest, AnEntryThatCannotReplaceItsTargetFailsAndLeavesNoTemporaryFile) {
    Write(out_ / "x.txt" / "inside.txt", "a folder in the way");
    const UnZipStats s = UnZip(Zip({{"x.txt", Text(3000)}, {"y.txt", "y"}}));
    EXPECT_EQ(s.failed, 1);
    EXPECT_EQ(s.extracted, 1);
    EXPECT_EQ(Files(out_), (std::vector<std::string>{"x.txt/inside.txt", "y.txt"}));
    EXPECT_EQ(CountLog("cannot replace", km::LogLevel::Error), 1);
}

// One flipped bit in the shipped archive's table entry: the entry fails and the good table file
// stays, or (a bit the decoder never reads) the file comes out whole. Many flips end the deflate
// stream early without a decoding error, which only the size and CRC checks can catch.
TEST_F(UnZipTest, AFlippedBitInTheShippedTableEntryNeverWritesADifferentFile) {
    const fs::path built = fs::path(KM_INSTALLDATA_DIR) / "ReadWritePath.zip";
    const std::string archive = Read(built);
    const std::string name = "ReadWritePath/Config/TableData.bin";
    ASSERT_TRUE(UnZipClass::UnZip(built.string(), out_.string(), ""));
    const std::string good = Read(out_ / name);
    ASSERT_FALSE(good.empty());
    const auto span = km::test::EntryData(built, name);
    ASSERT_TRUE(span);
    ASSERT_LT(span->start + span->size, archive.size());

    std::mt19937 rng(22);
    int failed = 0;
    for (int i = 0; i < 48; ++i) {
        const size_t bit = rng() % (span->size * 8);
        std::string flipped = archive;
        flipped[span->start + bit / 8] ^= static_cast<char>(1 << (bit % 8));
        const fs::path zip = TempDir() / "flipped.zip";
        Write(zip, flipped);
        Write(out_ / name, good);
        UnZipStats s;
        UnZipClass::UnZip(zip.string(), out_.string(), "", &s);
        EXPECT_TRUE(Read(out_ / name) == good) << "bit " << bit;  // not printed: 30 KB
        EXPECT_FALSE(fs::exists(out_ / (name + ".tmp"))) << "bit " << bit;
        EXPECT_EQ(s.extracted + s.failed, 3) << "bit " << bit;
        failed += s.failed;
    }
    EXPECT_GT(failed, 40);  // nearly every flip is caught
}

TEST_F(UnZipTest, RecordsThatShareTheirDataAreRefused) {
    const std::string big(200000, 'x');  // one stream written out three times over
    const fs::path zip = Zip({{"d1.bin", big}, {"d2.bin", big}, {"d3.bin", big}, {"own.txt", "own"}});
    ASSERT_TRUE(km::test::ShareEntryData(zip, 0, 1));
    ASSERT_TRUE(km::test::ShareEntryData(zip, 0, 2));
    const UnZipStats s = UnZip(zip);
    EXPECT_EQ(s.failed, 3);
    EXPECT_EQ(s.extracted, 1);
    EXPECT_EQ(Files(out_), std::vector<std::string>{"own.txt"});
    EXPECT_EQ(CountLog("overlaps", km::LogLevel::Error), 3);
}

TEST_F(UnZipTest, WritesStopBeforeTheTotalCapAndEntriesThatExpandTooMuchAreRefused) {
    const std::string text = Text(1000);
    const std::string zeros(1 << 20, '\0');  // about a thousand times its deflated size
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        UnZipLimits limits;
        std::vector<std::string> written;
        int failed;
    };
    const Case cases[] = {
        {"the total stops at the cap",
         {{"1.txt", text}, {"2.txt", text}, {"3.txt", text}, {"4.txt", text}},
         {2500, 1000},
         {"1.txt", "2.txt"},
         2},
        {"an entry that fits after a refused one is written",
         {{"1.txt", text}, {"big.txt", text + text}, {"small.txt", "s"}},
         {1500, 1000},
         {"1.txt", "small.txt"},
         1},
        {"the cap counts declared sizes, so a lying record cannot pass it",
         {{"1.txt", text, false, false, 100}, {"2.txt", text}},
         {1500, 1000},
         {"2.txt"},
         1},
        {"an entry that expands past the ratio",
         {{"zeros.bin", zeros}, {"t.txt", text}},
         {1u << 30, 100},
         {"t.txt"},
         1},
        {"a raised ratio lets it through", {{"zeros.bin", zeros}}, {1u << 30, 5000}, {"zeros.bin"}, 0},
        {"the defaults hold ordinary data",
         {{"t.txt", Text(300000)}, {"s.bin", text, true}},
         {},
         {"s.bin", "t.txt"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        fs::remove_all(out_);
        fs::create_directories(out_);
        const UnZipStats s = UnZip(Zip(c.entries), c.limits);
        EXPECT_EQ(Files(out_), c.written);
        EXPECT_EQ(s.failed, c.failed);
        EXPECT_EQ(CountLog("", km::LogLevel::Error), c.failed);
        uint64_t total = 0;
        for (const auto& f : Files(out_))
            total += fs::file_size(out_ / f);
        EXPECT_LE(total, c.limits.maxTotalBytes);
    }
}

TEST_F(UnZipTest, NamesOverTheLengthLimitAreFailedEntries) {
    std::string deep;  // folders of 256 bytes with their separator, so each part fits a file name
    while (deep.size() < UnZipClass::kMaxNameBytes)
        deep += std::string(255, 'd') + "/";
    ASSERT_EQ(deep.size(), UnZipClass::kMaxNameBytes);  // a cut at the limit ends in '/'
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"a folder name cut at the limit", deep + "more/"},
        {"a file name cut at a separator", deep + "f.txt"},
        {"a file name one byte over", deep.substr(0, UnZipClass::kMaxNameBytes - 4) + "x.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearLog();
        ASSERT_GT(c.name.size(), UnZipClass::kMaxNameBytes);
        const UnZipStats s = UnZip(Zip({{c.name, c.name.back() == '/' ? "" : "data"}, {"ok.txt", "ok"}}));
        EXPECT_EQ(s.failed, 1);
        EXPECT_EQ(s.extracted, 1);
        EXPECT_EQ(Files(out_), std::vector<std::string>{"ok.txt"});
        EXPECT_EQ(CountLog("longer than", km::LogLevel::Error), 1);
    }
}

// A NUL inside a stored name would cut it where the file is made ("a" for "a\0b.txt").
TEST_F(UnZipTest, ANameHoldingANulByteIsAFailedEntry) {
    const fs::path zip = Zip({{"a_b.txt", "data"}, {"ok.txt", "ok"}});
    std::string bytes = Read(zip);
    for (size_t at = bytes.find("a_b.txt"); at != std::string::npos; at = bytes.find("a_b.txt", at))
        bytes[at + 1] = '\0';  // the local header's name and the directory's
    Write(zip, bytes);
    const UnZipStats s = UnZip(zip);
    EXPECT_EQ(s.failed, 1);
    EXPECT_EQ(Files(out_), std::vector<std::string>{"ok.txt"});
    EXPECT_EQ(CountLog("\"a\\0b.txt\"", km::LogLevel::Error), 1);
}

}  // namespace
