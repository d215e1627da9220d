// savetool from the outside: the program is run on real persistent folders and its output and
// exit codes are checked.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlayerInfo.pb.h"
#include "data/player/SaveFile.h"
#include "engine/prefs/Preferences.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    // Stays -1 when the program could not be started or did not exit normally, so no expected code
    // can match by accident.
    int code = -1;
    std::string out;  // stdout and stderr together
};

// Runs the built savetool through the shell and waits for it to end. The arguments are parsed by
// the shell, so paths and values with spaces need quotes of their own.
RunResult RunSavetool(const std::string& args) {
    std::string cmd = std::string(KM_BINARY_DIR) + "/bin/savetool " + args + " 2>&1";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 512> buf{};
    // The pipe is drained to its end before pclose, since a child with much to print would
    // otherwise block on a full pipe or lose its reader. fread returns 0 at the end, which stops
    // the loop.
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The test's temporary folder plays the persistent folder: tests place files there, run the tool
// on it and look at what it left behind.
class Savetool : public km::test::EngineTest {
protected:
    // Single quotes keep the path one shell word; the path itself must therefore hold no single
    // quote.
    std::string Dir() const { return "'" + TempDir().string() + "'"; }
    // Binary mode keeps the bytes exact for before and after comparisons. A file that cannot be
    // opened reads as an empty string.
    static std::string ReadAll(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }
};

TEST_F(Savetool, PlayerSetWritesDungeonFieldsAsTheGameDoes) {
    corvane::data::PlayerInfo info;
    // The starting record holds a value no edit names (hp), which must survive, and a passed cell
    // and a bullet entry, which the edits must replace.
    info.set_hp(5);
    info.add_dungonpassedcells(9);
    auto* gun = info.add_dungonbullets();
    gun->set_key(61);
    gun->set_value(3);
    std::string error;
    ASSERT_TRUE(corvane::SaveFile(TempDir() / "player.bin").Write(info.SerializeAsString(), error)) << error;

    // One --set takes several key=value words. A list is written with commas, and dungeon.broken=
    // shows that an empty value is accepted for a list.
    RunResult set = RunSavetool(
        "player " + Dir() +
        " --set dungeon.stand=4 dungeon.bullet.81=10 dungeon.bullet.61=0 dungeon.passed=1,2 "
        "dungeon.broken= dungeon.refresh=1800000000 dungeon.round=3 dungeon.map=3 dungeon.last=6");
    ASSERT_EQ(set.code, 0) << set.out;
    EXPECT_TRUE(fs::exists(TempDir() / "player.bin.bak")) << "written through the save file";

    RunResult print = RunSavetool("player " + Dir());
    ASSERT_EQ(print.code, 0) << print.out;
    // Text output leaves out fields at their default value, so the bullet entry set from 3 to 0
    // prints as its key followed directly by the closing brace.
    for (const char* line :
         {"DungonStandInfoID: 4", "DungonRefreshTime: 1800000000", "DungonRound: 3", "DungonMapID: 3",
          "LastDungonLevelCellInfoID: 6", "DungonPassedCells: 1", "DungonPassedCells: 2",
          "key: 81\n  value: 10", "key: 61\n}", "hp: 5", "player.bin passes its check"})
        EXPECT_NE(print.out.find(line), std::string::npos) << line << "\n" << print.out;
    EXPECT_EQ(print.out.find("DungonPassedCells: 9"), std::string::npos) << "the list is replaced";
}

// The money, the weapon states, the weapon in use for its row's type (read from the folder's
// table file), fragments and bullets; --set may be repeated; a bad key or value changes nothing.
TEST_F(Savetool, PlayerSetWritesMoneyAndWeapons) {
    corvane::data::PlayerInfo info;
    auto* rifle = info.add_weaponsinuse();
    // Weapon 81 is in use under type 0. Putting weapon 64 in use must add an entry under its own
    // type, 2, and leave this one alone.
    rifle->set_key(0);
    rifle->set_value(81);
    std::string error;
    ASSERT_TRUE(corvane::SaveFile(TempDir() / "player.bin").Write(info.SerializeAsString(), error)) << error;
    // inuse.64 names a weapon but no type, so the tool needs the table file at this place below
    // the folder to find the type.
    fs::create_directories(TempDir() / "ReadWritePath" / "Config");
    fs::copy_file(fs::path(KM_BINARY_DIR) / "tables" / "TableData.bin",
                  TempDir() / "ReadWritePath" / "Config" / "TableData.bin");

    RunResult set = RunSavetool("player " + Dir() +
                                " --set dollars=1000 weapon.82=InStock --set weapon.64=Own inuse.64 " +
                                "diamonds=7 keys=2 fragments.82=40 bullets.82=9");
    ASSERT_EQ(set.code, 0) << set.out;
    RunResult print = RunSavetool("player " + Dir());
    ASSERT_EQ(print.code, 0) << print.out;
    // The entry for weapon 81 prints without a key because its key is 0, the default; weapon 64
    // shows the key 2 taken from its table row.
    for (const char* line :
         {"dollars: 1000", "diamonds: 7", "keys: 2", "weapons {\n  key: 82\n  value: InStock\n}",
          "weapons {\n  key: 64\n  value: Own\n}", "weaponsInUse {\n  value: 81\n}",
          "weaponsInUse {\n  key: 2\n  value: 64\n}", "weaponFragments {\n  key: 82\n  value: 40\n}",
          "weaponsBullets {\n  key: 82\n  value: 9\n}"})
        EXPECT_NE(print.out.find(line), std::string::npos) << line << "\n" << print.out;

    const std::string before = ReadAll(TempDir() / "player.bin");
    // Every bad word follows a good dollars=5. The stored amount is 1000, so a tool that applied
    // edits one by one and stopped at the bad word would change the file and fail the byte
    // comparison.
    for (const char* bad : {"dollars=-1", "dollars=x", "weapon.82=Sold", "weapon.x=Own", "inuse.82=2",
                            "inuse.999", "fragments.82=-3", "bullets.82", "money=5"}) {
        RunResult r = RunSavetool("player " + Dir() + " --set dollars=5 " + bad);
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.out;
        EXPECT_EQ(ReadAll(TempDir() / "player.bin"), before) << bad;
    }
    // A --set needs at least one word of its own: none at the end of the line is an error, and so
    // is a second --set coming straight after the first, even though that one has a valid word.
    EXPECT_EQ(RunSavetool("player " + Dir() + " --set").code, 2);
    EXPECT_EQ(RunSavetool("player " + Dir() + " --set --set dollars=1").code, 2);
}

// The mate keys: a piece's collected and temporary fragments (no /T drops the temporary entry),
// a mate's state and the selected mate; a bad value changes nothing.
TEST_F(Savetool, PlayerSetWritesMatePiecesStatesAndTheSelectedMate) {
    corvane::data::PlayerInfo info;
    // A temporary entry for piece 2 is put in beforehand so that equip.2=15, which has no second
    // number, has something to remove.
    auto* temp = info.add_tempfragments();
    temp->set_key(2);
    temp->set_value(4);
    std::string error;
    ASSERT_TRUE(corvane::SaveFile(TempDir() / "player.bin").Write(info.SerializeAsString(), error)) << error;

    // In equip.1=20/20 the first number is the collected count and the second the temporary one;
    // equal numbers are accepted.
    RunResult set = RunSavetool(
        "player " + Dir() + " --set equip.1=20/20 equip.2=15 mate.1=Own mate.3=Collecting" + " curMate=1");
    ASSERT_EQ(set.code, 0) << set.out;
    RunResult print = RunSavetool("player " + Dir());
    ASSERT_EQ(print.code, 0) << print.out;
    // MateStates for mate 3 prints its key alone because Collecting is the default value of the
    // state.
    for (const char* line :
         {"CurMateSelect: 1", "FragmentCollected {\n  key: 1\n  value: 20\n}",
          "FragmentCollected {\n  key: 2\n  value: 15\n}", "TempFragments {\n  key: 1\n  value: 20\n}",
          "MateStates {\n  key: 1\n  value: MateOwn\n}", "MateStates {\n  key: 3\n}"})
        EXPECT_NE(print.out.find(line), std::string::npos) << line << "\n" << print.out;
    EXPECT_EQ(print.out.find("TempFragments {\n  key: 2"), std::string::npos) << "no /T: nothing waits";

    const std::string before = ReadAll(TempDir() / "player.bin");
    // equip.1=5/6 fails because the temporary count exceeds the collected one, and equip.1=5/
    // because the slash promises a number that does not follow.
    for (const char* bad : {"equip.1=-1", "equip.1=5/6", "equip.1=5/", "equip.1=x", "equip.x=1",
                            "mate.1=Sold", "mate.1", "curMate=-2", "curMate=x"}) {
        // The stored mate is 1, so the leading curMate=0 would show up in the bytes if the words
        // before the bad one were kept.
        RunResult r = RunSavetool("player " + Dir() + " --set curMate=0 " + bad);
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.out;
        EXPECT_EQ(ReadAll(TempDir() / "player.bin"), before) << bad;
    }
}

// The talent and treasure fields: points, the draw count, a talent's level and a prize's opened
// boxes; a bad value changes nothing.
TEST_F(Savetool, PlayerSetWritesTalentsAndTreasureBoxes) {
    std::string error;
    ASSERT_TRUE(corvane::SaveFile(TempDir() / "player.bin").Write(std::string(), error)) << error;
    RunResult set =
        RunSavetool("player " + Dir() + " --set talentPoints=1000 drawCount=3 talent.4=2 treasure.84=5");
    ASSERT_EQ(set.code, 0) << set.out;
    RunResult print = RunSavetool("player " + Dir());
    ASSERT_EQ(print.code, 0) << print.out;
    for (const char* line :
         {"TalentPoint: 1000", "DrawTalentCount: 3", "TalentSkills {\n  key: 4\n  value: 2\n}",
          "treasureStates {\n  key: 84\n  value: 5\n}"})
        EXPECT_NE(print.out.find(line), std::string::npos) << line << "\n" << print.out;
    const std::string before = ReadAll(TempDir() / "player.bin");
    // treasure.84=8 is refused as out of range, where 5 was accepted above; talent.1 has no value
    // at all.
    for (const char* bad :
         {"talentPoints=-1", "drawCount=x", "talent.x=1", "talent.1", "treasure.84=8", "treasure.84=-1"}) {
        RunResult r = RunSavetool("player " + Dir() + " --set talentPoints=5 " + bad);
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.out;
        EXPECT_EQ(ReadAll(TempDir() / "player.bin"), before) << bad;
    }
}

// Medals by level: added in order, a second edit of a level replaces its medal; a bad one is a
// usage error.
TEST_F(Savetool, UsrSetWritesMedals) {
    // No usr.bin exists yet, so this run also has to create the record. Level and medals come in
    // separate --set groups of one command.
    ASSERT_EQ(RunSavetool("usr " + Dir() + " --set level=3 --set medal.1=Copper --set medal.2=Crown").code,
              0);
    // A second process edits the stored record: level 1 goes from Copper to Gold while level 2
    // must keep its medal and its place.
    ASSERT_EQ(RunSavetool("usr " + Dir() + " --set medal.1=Gold").code, 0);
    RunResult print = RunSavetool("usr " + Dir());
    ASSERT_EQ(print.code, 0) << print.out;
    EXPECT_NE(print.out.find("\"level\":3,"), std::string::npos) << "a medal edit keeps the level\n"
                                                                 << print.out;
    // ID is the level and Medal the stored number of the name: Gold is 4 and Crown is 5. A single
    // entry with ID 1 shows that the edit replaced the medal instead of appending another.
    EXPECT_NE(print.out.find(R"("levelMedal":[{"ID":1,"Medal":4},{"ID":2,"Medal":5}])"), std::string::npos)
        << print.out;
    for (const char* bad : {"medal.1=Tin", "medal.0=Gold", "medal.x=Gold", "medal.1"})
        EXPECT_EQ(RunSavetool("usr " + Dir() + " --set " + bad).code, 2) << bad;
}

TEST_F(Savetool, UsrSetThenPrintRoundTrips) {
    // Setting and printing are two processes, so the level can reach the second one only through
    // the files in the folder.
    RunResult set = RunSavetool("usr " + Dir() + " --set level=12");
    ASSERT_EQ(set.code, 0) << set.out;
    EXPECT_TRUE(fs::exists(TempDir() / "usr.bin"));
    EXPECT_TRUE(fs::exists(TempDir() / "salt.bin"));

    RunResult print = RunSavetool("usr " + Dir());
    ASSERT_EQ(print.code, 0) << print.out;
    EXPECT_NE(print.out.find("\"level\":12"), std::string::npos) << print.out;
}

TEST_F(Savetool, BadFilesAndArgumentsGiveOneLineAndTheirCode) {
    {
        // Both streams are temporaries, closed at the end of their statements, so the text is on
        // disk before the tool runs.
        std::ofstream(TempDir() / "usr.bin") << "not a record";
        std::ofstream(TempDir() / km::Preferences::kFileName) << "{ torn";
    }
    struct Case {
        std::string args;
        int code;
    };
    // Code 1 stands for a file that cannot be used and 2 for wrong arguments. Arguments are judged
    // first: with the same torn store, --set A=1 gives 1 but --set A=x gives 2. 2147483648 is one
    // above the largest 32-bit signed integer, =x has an empty key, and dungeon.bullet.81=11 is
    // refused although 10 is accepted elsewhere.
    const Case cases[] = {
        {"usr " + Dir(), 1},
        {"prefs " + Dir(), 1},
        {"usr " + Dir() + " --set level=x", 2},
        {"usr " + Dir() + " --bogus", 2},
        {"nosuchcommand " + Dir(), 2},
        {"prefs " + Dir() + " --set A=1", 1},  // a damaged store is not edited
        {"prefs " + Dir() + " --delete A", 1},
        {"prefs " + Dir() + " --set A=x", 2},
        {"prefs " + Dir() + " --set A=2147483648", 2},
        {"prefs " + Dir() + " --set A", 2},
        {"prefs " + Dir() + " --set-text =x", 2},
        {"prefs " + Dir() + " --delete", 2},
        {"prefs " + Dir() + " --bogus", 2},
        {"player " + Dir() + " --set dungeon.stand=x", 2},
        {"player " + Dir() + " --set dungeon.bullet.81=11", 2},
        {"player " + Dir() + " --set dungeon.passed=1,,2", 2},
        {"player " + Dir() + " --set nosuch=1", 2},
        {"player " + Dir() + " --set", 2},
    };
    for (const Case& c : cases) {
        RunResult r = RunSavetool(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        // A failing run must also say something, not just return its code.
        EXPECT_FALSE(r.out.empty()) << c.args;
    }
    // The torn files were neither repaired, moved nor replaced by the failed runs.
    auto read = [&](const fs::path& name) {
        std::ifstream in(TempDir() / name);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    EXPECT_EQ(read("usr.bin"), "not a record");
    EXPECT_EQ(read(km::Preferences::kFileName), "{ torn");
    EXPECT_FALSE(fs::exists(TempDir() / "prefs.json.damaged"));
}

// Takes the records through three states: intact (code 0), altered by one bit (code 1 and no
// edits), and, for the player record, without its check file (code 0 with a note).
TEST_F(Savetool, SaysWhetherEachRecordPassesItsCheckAndEditsOnlyOneThatDoes) {
    ASSERT_EQ(RunSavetool("usr " + Dir() + " --set level=3").code, 0);
    corvane::data::PlayerInfo info;
    info.set_hp(5);
    std::string error;
    ASSERT_TRUE(corvane::SaveFile(TempDir() / "player.bin").Write(info.SerializeAsString(), error)) << error;
    // Flips the lowest bit of the middle byte and returns the altered content. The length stays
    // the same, so the size cannot give the change away. The file must exist and not be empty, or
    // there is no middle byte.
    auto damage = [&](const char* name) {
        const fs::path p = TempDir() / name;
        std::ifstream in(p, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        bytes[bytes.size() / 2] ^= 1;  // base64 text stays base64; a value byte stays a value
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
        return bytes;
    };
    struct Case {
        std::string args;
        int code;
        const char* line;
    };
    // Runs the cases in order against the folder as it stands, checking the exit code and one
    // piece of the output.
    auto check = [&](const std::vector<Case>& cases) {
        for (const auto& c : cases) {
            RunResult r = RunSavetool(c.args);
            EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
            EXPECT_NE(r.out.find(c.line), std::string::npos) << c.args << "\n" << r.out;
        }
    };
    check({{"usr " + Dir(), 0, "usr.bin passes its check"},
           {"player " + Dir(), 0, "player.bin passes its check"}});

    damage("player.bin");
    const std::string usr = damage("usr.bin");
    // Read after the damage, so the later comparison shows that the refused edit left the altered
    // bytes as they were.
    const std::string player = ReadAll(TempDir() / "player.bin");
    check({{"player " + Dir(), 1, "player.bin fails its check"},
           {"player " + Dir() + " --set dungeon.stand=2", 1, "not changed"},
           {"usr " + Dir() + " --set level=4", 1, "usr.bin fails its check"}});
    EXPECT_EQ(ReadAll(TempDir() / "player.bin"), player);
    std::ifstream in(TempDir() / "usr.bin", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), usr);  // not edited

    // The player record still has its flipped bit, but with the check file gone there is nothing
    // to hold it against, so printing succeeds and reports the absence.
    fs::remove(TempDir() / "player.bin.check");
    check({{"player " + Dir(), 0, "player.bin has no check file"}});
}

TEST_F(Savetool, PrefsPrintsEveryTypedEntry) {
    auto& prefs = km::Preferences::Instance();
    // The test writes through the game's own store class and the tool reads the result. Save has
    // to come before the run, because the other process sees the file and not this object.
    prefs.Open(TempDir());
    prefs.SetInt("APP_VERSION_NUM", 3);
    prefs.SetString("APP_VERSION", "1.0.0");
    prefs.SetFloat("VOLUME", 0.5f);
    prefs.Save();

    RunResult r = RunSavetool("prefs " + Dir());
    ASSERT_EQ(r.code, 0) << r.out;
    // A line is the key, its kind and its value; quotes around the text set the string "1.0.0"
    // apart from a number.
    EXPECT_NE(r.out.find("APP_VERSION string \"1.0.0\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("APP_VERSION_NUM int 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("VOLUME float 0.5"), std::string::npos) << r.out;
}

TEST_F(Savetool, PrefsEditsInOrderAndTheGameReadsTheTypesWritten) {
    // A missing store is created; edits apply in order, a later one replacing the value and kind.
    RunResult r = RunSavetool("prefs " + Dir() +
                              " --set 1.0.0_contrast_test=8 --set-text 12REWARD=100 --set-text 'NOTE=a b=c'"
                              " --set GONE=1 --delete GONE --set-text SWAP=x --set SWAP=-3");
    ASSERT_EQ(r.code, 0) << r.out;
    // An editing run prints the store as it stands afterwards. NOTE is split at its first equals
    // sign, so the text keeps the second one, and SWAP ends as an integer although it was first
    // set as text.
    EXPECT_NE(r.out.find("1.0.0_contrast_test int 8\n12REWARD string \"100\"\nNOTE string \"a b=c\"\n"
                         "SWAP int -3\n"),
              std::string::npos)
        << r.out;
    EXPECT_EQ(r.out.find("GONE"), std::string::npos) << r.out;

    auto& prefs = km::Preferences::Instance();
    // Opening the folder through the game's class loads what the tool wrote, which proves that
    // both agree on the file format and on the kinds.
    prefs.Open(TempDir());
    EXPECT_EQ(prefs.GetInt("1.0.0_contrast_test", -1), 8);
    EXPECT_EQ(prefs.GetString("12REWARD"), "100");
    EXPECT_EQ(prefs.GetInt("12REWARD", -1), -1);  // a text, not an integer
    EXPECT_EQ(prefs.GetString("NOTE"), "a b=c");
    EXPECT_EQ(prefs.GetInt("SWAP"), -3);
    EXPECT_FALSE(prefs.HasKey("GONE"));

    // Deleting a key that is not there changes nothing else.
    EXPECT_EQ(RunSavetool("prefs " + Dir() + " --delete NOPE").code, 0);
    // Opened again to load the file as the last run left it; the object otherwise still holds the
    // entries read before.
    prefs.Open(TempDir());
    // The four are 1.0.0_contrast_test, 12REWARD, NOTE and SWAP.
    EXPECT_EQ(prefs.Entries().size(), 4u);

    // A store holding a value the game would drop is printed but not edited.
    const std::string kept = "{\"A\": 1, \"B\": [1]}";
    // The list under B is none of the kinds the store holds. Writing the file back from its typed
    // entries would lose it, which is why the edit of A below must fail and leave the text
    // unchanged.
    std::ofstream(TempDir() / km::Preferences::kFileName, std::ios::trunc) << kept;
    RunResult print = RunSavetool("prefs " + Dir());
    EXPECT_EQ(print.code, 0) << print.out;
    EXPECT_NE(print.out.find("A int 1"), std::string::npos) << print.out;
    RunResult edit = RunSavetool("prefs " + Dir() + " --set A=2");
    EXPECT_EQ(edit.code, 1) << edit.out;
    std::ifstream in(TempDir() / km::Preferences::kFileName);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), kept);
}

}  // namespace
