/*
 * Checks a typed key-value store kept as a JSON text file through restarts, an interrupted write,
 * damaged files and failing writes. The fixture chooses the folder but does not open the store, so
 * a test calls Open or Restart before it expects values from disk. WriteRaw plants file contents
 * behind the store's back, Restart shows what a new process would see, and Saves counts finished
 * writes from the trace. The random test goes through ParseText and Serialize directly and sends
 * some of its texts through the file as well.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <random>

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
        // The line arrives as a view, so it is copied into a string that lasts beyond the
        // callback.
        Trace::Enable([this](std::string_view line) { trace_.emplace_back(line); });
        // The folder is named but not made here. A test that saves first therefore also shows that
        // the store creates it.
        dir_ = TempDir() / "persist";
    }
    Preferences& P() { return Preferences::Instance(); }
    // A new process: every service reset, the store opened again from disk.
    void Restart() {
        ResetAll();
        P().Open(dir_);
    }
    // Compares whole lines, so a save traced with another prefix than "f0" is not counted. A test
    // that steps frames before saving could not rely on it.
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
    // 0.1 has no exact binary form, so the written text needs enough digits to give back the very
    // same float.
    P().SetFloat("PHYSICALVAULE", 0.1f);
    // A whole float must keep its type in the file: written as plain 2 it would come back as an
    // int, and GetFloat would return its default.
    P().SetFloat("WHOLE", 2.0f);
    P().SetString("APP_VERSION", "1.0.4");
    // The quotes and the line break need escaping in JSON, and the accented letter takes more than
    // one byte.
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
    // Having nothing to write counts as success, not as a failed save.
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
    // Nothing has changed since the last flush, yet pause and quit each write, which takes the
    // count from 2 to 4.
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
    // next is a copy, so the store in memory keeps the old values while the newer text is
    // prepared.
    next["APP_VERSION"] = std::string("1.0.4");
    next["Evaluation"] = 2;
    // The planted text is complete and valid, so a store that looked at the temporary file when
    // opening would accept it and show 1.0.4.
    std::ofstream(TempPathFor(File()), std::ios::binary) << Preferences::Serialize(next);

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
    // A missing file is the normal first start: it is logged, but not as an error.
    P().Open(dir_);
    EXPECT_TRUE(P().Entries().empty());
    EXPECT_EQ(CountLog("no preference file"), 1);
    EXPECT_EQ(CountLog("", LogLevel::Error), 0);
}

TEST_F(PreferencesTest, DamagedFileReadsEmptyWithOneErrorAndIsKeptAside) {
    // A file that exists but is empty counts as damaged, unlike a missing one.
    const char* damaged[] = {
        "{\"APP_VERSION\": \"1.0",  // truncated
        "[1, 2, 3]",                // not an object
        "1e400",                    // not an object, and out of range
        "",                         // empty
        "{\"a\": \"\xff\"}",        // not UTF-8
        "\x89PNG\r\n",              // binary junk
    };
    for (const char* text : damaged) {
        ClearLog();
        WriteRaw(text);
        // The store is still open from the pass before, with k in it, so Open has to drop the old
        // entries even when the new file cannot be read.
        P().Open(dir_);
        EXPECT_TRUE(P().Entries().empty()) << text;
        EXPECT_EQ(CountLog("damaged", LogLevel::Error), 1) << text;
        EXPECT_EQ(LogLines().size(), 1u) << text;
        auto aside = File();
        // += adds to the file name itself, where /= would have made a path inside it.
        aside += ".damaged";
        // The name is the same in each pass, so a newer damaged file must replace the copy kept
        // from the one before.
        EXPECT_EQ(*ReadFileText(aside), text);
        // The store works on: the next write makes a good file.
        P().SetInt("k", 1);
        ASSERT_TRUE(P().Save());
        Restart();
        EXPECT_EQ(P().GetInt("k"), 1);
        fs::remove(File());
    }
}

TEST_F(PreferencesTest, AValueThatDoesNotFitDropsOnlyItsKeyWithOneLine) {
    struct Case {
        std::string value;
        const char* line;
    };
    // The rows sit at the edges. The largest float is about 3.4e38, so -3.5e38 is just outside,
    // and 1e-50 would shrink to zero. 1e400 is too large even for a double and so gets another
    // message. Digits without a point or exponent count as an int: -2147483649 is one below the
    // smallest, and 18446744073709551616 is one more than 64 unsigned bits can hold. The deeply
    // nested array would exhaust the stack of a reader that recursed once per level.
    const Case cases[] = {
        {"1e39", "1e39 does not fit a float"},
        {"-3.5e38", "-3.5e38 does not fit a float"},
        {"1e-50", "1e-50 does not fit a float"},
        {"1e400", "1e400 is out of range"},
        {"-1E+400", "-1E+400 is out of range"},
        {"99999999999", "99999999999 does not fit an int"},
        {"-2147483649", "-2147483649 does not fit an int"},
        {"18446744073709551616", "18446744073709551616 does not fit an int"},
        {"null", "null is not an int"},
        {"true", "a boolean is not an int"},
        {"{\"b\": 1e400}", "an object is not an int"},
        {std::string(100000, '[') + std::string(100000, ']'), "an array is not an int"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        fs::remove(File());
        ClearLog();
        // The bad value stands between two good ones, so losing either neighbour shows. Zoom is
        // the largest finite float and must still be accepted.
        WriteRaw("{\"APP_VERSION\": \"1.0.4\", \"Volume\": " + c.value + ", \"Zoom\": 3.4028235e38}");
        P().Open(dir_);
        EXPECT_EQ(P().GetString("APP_VERSION"), "1.0.4");
        EXPECT_EQ(P().GetFloat("Zoom"), std::numeric_limits<float>::max());
        EXPECT_FALSE(P().HasKey("Volume"));
        EXPECT_EQ(CountLog("", LogLevel::Warning), 1);
        EXPECT_EQ(CountLog(std::string("\"Volume\": ") + c.line, LogLevel::Error), 1);
        // Two more starts with a write between them keep every other key, with no more lines.
        P().SetInt("Starts", 1);
        ASSERT_TRUE(P().Save());
        ClearLog();
        // The save has left the bad key out of the file, so opening it again has nothing to
        // report. The second restart shows that merely opening the file did not spoil it.
        Restart();
        Restart();
        EXPECT_EQ(P().GetString("APP_VERSION"), "1.0.4");
        EXPECT_EQ(P().GetInt("Starts"), 1);
        EXPECT_EQ(LogLines().size(), 0u);
        EXPECT_FALSE(fs::exists(File().string() + ".damaged"));
    }
}

// Random flat files of every kind of value, valid or not: whatever the store accepts is written
// and read back as the same store.
TEST_F(PreferencesTest, AnyFileTheStoreAcceptsSurvivesAWriteAndARead) {
    // The fixed seed makes a failing text come up again on the next run of the same build.
    std::mt19937_64 random(19);
    // Gives 0 to n - 1, so n must not be zero. The slight unevenness of the remainder does not
    // matter here.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    // The doubled backslashes put JSON escapes into the file text, so the parser has to decode
    // them in keys too. "dup" is listed twice to make a repeated key in one object more likely.
    const char* keys[] = {"APP_VERSION", "a", "", "k\\u00e9y", "tab\\t", "\\ud83d\\ude00", "dup", "dup"};
    auto number = [&]() -> std::string {
        char buf[64];
        switch (pick(6)) {
            case 0:
                // The shift of 0 to 63 bits spreads the sizes: without it nearly all numbers would
                // be too large for an int, while a shift of 63 leaves 0 or -1.
                return std::to_string(static_cast<int64_t>(random()) >> pick(64));
            case 1: {  // any finite float, shortest text
                uint32_t bits = static_cast<uint32_t>(random());
                float f;
                std::memcpy(&f, &bits, sizeof f);
                // JSON has no text for infinity or NaN, so those bit patterns are swapped for an
                // ordinary number.
                if (!std::isfinite(f)) f = 1.5f;
                // to_chars writes no terminating zero, so the string is built from the range up to
                // the returned pointer. Adding "e0" makes 2 into 2e0, a float; on a text that
                // already has an exponent it makes invalid JSON, which the parser must refuse.
                return std::string(buf, std::to_chars(buf, buf + sizeof buf, f).ptr) + (pick(2) ? "" : "e0");
            }
            case 2: {  // any finite double, in a printf form
                uint64_t bits = random();
                double d;
                std::memcpy(&d, &bits, sizeof d);
                if (!std::isfinite(d)) d = -2.25;
                std::snprintf(buf, sizeof buf, pick(2) ? "%.9e" : "%.17g", d);
                // "%.17g" prints a whole number such as 3.0 as 3, which would read as an int, so
                // ".0" is added where the text has neither a point nor an exponent.
                return std::string(buf).find_first_of(".e") == std::string::npos ? std::string(buf) + ".0"
                                                                                 : buf;
            }
            case 3:
                // Exponents run from -50 to 39, past both ends of the float range: 1e-50 is too
                // small and 9e39 too large.
                return std::to_string(pick(10)) + "e" + std::to_string(static_cast<int>(pick(90)) - 50);
            case 4:
                // The first is a float with a sign to keep, the second has the form of an int.
                return pick(2) ? "-0.0" : "-0";
            default:
                // A one with up to 39 zeros: ten of them already exceed an int, and 39 exceed a
                // float as well.
                return std::string("1") + std::string(pick(40), '0');
        }
    };
    auto value = [&]() -> std::string {
        switch (pick(8)) {
            case 0:
            case 1:
            case 2:
                return number();
            case 3:
                return "\"v\\n\\\"q\\\" \\u00e9\\ud83d\\ude00\"";
            case 4:
                return "\"\"";
            case 5:
                return pick(2) ? "null" : "true";
            case 6:
                return "[" + number() + "]";
            default:
                return "{\"x\": " + number() + "}";
        }
    };
    int accepted = 0, onDisk = 0;
    for (int i = 0; i < 400; ++i) {
        std::string text = "{";
        // Between 0 and 5 entries, with a comma after each but the last; none gives "{}".
        for (size_t n = pick(6); n > 0; --n)
            text += std::string("\"") + keys[pick(std::size(keys))] + "\": " + value() + (n > 1 ? ", " : "");
        text += "}";
        SCOPED_TRACE(text);
        Preferences::Store store, again;
        std::string error;
        std::vector<std::string> dropped;
        // A refused text is no failure, since some are invalid on purpose. Values dropped from an
        // accepted text are allowed too, because the comparison starts from what the store kept.
        if (!Preferences::ParseText(text, store, error, &dropped)) continue;
        ++accepted;
        const std::string written = Preferences::Serialize(store);
        // The same dropped list is passed again and must then be empty, so ParseText has to clear
        // it before it adds names.
        ASSERT_TRUE(Preferences::ParseText(written, again, error, &dropped)) << written;
        EXPECT_TRUE(dropped.empty()) << written;
        EXPECT_EQ(again, store) << written;
        // Compares text as well as values: 0.0 and -0.0 are equal as floats, so a lost sign would
        // show only here.
        EXPECT_EQ(Preferences::Serialize(again), written);
        // Resets and disk writes are kept to the first 20 accepted texts; the others are checked
        // in memory.
        if (onDisk < 20) {  // and through the file
            ++onDisk;
            WriteRaw(text);
            Restart();
            EXPECT_EQ(P().Entries(), store);
            ASSERT_TRUE(P().Save());
            Restart();
            EXPECT_EQ(P().Entries(), store);
        }
    }
    // Without this, a parser that refused nearly everything would pass, because refused texts skip
    // the checks.
    EXPECT_GT(accepted, 300);
}

TEST_F(PreferencesTest, KeyReadAsAnotherTypeGivesTheDefaultWithOneLine) {
    P().Open(dir_);
    P().SetInt("CONTRAST_NEW", 3);
    P().SetString("GMS_GEO", "CN");
    P().SetFloat("Volume", 0.5f);
    // Each default differs from the stored value, so the result shows which was returned. Even the
    // int 3 is not converted when read as a float. The calls run while the table is filled, before
    // the lines are counted.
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
    // Deleting a key that is not there must do no harm to the others.
    P().DeleteKey("never-there");
    EXPECT_FALSE(P().HasKey("a"));
    P().FlushIfChanged();
    Restart();
    EXPECT_FALSE(P().HasKey("a"));
    EXPECT_TRUE(P().HasKey("b"));
    // The clearing must itself count as a change; otherwise the flush would write nothing and b
    // would return after the restart.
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
    // A plain file stands where the store expects its folder, so no file can be created below it
    // and each write fails.
    std::ofstream(TempDir() / "blocker") << "a file where the folder should be";
    P().Open(TempDir() / "blocker");
    // Lines logged by Open must not count towards the single error expected from the flushes.
    ClearLog();
    P().SetInt("a", 1);
    // The change stays unsaved, so each flush tries again and returns false, but the repeated
    // failure is logged only the first time.
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(P().FlushIfChanged());
    EXPECT_EQ(CountLog("", LogLevel::Error), 1);
    EXPECT_TRUE(P().HasUnsavedChanges());
    EXPECT_EQ(P().GetInt("a"), 1);
    EXPECT_EQ(Saves(), 0);

    // NaN is refused when it is set, so no key appears that the JSON file could not hold.
    P().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(P().HasKey("nan"));
}

}  // namespace
}  // namespace km
