/*
 * Exercises file reads that advance by ticks, the folder and wildcard helpers, whole-file
 * replacement, the path settings, and the values reported for device and application. A read is
 * requested, moved on with AsyncFileReads::Tick or FrameLoop::Step, and watched through the handle
 * the request returned, which must be held for as long as the result is wanted. Input files go
 * below the fixture's TempDir. Expected failures of the folder and file helpers are checked twice,
 * by the returned value and by the number of log lines.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/loop/FrameLoop.h"
#include "engine/platform/Application.h"
#include "engine/platform/AsyncFileRead.h"
#include "engine/platform/Device.h"
#include "engine/platform/Directory.h"
#include "engine/platform/FileIO.h"
#include "engine/platform/Paths.h"
#include "support/EngineTest.h"

namespace km {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for its scope, then puts back the old value (or its absence).
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object; the string
    // literals used here do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv runs, because setenv may invalidate the text
        // getenv returned. A null leaves old_ without a value, which keeps an unset variable apart
        // from one set to an empty text.
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A copy would restore the variable a second time, perhaps after a later change.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

class PlatformTest : public test::EngineTest {
protected:
    // Creates the folders named in rel first, since a stream does not create them. The unnamed
    // stream closes before the return, so the file is complete when the path is handed back.
    fs::path WriteFile(const fs::path& rel, const std::string& data) {
        auto p = TempDir() / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
        return p;
    }
};

TEST_F(PlatformTest, MissingFileCompletesOnATickWithAnErrorTextAndNoBytes) {
    auto read = AsyncFileReads::Request(TempDir() / "TableData.bin");
    EXPECT_FALSE(read->IsDone());  // never inside the request call
    EXPECT_EQ(read->Progress(), 0.0f);
    AsyncFileReads::Tick();
    ASSERT_TRUE(read->IsDone());
    EXPECT_NE(read->Error().find("TableData.bin"), std::string::npos);
    EXPECT_NE(read->Error().find("No such file"), std::string::npos);
    EXPECT_TRUE(read->Bytes().empty());
    EXPECT_EQ(AsyncFileReads::Pending(), 0u);
    EXPECT_EQ(CountLog(""), 0);  // the caller decides what to log
}

TEST_F(PlatformTest, FolderInsteadOfFileIsAnError) {
    // On Linux a folder can be opened for reading and fails only when bytes are read from it, so a
    // successful open is no proof of a file.
    auto read = AsyncFileReads::Request(TempDir());
    AsyncFileReads::Tick();
    ASSERT_TRUE(read->IsDone());
    EXPECT_FALSE(read->Error().empty());
    EXPECT_TRUE(read->Bytes().empty());
}

TEST_F(PlatformTest, FiveMegabyteReadShowsProgressOnTwoTicksBeforeItCompletes) {
    std::string data(5'000'000, '\0');
    // The pattern makes neighbouring 4096-byte blocks differ: byte 0 is 0, while byte 4096 is
    // 28672 + 1, whose low byte is 1. A piece put in the place of its neighbour therefore shows up
    // in the comparison.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7 + i / 4096);
    auto path = WriteFile("big.bin", data);

    auto read = AsyncFileReads::Request(path);
    EXPECT_FALSE(read->IsDone());
    std::vector<float> progress;
    int ticks = 0;
    // The limit turns a read that never completes into a failed assertion rather than a hang.
    // Progress is noted only while the read is unfinished, so the final 1.0 is not in the list.
    while (!read->IsDone() && ticks < 100) {
        AsyncFileReads::Tick();
        ++ticks;
        if (!read->IsDone()) progress.push_back(read->Progress());
    }
    ASSERT_TRUE(read->IsDone());
    // Must stop the test on failure, because progress[1] is read below. Two notes mean that the
    // read took at least three ticks.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_GT(progress[0], 0.0f);
    EXPECT_GT(progress[1], progress[0]);
    EXPECT_LT(progress.back(), 1.0f);
    EXPECT_EQ(read->Progress(), 1.0f);
    EXPECT_TRUE(read->Error().empty());
    // The size has to match first: std::equal with three iterators trusts the second range to be
    // as long as the first.
    ASSERT_EQ(read->Bytes().size(), data.size());
    // The cast is needed where char is signed: a byte of 0x80 would otherwise compare as -128
    // against 128.
    EXPECT_TRUE(std::equal(data.begin(), data.end(), read->Bytes().begin(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
}

TEST_F(PlatformTest, FrameLoopAdvancesReadsFromTheFrameAfterTheRequest) {
    auto path = WriteFile("two-ticks.bin", std::string(3u << 20, 'x'));  // more than one tick's worth
    auto read = AsyncFileReads::Request(path);
    // The file has 3145728 bytes. One step must leave part of it and a second must finish it, so a
    // change to the amount read per tick can break this test, and the five-megabyte one from the
    // other side.
    FrameLoop::Step(1);
    EXPECT_FALSE(read->IsDone());
    EXPECT_GT(read->Progress(), 0.0f);
    FrameLoop::Step(1);
    ASSERT_TRUE(read->IsDone());
    EXPECT_EQ(read->Bytes().size(), 3u << 20);
}

TEST_F(PlatformTest, EmptyFileAndDroppedReads) {
    auto empty = AsyncFileReads::Request(WriteFile("empty.bin", ""));
    auto dropped = AsyncFileReads::Request(WriteFile("x.bin", "abc"));
    EXPECT_EQ(AsyncFileReads::Pending(), 2u);
    // This was the last handle the caller held, so the list of pending reads must not keep a read
    // alive by itself. After the tick none is pending: one has finished and the other was dropped.
    dropped.reset();  // nobody waits for it any more: cancelled
    AsyncFileReads::Tick();
    EXPECT_TRUE(empty->IsDone());
    EXPECT_TRUE(empty->Error().empty());
    EXPECT_TRUE(empty->Bytes().empty());
    EXPECT_EQ(AsyncFileReads::Pending(), 0u);
}

TEST_F(PlatformTest, WildcardMatching) {
    // A star may stand for nothing and a question mark for exactly one character, and the pattern
    // must cover the whole name. In "aXXbYYc" the stars of "a*b*c" take XX and YY; without the
    // last c nothing is left to match the end of the pattern.
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*.ab", "hero.ab", true},  {"*.ab", "hero.abc", false}, {"*", "", true},
        {"?.txt", "a.txt", true},   {"?.txt", "ab.txt", false},  {"a*b*c", "aXXbYYc", true},
        {"a*b*c", "aXXbYY", false}, {"*x*", "abc", false},       {"TableData.bin", "TableData.bin", true},
        {"", "a", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST_F(PlatformTest, DirectoryHelpers) {
    WriteFile("root/a.ab", "1");
    WriteFile("root/b.txt", "2");
    WriteFile("root/sub/c.ab", "3");
    WriteFile("root/sub/deeper/d.ab", "4");
    auto root = TempDir() / "root";

    EXPECT_TRUE(Directory::Exists(root));
    // Exists answers for folders, so a plain file gives false here; FileExists is the one for
    // files.
    EXPECT_FALSE(Directory::Exists(root / "a.ab"));
    EXPECT_TRUE(Directory::FileExists(root / "a.ab"));
    // Comparing vectors also compares order. The file system promises none when a folder is
    // iterated, so the helpers must put their results in a fixed order.
    EXPECT_EQ(Directory::ListFiles(root), (std::vector<fs::path>{root / "a.ab", root / "b.txt"}));
    EXPECT_EQ(Directory::ListDirectories(root), (std::vector<fs::path>{root / "sub"}));
    EXPECT_EQ(Directory::FindFiles(root, "*.ab", false), (std::vector<fs::path>{root / "a.ab"}));
    EXPECT_EQ(Directory::FindFiles(root, "*.ab", true),
              (std::vector<fs::path>{root / "a.ab", root / "sub/c.ab", root / "sub/deeper/d.ab"}));

    // Neither x nor x/y exists yet, so a single call has to make three levels.
    EXPECT_TRUE(Directory::Create(root / "x/y/z"));
    EXPECT_TRUE(Directory::Exists(root / "x/y/z"));
    EXPECT_EQ(CountLog(""), 0);

    // Copy: refused over an existing file unless overwriting.
    EXPECT_FALSE(Directory::CopyFile(root / "a.ab", root / "b.txt", false));
    EXPECT_EQ(CountLog("cannot copy", LogLevel::Error), 1);
    EXPECT_EQ(*ReadFileText(root / "b.txt"), "2");
    EXPECT_TRUE(Directory::CopyFile(root / "a.ab", root / "b.txt", true));
    EXPECT_EQ(*ReadFileText(root / "b.txt"), "1");

    // The refused copy above logged an error, which would otherwise make the count at the end 7.
    ClearLog();
    // The calls run while the table is filled, in the order written, and each row keeps its result
    // so that the loop can name the one that went wrong. Six rows must give six errors, one for
    // each failing call.
    struct Failing {
        const char* what;
        bool ok;
    } failing[] = {
        {"list", Directory::ListFiles(root / "missing").empty()},
        {"dirs", Directory::ListDirectories(root / "missing").empty()},
        {"find", Directory::FindFiles(root / "missing", "*", true).empty()},
        {"copy", !Directory::CopyFile(root / "missing.ab", root / "n.ab", true)},
        {"create", !Directory::Create(root / "a.ab" / "under-a-file")},
        {"delete", !Directory::DeleteFile(root / "missing.ab")},
    };
    for (auto& f : failing)
        EXPECT_TRUE(f.ok) << f.what;
    EXPECT_EQ(CountLog("", LogLevel::Error), 6);
}

TEST_F(PlatformTest, AtomicWriteReplacesWholeAndLeavesNoTempFile) {
    auto path = WriteFile("player.bin", "old contents");
    EXPECT_TRUE(WriteFileAtomic(path, "new"));
    EXPECT_EQ(*ReadFileText(path), "new");
    EXPECT_FALSE(fs::exists(TempPathFor(path)));
    // A failure here is both returned and logged, so a caller need not log it again.
    EXPECT_FALSE(WriteFileAtomic(TempDir() / "no-such-folder" / "f.bin", "x"));
    EXPECT_EQ(CountLog("cannot write", LogLevel::Error), 1);
    EXPECT_FALSE(ReadFileBytes(TempDir() / "missing.bin"));
    EXPECT_EQ(CountLog("cannot read", LogLevel::Error), 1);
}

TEST_F(PlatformTest, PathsAreSettingsJoinedToNames) {
    // With no persistent folder set, joining the empty path to a name gives the bare name, a path
    // relative to the working directory.
    EXPECT_EQ(Paths::PersistentFile("usr.bin"), fs::path("usr.bin"));
    Paths::SetPersistent(TempDir() / "persist");
    Paths::SetInstall(TempDir() / "install");
    EXPECT_EQ(Paths::PersistentFile("usr.bin"), TempDir() / "persist" / "usr.bin");
    EXPECT_EQ(Paths::InstallFile("ReadWritePath.zip"), TempDir() / "install" / "ReadWritePath.zip");
    Paths::Reset();
    EXPECT_TRUE(Paths::Persistent().empty());
}

TEST_F(PlatformTest, DeviceAndApplicationDefaultsIgnoreTheEnvironment) {
    {
        // The rest of the binary sees the environment it started with.
        ScopedEnv lang("LANG", "de_DE.UTF-8");
        ScopedEnv all("LC_ALL", "fr_FR.UTF-8");
        // The reset has to happen while both variables are set. A Device that took its defaults
        // from them would now answer German or French.
        Device::Reset();
        EXPECT_EQ(Device::Language(), SystemLanguage::English);
    }

    EXPECT_EQ(Device::GraphicsDeviceTypeCode(), GraphicsDeviceType::OpenGLES3);
    EXPECT_EQ(Device::QualityLevelCount(), 3);
    // With three levels the valid indexes are 0 to 2, so 3 is the first one refused.
    EXPECT_FALSE(Device::SetQualityLevel(3));
    EXPECT_EQ(CountLog("quality level", LogLevel::Error), 1);
    EXPECT_TRUE(Device::SetQualityLevel(0));
    EXPECT_EQ(Device::QualityLevel(), 0);

    EXPECT_EQ(Application::Version(), KM_APP_VERSION);
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_FALSE(Application::OnAndroid());

    // The address carries shell characters, and the list must hold it unchanged as one entry.
    Application::OpenURL("https://example.invalid/x; rm -rf /");
    EXPECT_EQ(Application::OpenedURLs(), std::vector<std::string>{"https://example.invalid/x; rm -rf /"});
    EXPECT_FALSE(Application::QuitRequested());
    // Quit records a request and returns, so the code after it still runs.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());

    // The lookup ignores case, and Settings gives access to the values that Language reads. An
    // unknown name gives an empty optional, so the result may be dereferenced only for a name
    // known to exist.
    Device::Settings().systemLanguage = *SystemLanguageFromName("arabic");
    EXPECT_EQ(SystemLanguageName(Device::Language()), "Arabic");
    EXPECT_FALSE(SystemLanguageFromName("Klingon"));
}

}  // namespace
}  // namespace km
