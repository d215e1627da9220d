// The install-data copy: version check, copy, checked unzip, variant files and the stored
// version rule.
#include <gtest/gtest.h>

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "data/store/DataCore.h"
#include "data/tables/DataManager.h"
#include "engine/core/Trace.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "frame/archive/UnZipClass.h"
#include "frame/res/ABVersion.h"
#include "frame/res/CopyOnInstall.h"
#include "services/ads/ContrastTest.h"
#include "src/frame/ZipFixture.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;
using km::test::ZipEntry;

// Binary mode keeps the bytes as they are, which matters for the archives. A missing file reads as
// an empty string, so a comparison with real content fails for it as well.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary that closes at the end of the statement, so the file is complete on
// disk when this returns.
void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// Has no behaviour of its own; it is the component handed to ApplicationOn as its worker.
class Worker : public km::Component {};

// Sets up two folders under the temporary directory: one stands for the shipped install data, the
// other for the persistent folder that is written to. Run performs one start of the app, and a
// test calls it again to act out the next start.
class InstallTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root_ = TempDir() / "persist";
        install_ = TempDir() / "install";
        fs::create_directories(root_);
        fs::create_directories(install_);
        km::Paths::SetPersistent(root_);
        km::Paths::SetInstall(install_);
        // Opened in the test's own folder, so the stored version is absent at the start and
        // survives between the runs of one test.
        km::Preferences::Instance().Open(root_);
        km::Trace::Enable([this](std::string_view line) { trace_.emplace_back(line); });
        worker_ = km::GameObject::Create("Global")->AddComponent<Worker>();
        // Made once the persistent folder is set: the data core reads or makes the salt there.
        core_.emplace(std::vector<Qel::Data::ModelType>{});
        // Creates the variant object that the variant test reads back through abVer().
        core_->CreateABVersion();
    }

    // Replaces the archive shipped before, which is how a test acts out an update. A failed
    // assertion leaves only this helper, not the test that called it.
    void Ship(const std::vector<ZipEntry>& entries) {
        ASSERT_TRUE(km::test::WriteZip(install_ / "ReadWritePath.zip", entries));
    }

    // Counters and not flags, so a callback that comes twice is noticed. An empty `installed`
    // means the run never finished, which differs from finishing with false.
    struct Outcome {
        int copyStart = 0, noCopy = 0, copyError = 0, finished = 0;
        std::optional<bool> installed;
    };
    // Runs ApplicationOn and steps frames until a finishing callback came (at most 50 frames).
    Outcome Run() {
        Outcome o;
        // Restricts InstallLines to the run that follows.
        trace_.clear();
        // The CopyOnInstall object is a temporary and is gone before the first frame is stepped,
        // so work continued in later frames cannot depend on it.
        CopyOnInstall().ApplicationOn(
            worker_, &*core_, [&] { ++o.copyStart; },
            [&](bool installed) {
                ++o.finished;
                o.installed = installed;
            },
            [&] { ++o.noCopy; }, [&] { ++o.copyError; }, [](float) { ADD_FAILURE() << "progress called"; });
        // An error callback does not end the wait: a failed install reports its error and must
        // still finish, so that the tables get loaded.
        for (int i = 0; i < 50 && o.finished == 0 && o.noCopy == 0; ++i)
            km::FrameLoop::Step(1);
        return o;
    }
    // Lines of the `install` kind, without the frame prefix.
    std::vector<std::string> InstallLines() const {
        std::vector<std::string> out;
        for (const auto& l : trace_) {
            // The spaces on both sides keep the word from matching inside a path. Cutting at at +
            // 1 drops the frame prefix: "f2 install skip 1.0" becomes "install skip 1.0".
            const auto at = l.find(" install ");
            if (at != std::string::npos) out.push_back(l.substr(at + 1));
        }
        return out;
    }
    // The default text distinguishes a missing key from a stored version.
    std::string StoredVersion() const {
        return km::Preferences::Instance().GetString(CopyOnInstall::kVersionKey, "<none>");
    }

    fs::path root_, install_;
    std::vector<std::string> trace_;
    Worker* worker_ = nullptr;
    std::optional<Qel::Data::DataCore> core_;
};

TEST_F(InstallTest, InstallsOnFirstStartSkipsOnTheSameVersionAndRunsAgainAfterAnUpdate) {
    // The second entry is a folder and is not counted, hence "1 files" in the trace.
    Ship({{"ReadWritePath/Config/a.txt", "first"}, {"ReadWritePath/Config/", ""}});
    Outcome first = Run();
    EXPECT_EQ(first.copyStart, 1);
    EXPECT_EQ(first.installed, true);
    EXPECT_EQ(first.copyError, 0);
    EXPECT_EQ(InstallLines(), (std::vector<std::string>{"install copy ReadWritePath.zip",
                                                        "install unzip ReadWritePath.zip 1 files"}));
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/a.txt"), "first");
    EXPECT_TRUE(fs::exists(root_ / "ReadWritePath.zip"));
    // The copy is written under a temporary name first; none may be left behind after a success.
    EXPECT_FALSE(fs::exists(root_ / "ReadWritePath.zip.tmp"));
    EXPECT_EQ(StoredVersion(), "<none>");  // only the table load's outcome stores it
    CopyOnInstall::RecordVersion(true, true);
    EXPECT_EQ(StoredVersion(), km::Application::Version());

    // The archive changes but the version does not, so this run must skip and leave "first" in
    // place.
    Ship({{"ReadWritePath/Config/a.txt", "second"}});
    Outcome same = Run();
    EXPECT_EQ(same.noCopy, 1);
    EXPECT_EQ(same.copyStart, 0);
    EXPECT_EQ(InstallLines(), std::vector<std::string>{"install skip " + km::Application::Version()});
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/a.txt"), "first");

    // A version that differs from the stored one is enough to trigger a new install, which then
    // brings in "second".
    km::Application::Settings().version = "9.9.9";
    Outcome update = Run();
    EXPECT_EQ(update.installed, true);
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/a.txt"), "second");
    CopyOnInstall::RecordVersion(true, true);
    EXPECT_EQ(StoredVersion(), "9.9.9");
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

TEST_F(InstallTest, StoredVersionIsWrittenOnlyWhenInstallAndTablesBothSucceeded) {
    struct Case {
        bool installed, tables;
        const char* expected;
    };
    for (const Case c : {Case{true, true, KM_APP_VERSION}, Case{false, true, "<none>"},
                         Case{true, false, "<none>"}, Case{false, false, "<none>"}}) {
        km::Preferences::Instance().SetString("APP_VERSION", "1.0.3");  // a stale value
        CopyOnInstall::RecordVersion(c.installed, c.tables);
        EXPECT_EQ(StoredVersion(), c.expected) << c.installed << c.tables;
    }
}

TEST_F(InstallTest, TheBuiltArchiveInstallsTheTablesTheDataManagerLoads) {
    const fs::path built = fs::path(KM_INSTALLDATA_DIR) / "ReadWritePath.zip";
    ASSERT_TRUE(fs::exists(built)) << "the build makes the install data";
    fs::copy_file(built, install_ / "ReadWritePath.zip");
    Outcome o = Run();
    ASSERT_EQ(o.installed, true);
    // The tables are read from this root, so it must point to the folder just installed before
    // InitData runs.
    DataManager::Instance().SetPersistRoot(root_);
    ASSERT_TRUE(DataManager::Instance().InitData());
    EXPECT_NE(DataManager::Instance().csvData, nullptr);
}

TEST_F(InstallTest, HostileEntryNamesInstallNothingOutsideTheRootAndAreReported) {
    const fs::path absolute = TempDir() / "abs-evil";
    // The first six entries are refused: two climb out with "../", one is absolute, one has a
    // drive letter, one climbs with a backslash and one is a symbolic link. The last two are
    // written: backslashes act as separators, and "./tmp/../" folds away without leaving the root.
    Ship({
        {"../evil", "x"},
        {"ReadWritePath/../../evil", "x"},
        {absolute.string(), "x"},
        {"C:\\evil", "x"},
        {"..\\evil", "x"},
        {"ReadWritePath/Config/link", "/etc/passwd", false, true},
        {"ReadWritePath\\Config\\back.txt", "back"},
        {"ReadWritePath/./tmp/../Config/fine.txt", "fine"},
    });
    km::Preferences::Instance().SetString("APP_VERSION", "1.0.3");
    Outcome o = Run();
    EXPECT_EQ(o.installed, false);
    EXPECT_EQ(o.copyError, 1);             // the error panel
    EXPECT_EQ(o.finished, 1);              // the table load still runs
    EXPECT_EQ(StoredVersion(), "<none>");  // the stale version is gone
    EXPECT_FALSE(fs::exists(TempDir() / "evil"));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_FALSE(fs::exists(root_ / "evil"));
    // symlink_status looks at the link itself; a plain exists would follow it and report on the
    // target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(root_ / "ReadWritePath/Config/link")));
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/back.txt"), "back");
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/fine.txt"), "fine");
    EXPECT_EQ(CountLog("UnZip: refused entry", km::LogLevel::Error), 6);
    EXPECT_EQ(InstallLines().back(), "install unzip ReadWritePath.zip 2 files 6 failed");
}

TEST_F(InstallTest, FoldersThatAreLinksAreNotFollowed) {
    const fs::path outside = TempDir() / "outside";
    fs::create_directories(outside);
    // The link takes the place of a folder the archive wants to write into, so following it would
    // put x.txt in `outside`.
    fs::create_directory_symlink(outside, root_ / "ReadWritePath");
    const fs::path zip = TempDir() / "a.zip";
    ASSERT_TRUE(km::test::WriteZip(zip, {{"ReadWritePath/Config/x.txt", "x"}, {"y.txt", "y"}}));
    UnZipStats stats;
    // One refused entry makes the whole result false, yet y.txt, which needs no linked folder, is
    // still extracted.
    EXPECT_FALSE(UnZipClass::UnZip(zip.string(), root_.string(), "", &stats));
    EXPECT_EQ(stats.failed, 1);
    EXPECT_EQ(stats.extracted, 1);
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(CountLog("is a link", km::LogLevel::Error), 1);
}

TEST_F(InstallTest, TruncatedArchiveIsReportedAndInstalledAgainOnTheNextStart) {
    // Long, varied content makes the archive large, so cutting it in half takes a good part of the
    // data away.
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += std::to_string(i * 7919);
    Ship({{"ReadWritePath/Config/big.txt", big}, {"ReadWritePath/Config/a.txt", "a"}});
    const std::string whole = Read(install_ / "ReadWritePath.zip");
    // A zip keeps its central directory at the end, so the first half cannot be opened at all and
    // no entry is tried.
    Write(install_ / "ReadWritePath.zip", whole.substr(0, whole.size() / 2));

    Outcome broken = Run();
    EXPECT_EQ(broken.installed, false);
    EXPECT_EQ(broken.copyError, 1);
    EXPECT_EQ(CountLog("UnZip: cannot open the archive", km::LogLevel::Error), 1);
    // A failed install stores no version even though the tables loaded, and that makes the next
    // run copy again.
    CopyOnInstall::RecordVersion(*broken.installed, true);
    EXPECT_EQ(StoredVersion(), "<none>");

    Write(install_ / "ReadWritePath.zip", whole);
    Outcome next = Run();
    EXPECT_EQ(next.copyStart, 1);
    EXPECT_EQ(next.installed, true);
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/big.txt"), big);
}

TEST_F(InstallTest, DamagedEntryDataKeepsTheOldFileAndExtractsTheRest) {
    Write(root_ / "ReadWritePath/Config/a.txt", "old good file");
    const fs::path zip = TempDir() / "d.zip";
    ASSERT_TRUE(km::test::WriteZip(
        zip, {{"ReadWritePath/Config/a.txt", "NEWDATA-NEWDATA", true}, {"ReadWritePath/Config/b.txt", "b"}}));
    std::string bytes = Read(zip);
    // The text is found because the entry's data was written uncompressed, as the third field of
    // the entry asks.
    const size_t at = bytes.find("NEWDATA-NEWDATA");
    ASSERT_NE(at, std::string::npos);
    // One byte changes and the length stays the same, so the size gives nothing away and the
    // stored checksum has to reveal it.
    bytes[at] = 'X';
    Write(zip, bytes);
    UnZipStats stats;
    EXPECT_FALSE(UnZipClass::UnZip(zip.string(), root_.string(), "", &stats));
    EXPECT_EQ(stats.failed, 1);
    // The damage must be found before the target is replaced; the old file stays and the temporary
    // one is removed.
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/a.txt"), "old good file");
    EXPECT_FALSE(fs::exists(root_ / "ReadWritePath/Config/a.txt.tmp"));
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/b.txt"), "b");
    EXPECT_EQ(CountLog("CRC", km::LogLevel::Error), 1);
}

// One flipped bit in the shipped archive that ends the table entry's deflate stream early
// without a decoding error: the entry inflates short, so only its size tells it is damaged.
TEST_F(InstallTest, ADamagedShippedTableEntryFailsTheInstallAndKeepsTheTablesOfTheLastOne) {
    const fs::path built = fs::path(KM_INSTALLDATA_DIR) / "ReadWritePath.zip";
    const std::string name = "ReadWritePath/Config/TableData.bin";
    std::string archive = Read(built);
    // Start and size of the entry's compressed bytes within the archive, so that bits are flipped
    // in that data only and not in the zip headers.
    const auto span = km::test::EntryData(built, name);
    ASSERT_TRUE(span);
    ASSERT_TRUE(UnZipClass::UnZip(built.string(), root_.string(), ""));  // the last install
    const std::string good = Read(root_ / name);
    // True when the stream ends normally but yields fewer bytes than the intact table. The buffer
    // is one byte larger than the table, so lack of room cannot be mistaken for an early end.
    auto inflatesShort = [&](const std::string& bytes) {
        std::string out(good.size() + 1, '\0');
        z_stream z{};
        // Negative window bits select raw deflate, because zip entries carry no zlib header.
        inflateInit2(&z, -MAX_WBITS);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data() + span->start));
        z.avail_in = static_cast<uInt>(span->size);
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        const int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        return rc == Z_STREAM_END && z.total_out < good.size();
    };
    size_t bit = 0;
    // Flips one bit, tests it and flips it back. On a hit the loop breaks before the second flip,
    // so the archive keeps exactly that one damaged bit. Bit 13, for example, is byte 1 with mask
    // 1 << 5.
    for (; bit < span->size * 8; ++bit) {
        archive[span->start + bit / 8] ^= static_cast<char>(1 << (bit % 8));
        if (inflatesShort(archive)) break;
        archive[span->start + bit / 8] ^= static_cast<char>(1 << (bit % 8));
    }
    // Reaching the end of the data means that no single bit had the wanted effect, and the rest of
    // the test would then check an intact archive.
    ASSERT_LT(bit, span->size * 8);
    Write(install_ / "ReadWritePath.zip", archive);

    Outcome o = Run();
    EXPECT_EQ(o.installed, false);
    EXPECT_EQ(o.copyError, 1);  // the error panel
    EXPECT_EQ(o.finished, 1);
    // The archive's other two files are still extracted; the one damaged entry is enough to fail
    // the install.
    EXPECT_EQ(InstallLines().back(), "install unzip ReadWritePath.zip 2 files 1 failed");
    EXPECT_EQ(CountLog("\"" + name + "\"", km::LogLevel::Error), 1);
    EXPECT_TRUE(Read(root_ / name) == good);  // not printed: 30 KB
    EXPECT_FALSE(fs::exists(root_ / (name + ".tmp")));
    CopyOnInstall::RecordVersion(*o.installed, true);
    EXPECT_EQ(StoredVersion(), "<none>");
}

TEST_F(InstallTest, UnreadableShippedArchiveIsOneErrorAndThePanelAndSkipsTheUnzip) {
    Write(root_ / "ReadWritePath/Config/a.txt", "previous install");
    // A read failure must stop before the unzip: no install line is traced, and the files of the
    // previous install stay as they were.
    Outcome o = Run();  // nothing shipped
    EXPECT_EQ(o.installed, false);
    EXPECT_EQ(o.copyError, 1);
    EXPECT_EQ(o.finished, 1);
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("cannot read the shipped archive", km::LogLevel::Error), 1);
    EXPECT_TRUE(InstallLines().empty());
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/a.txt"), "previous install");
}

TEST_F(InstallTest, ACopyThatCannotBeWrittenKeepsTheOldCopyAndSkipsTheUnzip) {
    Ship({{"ReadWritePath/Config/a.txt", "new"}});
    Write(root_ / "ReadWritePath.zip", "old copy");
    // A folder that already has the temporary file's name makes opening that file fail.
    fs::create_directories(root_ / "ReadWritePath.zip.tmp");  // the temporary file cannot be made
    Outcome o = Run();
    EXPECT_EQ(o.installed, false);
    EXPECT_EQ(o.copyError, 1);
    EXPECT_EQ(Read(root_ / "ReadWritePath.zip"), "old copy");
    // The old archive is still there, but it must not be unpacked in place of the new one.
    EXPECT_FALSE(fs::exists(root_ / "ReadWritePath/Config/a.txt"));
    EXPECT_TRUE(InstallLines().empty());
}

TEST_F(InstallTest, VariantFilesReplaceTheDefaultsWhenTheGroupAsksForThem) {
    const std::vector<ZipEntry> archive = {{"ReadWritePath/Config/a.txt", "default a"},
                                           {"ReadWritePath/Config/b.txt", "default b"},
                                           {"ReadWritePath/v1/a.txt", "variant a"}};
    Ship(archive);
    Outcome plain = Run();
    EXPECT_EQ(plain.installed, true);
    EXPECT_EQ(core_->abVer()->kindOfVersion(), 0);
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/a.txt"), "default a");

    ContrastTest::SetMetas({1, 2, 3});
    // No version was recorded after the first run, so this one installs again. The variant files
    // have to be laid over after the unzip, or the default a.txt would win; b.txt has no variant
    // and keeps its default.
    Outcome variant = Run();
    EXPECT_EQ(variant.installed, true);
    EXPECT_EQ(core_->abVer()->kindOfVersion(), 1);
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/a.txt"), "variant a");
    EXPECT_EQ(Read(root_ / "ReadWritePath/Config/b.txt"), "default b");
}

TEST_F(InstallTest, DirectoryOnlyArchiveWritesNothingAndSucceeds) {
    const fs::path zip = TempDir() / "dirs.zip";
    ASSERT_TRUE(km::test::WriteZip(zip, {{"ReadWritePath/", ""}, {"ReadWritePath/Config/", ""}}));
    UnZipStats stats;
    EXPECT_TRUE(UnZipClass::UnZip(zip.string(), root_.string(), "", &stats));
    // Folder entries count neither as extracted nor as failed.
    EXPECT_EQ(stats.extracted, 0);
    EXPECT_TRUE(fs::is_empty(root_ / "") || !fs::exists(root_ / "ReadWritePath"));
}

TEST_F(InstallTest, ExcludeDropsALeadingFolderOfEachEntry) {
    const fs::path zip = TempDir() / "x.zip";
    ASSERT_TRUE(km::test::WriteZip(zip, {{"ReadWritePath/Config/a.txt", "a"}, {"other/b.txt", "b"}}));
    // ReadWritePath/Config/a.txt loses its first folder and lands in Config/a.txt, while
    // other/b.txt does not begin with that folder and keeps its full path.
    EXPECT_TRUE(UnZipClass::UnZip(zip.string(), (TempDir() / "out").string(), "ReadWritePath"));
    EXPECT_EQ(Read(TempDir() / "out/Config/a.txt"), "a");
    EXPECT_EQ(Read(TempDir() / "out/other/b.txt"), "b");
}

TEST_F(InstallTest, WithoutAWorkerTheErrorPanelShowsAndTheTableLoadStillRuns) {
    int errors = 0;
    std::optional<bool> installed;
    // No frame is stepped afterwards, so with a null worker both callbacks have to come before
    // ApplicationOn returns.
    CopyOnInstall().ApplicationOn(
        nullptr, &*core_, {}, [&](bool ok) { installed = ok; }, {}, [&] { ++errors; }, {});
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(installed, false);
}

TEST(ABVersionTest, CalculatePicksTheVariantFromTheDeviceId) {
    struct Case {
        const char* uuid;
        int kinds, expected;
    };
    // The results fit the sum of the character codes modulo the number of kinds: "ab" is 97 + 98 =
    // 195 and 195 % 3 = 0, "a" gives 97 % 2 = 1, and "abc" gives 294 % 5 = 4. An empty id or a
    // single kind gives 0.
    for (const Case c :
         {Case{"ab", 3, 0}, Case{"a", 2, 1}, Case{"abc", 5, 4}, Case{"", 3, 0}, Case{"ab", 1, 0}}) {
        ABVersion v(c.uuid, c.kinds);
        // Starts from a value no case expects, so a calculate that wrote nothing would be noticed.
        v.kindOfVersion(9);
        v.calculate();
        EXPECT_EQ(v.kindOfVersion(), c.expected) << c.uuid << " " << c.kinds;
    }
}

TEST_F(InstallTest, VariantFoldersAndBundleVariants) {
    // Kind 1 has no folder yet, so nothing is to be overwritten and the path falls back to the
    // default one.
    EXPECT_FALSE(ABVersion::needOverwrite(1));
    EXPECT_EQ(ABVersion::abVerCfgPath(1), ABVersion::defaultCfgPath());
    fs::create_directories(root_ / "ReadWritePath/v2");
    // Kind 0 stands for the defaults and asks for no overwrite even when a variant folder exists.
    EXPECT_FALSE(ABVersion::needOverwrite(0));
    EXPECT_TRUE(ABVersion::needOverwrite(2));
    EXPECT_EQ(ABVersion::abVerCfgPath(2), fs::path(ABVersion::verCfgPath() + "2"));
    // For a missing folder this call returns no path at all, unlike abVerCfgPath, which falls back
    // to the default.
    EXPECT_EQ(ABVersion::abVerPath(ABVersion::verCfgPath(), 3), std::nullopt);

    Write(root_ / "Fields/v1/Field_1.ab", "variant bundle");
    Write(root_ / "Fields/v1/notes.txt", "not a bundle");
    Write(root_ / "Fields/Field_1.ab", "default bundle");
    ABVersion v;
    v.kindOfVersion(1);
    // Copies the bundle from v1 over the default of the same name; the text file beside it is not
    // a bundle and stays where it is.
    EXPECT_TRUE(v.overWriteAB());
    EXPECT_EQ(Read(root_ / "Fields/Field_1.ab"), "variant bundle");
    EXPECT_FALSE(fs::exists(root_ / "Fields/notes.txt"));
}

}  // namespace
