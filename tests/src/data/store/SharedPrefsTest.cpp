/*
 * Saves and loads records through SharedPrefs and looks at what is left on disk: the record,
 * encrypted or as plain JSON, a .check file beside it, and a .tmp file that must be gone after a
 * good save. Constructing SharedPrefs sets the salt that Crypto shares, so the tests build one
 * first. A save takes its target from the record's Path, while a load is given the path and a
 * record of the wanted type. loadValue turns a failure into null and a log line; TryLoad returns
 * the reason as a fault.
 */
#include "data/store/SharedPrefs.h"

#include <gtest/gtest.h>

#include "data/store/LocalUserData.h"
#include "data/store/SaveCheck.h"
#include "src/data/DataTestSupport.h"

namespace {

using Qel::Data::DataObject;
using Qel::Data::LocalUserData;
using Qel::Data::SharedPrefs;

// A data file with nothing to store.
class EmptyData : public DataObject {
public:
    Relevant KindOfRelevant() const override { return Relevant::DeviceRelevant; }
    std::string localFileName() const override { return "empty.bin"; }
    // The empty text is what makes saveValue refuse this record, before the file at its path is
    // touched.
    std::string ToJson() const override { return {}; }
    bool FromJson(std::string_view, std::string&) override { return true; }
    std::unique_ptr<DataObject> NewOfSameType() const override { return std::make_unique<EmptyData>(); }
};

class SharedPrefsTest : public km::test::DataTest {
protected:
    LocalUserData Record(int level) {
        LocalUserData d;
        d.user.level = level;
        d.user.levelMedal = {{1, 4}, {2, 5}};
        // saveValue has no path parameter, so a record without Path would have no target.
        d.Path = File("usr.bin").string();
        return d;
    }
};

TEST_F(SharedPrefsTest, ConstructionMakesTheSaltTheSharedOne) {
    SharedPrefs prefs;
    EXPECT_EQ(prefs.Salt().size(), 14u);
    EXPECT_EQ(Crypto::Salt(), prefs.Salt());
    EXPECT_FALSE(prefs.UsingDefaultSalt());
}

TEST_F(SharedPrefsTest, SavedRecordLoadsBackEncryptedOrPlain) {
    SharedPrefs prefs;
    // Both rounds use the same path, so the plain save also replaces a file that was written
    // encrypted.
    for (bool encrypt : {true, false}) {
        LocalUserData d = Record(12);
        ASSERT_TRUE(prefs.saveValue(&d, encrypt));
        std::string onDisk = ReadFile(File("usr.bin"));
        // levelMedal is a JSON key: readable in a plain file, absent from an encrypted one. The
        // left side is therefore true exactly when encrypt is.
        EXPECT_EQ(onDisk.find("levelMedal") == std::string::npos, encrypt);
        auto back = prefs.loadValue(d.Path, LocalUserData(), encrypt);
        ASSERT_TRUE(back);
        EXPECT_EQ(static_cast<LocalUserData&>(*back).user, d.user);
    }
    EXPECT_FALSE(std::filesystem::exists(File("usr.bin.tmp")));
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);
}

TEST_F(SharedPrefsTest, EmptyJsonIsNotSavedAndTheFileIsLeftAlone) {
    SharedPrefs prefs;
    WriteFile(File("empty.bin"), "old");
    EmptyData e;
    e.Path = File("empty.bin").string();
    EXPECT_FALSE(prefs.saveValue(&e, true));
    EXPECT_FALSE(prefs.saveValue(nullptr, true));
    EXPECT_EQ(ReadFile(File("empty.bin")), "old");
}

TEST_F(SharedPrefsTest, UnusableFilesLogOneLineAndLoadNull) {
    SharedPrefs prefs;
    struct Case {
        const char* content;  // nullptr: no file
        SharedPrefs::Fault fault;
    };
    for (Case c : {Case{nullptr, SharedPrefs::Fault::Missing},
                   Case{"not encrypted text", SharedPrefs::Fault::NotDecryptable},
                   Case{"", SharedPrefs::Fault::NotDecryptable}}) {
        // Each case starts without a file, so content from the case before cannot stand in for the
        // missing one.
        std::filesystem::remove(File("usr.bin"));
        if (c.content) WriteFile(File("usr.bin"), c.content);
        ClearLog();
        EXPECT_EQ(prefs.loadValue(File("usr.bin").string(), LocalUserData(), true), nullptr);
        EXPECT_EQ(CountLog("SharedPrefs.loadValue", km::LogLevel::Error), 1);
        EXPECT_EQ(LogLines().size(), 1u);
        EXPECT_EQ(prefs.TryLoad(File("usr.bin").string(), LocalUserData(), true).fault, c.fault);
    }
    // Decrypts, but is not the record.
    WriteFile(File("usr.bin"), Crypto::EncryptStringAES("[1,2", SharedPrefs::SharedSecret()).text);
    // The text was encrypted with the current pass phrase, so decryption succeeds and the unclosed
    // array is what fails.
    EXPECT_EQ(prefs.TryLoad(File("usr.bin").string(), LocalUserData(), true).fault,
              SharedPrefs::Fault::BadJson);
}

TEST_F(SharedPrefsTest, TheCheckBesideTheFileKeepsStepWithItAtEveryStopOfASave) {
    SharedPrefs prefs;
    const std::string path = File("usr.bin").string();
    // Gives the stored level, or -1 when the load fails, which none of the levels saved here can
    // be confused with.
    auto level = [&] {
        auto r = prefs.TryLoad(path, LocalUserData(), true);
        return r.obj ? static_cast<LocalUserData&>(*r.obj).user.level : -1;
    };
    // A file written before checks were kept loads, and its next save adds the check.
    LocalUserData d = Record(3);
    ASSERT_TRUE(prefs.saveValue(&d, true));
    std::filesystem::remove(File("usr.bin.check"));
    EXPECT_EQ(level(), 3);

    // Stopped after the check is replaced, before the file is: the old file still passes.
    Qel::Data::SaveCheck check(path);
    std::vector<bool> passed;
    std::string error;
    // Admit is called alone to stand for a save that stopped halfway: the check now covers the
    // coming content and still accepts the file in place. passed gets one entry for the one path
    // listed.
    ASSERT_TRUE(check.Admit("the next content", {path}, passed, error)) << error;
    EXPECT_EQ(passed, std::vector<bool>{true});
    EXPECT_EQ(level(), 3);
    d = Record(4);
    ASSERT_TRUE(prefs.saveValue(&d, true));
    EXPECT_EQ(level(), 4);

    // A damaged check file: the file is judged by decryption alone, with one warning.
    std::string text = ReadFile(File("usr.bin.check"));
    // Flipping one bit near the end keeps the length but spoils the content.
    text[text.size() - 2] ^= 1;
    WriteFile(File("usr.bin.check"), text);
    ClearLog();
    EXPECT_NE(prefs.loadValue(path, LocalUserData(), true), nullptr);
    EXPECT_EQ(CountLog("usr.bin.check is damaged", km::LogLevel::Warning), 1);
    EXPECT_EQ(LogLines().size(), 1u);
    d = Record(5);
    ASSERT_TRUE(prefs.saveValue(&d, true));
    // An empty note shows that the save replaced the damaged check, so the warning does not come
    // back.
    EXPECT_EQ(prefs.TryLoad(path, LocalUserData(), true).note, "");
    EXPECT_EQ(level(), 5);
}

TEST_F(SharedPrefsTest, PassPhraseIsASettingAndNeverLogged) {
    SharedPrefs prefs;
    EXPECT_EQ(SharedPrefs::SharedSecret(), "QUARTZMINK");
    LocalUserData d = Record(31337);
    ASSERT_TRUE(prefs.saveValue(&d, true));

    // The phrase is looked up at each load, not fixed at construction, so changing it affects the
    // existing prefs object. Setting the first phrase again makes the untouched file readable.
    SharedPrefs::SetSharedSecret("OTHERPHRASE");
    EXPECT_EQ(prefs.loadValue(d.Path, LocalUserData(), true), nullptr);
    SharedPrefs::SetSharedSecret("QUARTZMINK");
    ASSERT_NE(prefs.loadValue(d.Path, LocalUserData(), true), nullptr);

    // Failed writes and reads name neither the pass phrase, the salt, nor the record's values.
    std::filesystem::create_directory(File("usr.bin.tmp"));
    // A directory now occupies the temporary file's name, so the save fails before it can replace
    // usr.bin.
    EXPECT_FALSE(prefs.saveValue(&d, true));
    std::string saltText(prefs.Salt().begin(), prefs.Salt().end());
    for (const auto& line : LogLines()) {
        EXPECT_EQ(line.text.find("QUARTZMINK"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("OTHERPHRASE"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("31337"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(saltText), std::string::npos) << line.text;
    }
}

}  // namespace
