#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Trace.h"
#include "engine/platform/FileIO.h"
#include "engine/prefs/Preferences.h"
#include "support/EngineTest.h"

namespace km {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace::Enable([this](std::string_view line) { trace_.emplace_back(line); });
        dir_ = TempDir() / "persist";
    }
    Preferences& P() { return Preferences::Instance(); }
    // A new process: every service reset, the store opened again from disk.
    void Restart() {
        ResetAll();
        P().Open(dir_);
    }
    int Saves() const { return static_cast<int>(std::count(trace_.begin(), trace_.end(), "f0 save prefs")); }
    fs::path File() const { return dir_ / Preferences::kFileName; }
    void WriteRaw(const std::string& text) {
        fs::create_directories(dir_);
        std::ofstream(File(), std::ios::binary) << text;
    }

    fs::path dir_;
    std::vector<std::string> trace_;
};

TEST_F(PreferencesTest, ValuesAndTypesSurviveARestart) {
    P().Open(dir_);
    P().SetInt("APP_VERSION_N", -42);
    P().SetFloat("PHYSICALVAULE", 0.1f);
    P().SetFloat("WHOLE", 2.0f);
    P().SetString("APP_VERSION", "1.0.4");
    P().SetString("Name", "k\u00e9strel \"q\"\n");
    P().SetInt("Big", 2147483647);
    ASSERT_TRUE(P().Save());

    Restart();
    EXPECT_EQ(P().GetInt("APP_VERSION_N"), -42);
    EXPECT_EQ(P().GetFloat("PHYSICALVAULE"), 0.1f);
    EXPECT_EQ(P().GetFloat("WHOLE"), 2.0f);
    EXPECT_EQ(P().GetString("APP_VERSION"), "1.0.4");
    EXPECT_EQ(P().GetString("Name"), "k\u00e9strel \"q\"\n");
    EXPECT_EQ(P().GetInt("Big"), 2147483647);
    EXPECT_EQ(P().GetInt("Missing", 7), 7);
    EXPECT_EQ(CountLog("", LogLevel::Warning), 0);
    EXPECT_FALSE(fs::exists(TempPathFor(File())));
}

TEST_F(PreferencesTest, FlushWritesOnlyFramesWithChangesAndPauseAndQuitAlwaysWrite) {
    P().Open(dir_);
    EXPECT_TRUE(P().FlushIfChanged());
    EXPECT_EQ(Saves(), 0);
    P().SetInt("LotteryNumber", 3);
    EXPECT_TRUE(P().HasUnsavedChanges());
    P().FlushIfChanged();
    P().FlushIfChanged();
    EXPECT_EQ(Saves(), 1);
    P().SetInt("LotteryNumber", 3);  // same value: no change
    P().FlushIfChanged();
    EXPECT_EQ(Saves(), 1);
    P().DeleteKey("LotteryNumber");
    P().FlushIfChanged();
    EXPECT_EQ(Saves(), 2);
    P().OnPause();
    P().OnQuit();
    EXPECT_EQ(Saves(), 4);
}

TEST_F(PreferencesTest, CrashBetweenTempWriteAndRenameLeavesTheOldFileWhole) {
    P().Open(dir_);
    P().SetInt("Evaluation", 1);
    P().SetString("APP_VERSION", "1.0.3");
    ASSERT_TRUE(P().Save());
    std::string before = *ReadFileText(File());

    // The next write gets as far as the temporary file, then the process dies.
    Preferences::Store next = P().Entries();
    next["APP_VERSION"] = std::string("1.0.4");
    next["Evaluation"] = 2;
    ASSERT_TRUE(WriteTempFile(File(), Preferences::Serialize(next)));
    ASSERT_TRUE(fs::exists(TempPathFor(File())));

    Restart();
    EXPECT_EQ(*ReadFileText(File()), before);
    EXPECT_EQ(P().GetString("APP_VERSION"), "1.0.3");
    EXPECT_EQ(P().GetInt("Evaluation"), 1);
    EXPECT_EQ(CountLog("", LogLevel::Warning), 0);

    // The next save goes through the same temporary file and completes.
    P().SetInt("Evaluation", 5);
    ASSERT_TRUE(P().Save());
    Restart();
    EXPECT_EQ(P().GetInt("Evaluation"), 5);
    EXPECT_FALSE(fs::exists(TempPathFor(File())));
}

TEST_F(PreferencesTest, MissingFileReadsEmptyWithOneLine) {
    P().Open(dir_);
    EXPECT_TRUE(P().Entries().empty());
    EXPECT_EQ(CountLog("no preference file"), 1);
    EXPECT_EQ(CountLog("", LogLevel::Error), 0);
}

TEST_F(PreferencesTest, DamagedFileReadsEmptyWithOneErrorAndIsKeptAside) {
    const char* damaged[] = {
        "{\"APP_VERSION\": \"1.0",  // truncated
        "[1, 2, 3]",                // not an object
        "{\"a\": true}",            // a type the store never writes
        "{\"a\": 99999999999}",     // int out of range
        "{\"a\": {\"b\": 1}}",      // nested
        "\x89PNG\r\n",              // binary junk
    };
    for (const char* text : damaged) {
        ClearLog();
        WriteRaw(text);
        P().Open(dir_);
        EXPECT_TRUE(P().Entries().empty()) << text;
        EXPECT_EQ(CountLog("damaged", LogLevel::Error), 1) << text;
        EXPECT_EQ(LogLines().size(), 1u) << text;
        auto aside = File();
        aside += ".damaged";
        EXPECT_EQ(*ReadFileText(aside), text);
        // The store works on: the next write makes a good file.
        P().SetInt("k", 1);
        ASSERT_TRUE(P().Save());
        Restart();
        EXPECT_EQ(P().GetInt("k"), 1);
        fs::remove(File());
    }
}

TEST_F(PreferencesTest, KeyReadAsAnotherTypeGivesTheDefaultWithOneLine) {
    P().Open(dir_);
    P().SetInt("CONTRAST_NEW", 3);
    P().SetString("GMS_GEO", "CN");
    P().SetFloat("Volume", 0.5f);
    struct Case {
        const char* what;
        bool ok;
    } cases[] = {
        {"int as string", P().GetString("CONTRAST_NEW", "d") == "d"},
        {"int as float", P().GetFloat("CONTRAST_NEW", 1.5f) == 1.5f},
        {"string as int", P().GetInt("GMS_GEO", -1) == -1},
        {"float as int", P().GetInt("Volume", 9) == 9},
    };
    for (auto& c : cases)
        EXPECT_TRUE(c.ok) << c.what;
    EXPECT_EQ(CountLog("using the default", LogLevel::Error), 4);
    EXPECT_TRUE(P().HasKey("CONTRAST_NEW"));
    // Setting another type replaces the value and its type.
    P().SetString("CONTRAST_NEW", "x");
    EXPECT_EQ(P().GetString("CONTRAST_NEW"), "x");
}

TEST_F(PreferencesTest, DeleteAndClearArePersisted) {
    P().Open(dir_);
    P().SetInt("a", 1);
    P().SetInt("b", 2);
    P().Save();
    P().DeleteKey("a");
    P().DeleteKey("never-there");
    EXPECT_FALSE(P().HasKey("a"));
    P().FlushIfChanged();
    Restart();
    EXPECT_FALSE(P().HasKey("a"));
    EXPECT_TRUE(P().HasKey("b"));
    P().DeleteAll();
    P().FlushIfChanged();
    Restart();
    EXPECT_TRUE(P().Entries().empty());
}

TEST_F(PreferencesTest, FailedWritesAreReportedOnceAndKeepTheChanges) {
    EXPECT_FALSE(P().Save());  // never opened
    EXPECT_EQ(CountLog("not opened", LogLevel::Error), 1);

    ClearLog();
    fs::create_directories(TempDir());
    std::ofstream(TempDir() / "blocker") << "a file where the folder should be";
    P().Open(TempDir() / "blocker");
    ClearLog();
    P().SetInt("a", 1);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(P().FlushIfChanged());
    EXPECT_EQ(CountLog("", LogLevel::Error), 1);
    EXPECT_TRUE(P().HasUnsavedChanges());
    EXPECT_EQ(P().GetInt("a"), 1);
    EXPECT_EQ(Saves(), 0);

    P().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(P().HasKey("nan"));
}

}  // namespace
}  // namespace km
