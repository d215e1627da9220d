// The configuration archive reader and its dump, and the row composer: archives are made here
// with OpenSSL and minizip in the reader's layout.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/SettingsFile.h"
#include "engine/scene/GameObject.h"
#include "src/tools/ResArchive.h"
#include "support/EngineTest.h"
#include "tools/BundleTest/DecryptConfig.h"
#include "tools/BundleTest/Encryption.h"
#include "tools/BundleTest/StreamComposer.h"

namespace km::test {
namespace {

using Qel::Test::Encryption;
using Qel::Test::StreamComposer;

// Besides opening the archives, this phrase is searched for in the log, where it must not appear.
constexpr const char* kPhrase = "qwhzkpmd";

// Binary mode keeps line ends as they are on disk, so "\r\n" can be compared byte for byte. A file
// that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Points the tool's data folder setting at a fresh folder under the test's temporary one. A test
// writes the archive there as 2.res, runs the dump, and reads config.txt from the same folder.
class ArchiveToolsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        data_ = TempDir() / "data";
        std::filesystem::create_directories(data_);
        SettingsFile::Set("tools.dataFolder", data_.string());
    }
    std::vector<uint8_t> Zip(const std::vector<ZipEntry>& entries) {
        return MakeZip(entries, TempDir() / "z.zip");
    }
    // Runs the dump as the scene does; true when it wrote the file.
    bool Dump() {
        GameObject* go = GameObject::Create("ConfigDump");
        DecryptConfig* tool = go->AddComponent<DecryptConfig>();
        tool->SetEnabled(false);  // not started by a frame: the test calls the step itself
        return tool->DecryptThornvaleConfig();
    }
    std::filesystem::path data_;
};

TEST_F(ArchiveToolsTest, TheDumpListsEntriesInZipOrderDecodedByTheirMark) {
    // The lengths are given because the text holds zero bytes, which would otherwise end the
    // literal early. FF FE marks little-endian UTF-16, so the four bytes after it read "hi".
    const std::string utf16 = std::string("\xFF\xFE", 2) + std::string("h\0i\0", 4);
    const std::vector<ZipEntry> entries = {
        {"cfg/Level.txt", "1;2;3"},
        {"Weapon.bytes", "line one\nline two\r\n"},
        {"deep/er/Marked.txt", utf16},
        {"bom8", "\xEF\xBB\xBFplain"},
        {"folder/", ""},
        {"Bad.txt", "a\xFFz"},
    };
    WriteBytes(data_ / "2.res", EncryptArchive(Zip(entries), kPhrase));
    SettingsFile::Set("tools.archivePassphrase", kPhrase);
    ASSERT_TRUE(Dump());
    // Each entry becomes its bare name, a tab, its text and a newline. Weapon already ends in
    // "\r\n" and still gets its own newline, and the folder entry gives no line. The lone FF in
    // Bad is no mark, so it is replaced by EF BF BD, the UTF-8 replacement character.
    EXPECT_EQ(ReadAll(data_ / "config.txt"),
              "Level\t1;2;3\nWeapon\tline one\nline two\r\n\nMarked\thi\nbom8\tplain\nBad\ta\xEF\xBF\xBDz\n");
    EXPECT_EQ(CountLog(kPhrase), 0);
}

TEST_F(ArchiveToolsTest, EachReadFailureGivesOneLineAndLeavesTheOldDumpAlone) {
    const std::vector<uint8_t> good = EncryptArchive(Zip({{"a.txt", "x"}}), kPhrase);
    std::vector<uint8_t> damagedZip = Zip({{"a.txt", "some text to deflate"}});
    // A zip keeps its directory at the end, so cutting off the second half loses it. The halved
    // bytes are encrypted properly, which lets this case get past decryption and fail in the zip
    // step.
    damagedZip.resize(damagedZip.size() / 2);
    // One MiB of a single letter deflates to very little, so the ratio check trips.
    std::vector<uint8_t> bomb = Zip({{"big.txt", std::string(1 << 20, 'a')}});
    struct Case {
        const char* what;
        std::vector<uint8_t> archive;  // empty: no file
        const char* phrase;
        const char* cause;
    };
    // Each cause is a piece of text expected in the single error line. In the duplicate case
    // a/t.txt and b/t.csv both reduce to the name t once folder and extension are dropped.
    const std::vector<Case> cases = {
        {"missing file", {}, kPhrase, "cannot open"},
        {"no pass phrase", good, "", "no archive pass phrase"},
        {"wrong pass phrase", good, "wrongpwd", "bad padding"},
        {"short file", {1, 2, 3}, kPhrase, "too short"},
        {"damaged zip", EncryptArchive(damagedZip, kPhrase), kPhrase, "zip"},
        {"two entries, one name", EncryptArchive(Zip({{"a/t.txt", "1"}, {"b/t.csv", "2"}}), kPhrase), kPhrase,
         "two entries named \"t\""},
        {"expands too much", EncryptArchive(bomb, kPhrase), kPhrase, "times its compressed size"},
    };
    const std::string old = "old dump\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removing the archive keeps the cases independent of their order: one without an archive
        // must not find what an earlier case wrote.
        std::filesystem::remove(data_ / "2.res");
        if (!c.archive.empty()) WriteBytes(data_ / "2.res", c.archive);
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the dump runs.
        std::ofstream(data_ / "config.txt", std::ios::binary) << old;
        SettingsFile::Set("tools.archivePassphrase", c.phrase);
        ClearLog();
        EXPECT_FALSE(Dump());
        EXPECT_EQ(CountLog("DecryptConfig", LogLevel::Error), 1);
        EXPECT_EQ(CountLog(c.cause, LogLevel::Error), 1);
        EXPECT_EQ(CountLog(kPhrase), 0);
        EXPECT_EQ(ReadAll(data_ / "config.txt"), old);
        EXPECT_FALSE(std::filesystem::exists(data_ / "config.txt.tmp"));
    }
}

TEST_F(ArchiveToolsTest, TheInMemoryZipKeepsToTheTotalCap) {
    // Each entry is 600 bytes, below both caps, so only the running total of 1200 can break the
    // first one. The second cap equals the total and passes, which makes the limit inclusive.
    const std::vector<uint8_t> zip = Zip({{"a", std::string(600, 'x')}, {"b", std::string(600, 'y')}});
    std::string why;
    UnZipLimits limits;
    limits.maxTotalBytes = 1000;
    EXPECT_FALSE(Encryption::UnzipData(zip, why, limits));
    EXPECT_NE(why.find("cap of 1000"), std::string::npos) << why;
    limits.maxTotalBytes = 1200;
    auto entries = Encryption::UnzipData(zip, why, limits);
    ASSERT_TRUE(entries);
    EXPECT_EQ(entries->size(), 2u);
    // Folders go and only the last extension is cut, so the inner dot stays.
    EXPECT_EQ(Encryption::EntryName("x/y/a.b.txt"), "a.b");
}

TEST_F(ArchiveToolsTest, TheComposerBuildsRowsByItsRegisteredType) {
    EXPECT_EQ(StreamComposer::Compose("Level", "1;2;3"), nullptr);  // no row type in the build
    // The composer is asked for "Level" but the type is registered under the prefixed name. The
    // order of the properties is the order in which cells are taken.
    StreamComposer::RegisterRowType(
        "Qel.Test.TableHeader_Level",
        {StreamComposer::Property("ID", "Int32"), StreamComposer::Property("Name", "String"),
         StreamComposer::EnumProperty("Kind", "LevelKind", {"Easy", "Hard"})});
    // Three columns split seven cells into two full rows; the 9 cannot fill a third.
    std::istringstream in("1;one;Easy;2;two;Hard;9");
    auto table = StreamComposer::Compose("Level", in);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 2u);  // the seventh cell is left over
    // Rows are keyed by the text of their ID, and values are stored as text under the column name.
    EXPECT_EQ(table->at("2").values.at("Name"), "two");
    EXPECT_EQ(table->at("1").values.at("Kind"), "Easy");

    struct Case {
        const char* data;
        const char* line;
    };
    // The first two cases fail on a cell that does not fit its column: x1 is no integer and Medium
    // is not a listed value. The third has two sound rows that share an ID. In each case the whole
    // table is refused, not just the faulty row.
    for (const Case& c : {Case{"x1;one;Easy", "Int32 : empty table column"},
                          Case{"1;one;Medium", "LevelKind : empty table column"},
                          Case{"1;one;Easy;1;again;Hard", "duplicate ID 1"}}) {
        SCOPED_TRACE(c.data);
        ClearLog();
        EXPECT_EQ(StreamComposer::Compose("Level", c.data), nullptr);
        EXPECT_EQ(CountLog(c.line, LogLevel::Error), 1);
    }
    EXPECT_EQ(StreamComposer::Compose("Weapon", "1;one;Easy"), nullptr);
    // Registered types are shared by the whole process, and the first check of this test needs
    // Level to be unregistered.
    StreamComposer::ResetRowTypes();
}

}  // namespace
}  // namespace km::test
