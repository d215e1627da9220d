// The kestrelmark executable end to end: the start-up road to the first battle on a temporary
// persistent folder, returning players, a corrupt table file, and the exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using Result = apptest::CommandResult;
using apptest::RunCommand;

// Standard error is dropped here, so `out` holds only what the game prints to standard output.
// Tests that need the notes or the summary use RunBoth.
Result RunKestrelmark(const std::string& args) {
    return RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark " + args);
}

// Called between game runs, either to read what the last one stored or to change the folder for
// the next one.
Result RunSavetool(const std::string& args) {
    return RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool " + args);
}

// Keeps the lines whole, frame numbers included, because FrameOf needs them; apptest::TraceEvents
// would cut them off. A final newline adds no empty line at the end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Index of the first line at or after `from` that ends with `tail` after its frame; -1 if none.
int Find(const std::vector<std::string>& lines, const std::string& tail, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        const auto space = lines[static_cast<size_t>(i)].find(' ');
        // The text after the first space must equal `tail` completely: "sound SE_TITLE" does not
        // find "f70 sound SE_TITLE 1".
        if (space != std::string::npos && lines[static_cast<size_t>(i)].substr(space + 1) == tail) return i;
    }
    return -1;
}

// Lines whose text after the frame begins with `head` (a kind and a name: "sound SE_TITLE").
int CountLines(const std::vector<std::string>& lines, const std::string& head) {
    int n = 0;
    for (const std::string& line : lines) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string text = line.substr(space + 1);
        // The added space keeps longer words out: "notify loading" counts "notify loading mute in"
        // but not a line whose second word merely begins with "loading".
        if (text == head || text.starts_with(head + " ")) ++n;
    }
    return n;
}

// For "f120 notify cred" the space is at 4, so three characters from position 1 give 120. Pass
// only trace lines: std::stoi throws when no digit follows the first character.
int FrameOf(const std::string& line) {
    return std::stoi(line.substr(1, line.find(' ') - 1));
}

// Binary mode keeps the bytes as they are, since save files are compared with it. A file that
// can't be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RunnerTest : public EngineTest {
protected:
    // Runs within one test name the same folder, which is what turns the second run into a
    // returning start.
    std::string Persist() { return "--persist " + TempDir().string(); }

    struct Streams {
        int code = -1;
        std::string out, err;
    };
    // Runs kestrelmark keeping its standard output and standard error apart.
    Streams RunBoth(const std::string& args) {
        // The file is overwritten by the next call, so its text is read into the result at once.
        const auto errFile = TempDir() / "stderr.txt";
        Result r = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark " + args, errFile.string());
        return {r.code, r.out, ReadFile(errFile)};
    }
};

TEST_F(RunnerTest, FirstStartRunsTheRoadToTheFirstBattle) {
    Result r = RunKestrelmark(Persist() + " --frames 240 --trace");
    ASSERT_EQ(r.code, 0);
    const auto lines = Lines(r.out);
    // From here to "cred" each search starts after the line found before it, so finding a step
    // also proves its place in the order. The later ones all start from "cred" because their order
    // among themselves is not fixed here.
    const int copy = Find(lines, "install copy ReadWritePath.zip");
    const int unzip = Find(lines, "install unzip ReadWritePath.zip 3 files", copy + 1);
    const int startup = Find(lines, "notify startup", unzip + 1);
    const int cred = Find(lines, "notify cred", startup + 1);
    const int title = Find(lines, "sound SE_TITLE 1", cred + 1);
    const int start = Find(lines, "event UI_OPEN Start", cred + 1);
    const int lobby = Find(lines, "sound BGM_LOBBY 0", cred + 1);
    const int login = Find(lines, "analytics FIRST_LOGIN", cred + 1);
    const int carousel = Find(lines, "event BlurOpen", cred + 1);
    const int battle = Find(lines, "battle load 1 0 True", cred + 1);
    ASSERT_GE(copy, 0) << r.out;
    EXPECT_EQ(r.out.find(" error "), std::string::npos) << "a first start is not a fault\n" << r.out;
    // These searches start at index 1 or later, so a found line is above 0 and -1 means missing.
    // The copy line may be the very first, hence its own check against 0.
    for (int i : {unzip, startup, cred, title, start, lobby, login, carousel, battle})
        ASSERT_GT(i, 0) << r.out;
    const int credFrame = FrameOf(lines[static_cast<size_t>(cred)]);
    EXPECT_EQ(FrameOf(lines[static_cast<size_t>(title)]), credFrame);
    EXPECT_EQ(FrameOf(lines[static_cast<size_t>(start)]), credFrame);
    EXPECT_GT(FrameOf(lines[static_cast<size_t>(lobby)]), credFrame);
    // One second after "cred" at 60 frames per second.
    EXPECT_EQ(FrameOf(lines[static_cast<size_t>(battle)]), credFrame + 60);
    EXPECT_LT(carousel, battle);
    // Repeating the search from just behind the first hit shows that no second load with the same
    // arguments follows.
    EXPECT_EQ(Find(lines, "battle load 1 0 True", battle + 1), -1) << "one battle load only";
    EXPECT_EQ(CountLines(lines, "sound SE_TITLE"), 1) << "the start screen opens once";

    // The preferences are read with a separate tool after the game has ended, so the checks see
    // what reached the disk and not the game's memory.
    const std::string prefs = RunSavetool("prefs " + TempDir().string()).out;
    EXPECT_NE(prefs.find("CONTRAST_NEW int 1"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("_contrast_test int 8"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("APP_VERSION string"), std::string::npos) << prefs;
}

// A new player's first battle is a replay of level 1 on its scene field: the road loads the
// field, the rig and the shooting scene and sends "sready"; a returning player's load of the
// same level shows the carousel over the field instead.
TEST_F(RunnerTest, TheFirstBattleLoadsItsFieldRigAndShootingScene) {
    Result r = RunKestrelmark(Persist() + " --frames 300 --trace");
    ASSERT_EQ(r.code, 0);
    auto lines = Lines(r.out);
    EXPECT_EQ(r.out.find(" error "), std::string::npos) << r.out;
    const int overlay = Find(lines, "ui open LevelSelecter(Clone)");
    const int blurOpen = Find(lines, "event BlurOpen");
    ASSERT_GE(overlay, 0) << r.out;
    EXPECT_LT(overlay, blurOpen);
    // `at` is a cursor: it starts on the load request and moves forward through the steps checked
    // below.
    int at = Find(lines, "battle load 1 0 True");
    ASSERT_GE(at, 0) << r.out;
    const int battleFrame = FrameOf(lines[static_cast<size_t>(at)]);
    const int weapon = Find(lines, "analytics EVT_WEAPON_USE WEAPON_ID=81");
    ASSERT_GE(weapon, 0) << r.out;
    // The weapon line was searched from the top, so it may stand before or after the load request;
    // only the shared frame matters.
    EXPECT_EQ(FrameOf(lines[static_cast<size_t>(weapon)]), battleFrame);
    for (const char* step : {"notify loading mute in", "notify loadpro 0", "scene Bake_Military",
                             "ui open ShootRootPanelCompared(Clone)", "notify sready", "event Blur",
                             "event START", "notify loadpro 2", "notify loading mute out"}) {
        const int next = Find(lines, step, at + 1);
        EXPECT_GT(next, at) << step << "\n" << r.out;
        // The cursor moves only on a hit. With -1 stored in it, the steps after a missing one
        // would be searched from the top and could match lines before the battle.
        if (next > at) at = next;
    }
    // The two are "mute in" and "mute out"; a third would mean that the loading road ran again.
    EXPECT_EQ(CountLines(lines, "notify loading"), 2);
    EXPECT_EQ(CountLines(lines, "notify sready"), 1);

    // The same folder again, now with saved data: the level is still 1, and the last field of the
    // load line tells the two starts apart.
    r = RunKestrelmark(Persist() + " --frames 300 --trace");
    ASSERT_EQ(r.code, 0);
    lines = Lines(r.out);
    EXPECT_EQ(r.out.find(" error "), std::string::npos) << r.out;
    const int load = Find(lines, "battle load 1 0 False");
    ASSERT_GE(load, 0) << r.out;
    // A returning player's load has no "mute in", though "mute out" still comes at its end.
    EXPECT_EQ(Find(lines, "notify loading mute in"), -1);
    const int shown = Find(lines, "ui open LevelSelecter(Clone)", load + 1);
    const int blur = Find(lines, "event BlurOpen", load + 1);
    ASSERT_GT(shown, load) << r.out;
    ASSERT_GT(blur, load) << r.out;
    // The carousel fades in half a second into the field step.
    EXPECT_NEAR(FrameOf(lines[static_cast<size_t>(shown)]) - FrameOf(lines[static_cast<size_t>(load)]), 30,
                2);
    const int out = Find(lines, "notify loading mute out", load + 1);
    EXPECT_GT(out, Find(lines, "notify sready", load + 1)) << r.out;
    EXPECT_EQ(CountLines(lines, "event START"), 0) << "the player waits for the carousel's Start";
}

// The fresh start's first battle starts a match: level 1 (one round) shows its round in the frame
// of "sready" and again once the shooter is ready; the HUD names the stage.
TEST_F(RunnerTest, AFreshStartsFirstBattleStartsAMatch) {
    // The screen dump goes to the same standard output as the trace but has no frame numbers, so
    // the stage text is looked for in the raw output instead of with Find.
    Result r = RunKestrelmark(Persist() + " --frames 600 --trace --dump-ui");
    ASSERT_EQ(r.code, 0);
    auto lines = Lines(r.out);
    EXPECT_EQ(r.out.find(" error "), std::string::npos) << r.out;
    const int sready = Find(lines, "notify sready");
    ASSERT_GE(sready, 0) << r.out;
    const int first = Find(lines, "battle round 0", sready + 1);
    ASSERT_GT(first, sready) << r.out;
    EXPECT_EQ(FrameOf(lines[static_cast<size_t>(first)]), FrameOf(lines[static_cast<size_t>(sready)]));
    const int ready = Find(lines, "battle ready 1", first + 1);
    ASSERT_GT(ready, first) << r.out;
    // Starting behind the ready line skips the round shown with "sready". Together with the count
    // of 2 below, this allows one round line before the shooter is ready and one after.
    EXPECT_GT(Find(lines, "battle round 0", ready + 1), ready) << r.out;
    EXPECT_EQ(CountLines(lines, "battle round"), 2) << r.out;
    EXPECT_NE(r.out.find("text(\"Stage 1\")"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, ReturningPlayerSkipsTheInstallAndLoadsTheLevelAfterTheBest) {
    // This run only fills the folder, so that the traced one after it finds an installed version
    // and a stored player.
    ASSERT_EQ(RunKestrelmark(Persist() + " --frames 240").code, 0);
    Result r = RunKestrelmark(Persist() + " --frames 240 --trace");
    ASSERT_EQ(r.code, 0);
    auto lines = Lines(r.out);
    EXPECT_GE(Find(lines, "install skip 1.0.0"), 0) << r.out;
    EXPECT_EQ(Find(lines, "install copy ReadWritePath.zip"), -1);
    EXPECT_GE(Find(lines, "battle load 1 0 False"), 0) << r.out;
    EXPECT_EQ(Find(lines, "analytics FIRST_LOGIN"), -1);
    // Start-up waits for the splash panel, so "cred" finds its mediator here too.
    const int cred = Find(lines, "notify cred");
    ASSERT_GE(cred, 0) << r.out;
    // A panel that never opened gives -1, which would pass the "before cred" check on its own;
    // this line rules that out.
    EXPECT_GT(Find(lines, "ui open LoadingPanel_EN(Clone)"), -1);
    EXPECT_LT(Find(lines, "ui open LoadingPanel_EN(Clone)"), cred);
    EXPECT_GT(Find(lines, "event UI_OPEN Start", cred + 1), cred) << r.out;
    // (The number after a sound's name is its channel, not a count.)
    EXPECT_EQ(CountLines(lines, "sound SE_TITLE"), 1) << "the start screen opens once";
    // The worker runs in lockstep with the frames: once nothing is left to store (this run
    // dropped "CONTRAST_NEW"), a returning start traces the same every time.
    const std::string again = RunKestrelmark(Persist() + " --frames 240 --trace").out;
    // The complete outputs are compared, so a line that moves by a single frame between runs fails
    // here.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RunKestrelmark(Persist() + " --frames 240 --trace").out, again);
    // The stored group is kept.
    EXPECT_EQ(RunSavetool("prefs " + TempDir().string()).out.find("CONTRAST_NEW"), std::string::npos);

    // The tool sets the best level, and the game loads the one after it: 12 stored gives 13 in the
    // load line.
    ASSERT_EQ(RunSavetool("usr " + TempDir().string() + " --set level=12").code, 0);
    r = RunKestrelmark(Persist() + " --frames 240 --trace");
    lines = Lines(r.out);
    EXPECT_GE(Find(lines, "battle load 13 0 False"), 0) << r.out;
}

// The weapon states of `savetool player` output: id -> state name ("" for Inactive, which the
// text format leaves out).
std::map<int, std::string> WeaponStates(const std::string& text) {
    // Reads the blocks that open with "weapons {" and close with "}". If an id came twice, the
    // later block would win.
    std::map<int, std::string> states;
    const auto lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "weapons {") continue;
        // Declared anew for each block, so a block without a value line yields "" and not the
        // state of the weapon before it.
        int id = 0;
        std::string state;
        // The inner loop moves the outer index too and stops on "}", which the outer loop then
        // steps over. In "  key: 82" the number starts at position 7, in "  value: Own" the name
        // at 9.
        for (++i; i < lines.size() && lines[i] != "}"; ++i) {
            if (lines[i].rfind("  key: ", 0) == 0) id = std::stoi(lines[i].substr(7));
            if (lines[i].rfind("  value: ", 0) == 0) state = lines[i].substr(9);
        }
        states[id] = state;
    }
    return states;
}

TEST_F(RunnerTest, ABestLevelOf35OwnsTheFirstRewardWeaponsAtTheNextStart) {
    // The first start creates the player record; without it there would be no weapon states to
    // compare with.
    ASSERT_EQ(RunKestrelmark(Persist() + " --frames 240").code, 0);
    auto before = WeaponStates(RunSavetool("player " + TempDir().string()).out);
    // Checked before the lookup because operator[] on a map inserts an empty state for an unknown
    // id, and that would pass as "not owned".
    ASSERT_EQ(before.count(82), 1u);
    EXPECT_NE(before[82], "Own");
    ASSERT_EQ(RunSavetool("usr " + TempDir().string() + " --set level=35").code, 0);
    ASSERT_EQ(RunKestrelmark(Persist() + " --frames 240").code, 0);
    // The game's A/B group has the switch on: (35 + 10) / 20 = 2 of the list 82, 61, 83, ...
    auto after = WeaponStates(RunSavetool("player " + TempDir().string()).out);
    EXPECT_EQ(after[82], "Own");
    EXPECT_EQ(after[61], "Own");
    // The division is a whole-number one, 45 / 20 = 2 with 5 left over, so 83, third in the list,
    // must stay without an owner.
    EXPECT_NE(after[83], "Own");
}

TEST_F(RunnerTest, CorruptTableFileStopsStartUpAndTheNextStartInstallsAgain) {
    // Two good starts come first: the second drops "CONTRAST_NEW", so the preferences have settled
    // before they are compared, and the start counts stand at 2.
    ASSERT_EQ(RunKestrelmark(Persist() + " --frames 240").code, 0);
    ASSERT_EQ(RunKestrelmark(Persist() + " --frames 240").code, 0);
    const auto dir = TempDir();
    // The bytes of the save files before the damage; the stopped start must leave them exactly as
    // they are.
    std::map<std::string, std::string> before;
    for (const char* f : {"player.bin", "usr.bin", "salt.bin"})
        before[f] = ReadFile(dir / f);
    std::string prefsBefore = RunSavetool("prefs " + dir.string()).out;
    {
        // The stream is a temporary, so it is closed at the end of this statement and the text is
        // in the file before the game starts. Truncating removes the old table completely.
        std::ofstream(dir / "ReadWritePath/Config/TableData.bin", std::ios::binary | std::ios::trunc)
            << "not a table file";
    }

    Result r = RunKestrelmark(Persist() + " --frames 240 --trace");
    EXPECT_EQ(r.code, 3) << "stopped on the error panel";
    const auto lines = Lines(r.out);
    // The last trace line is from frame 200 or later out of 240, which shows that the loop kept
    // running behind the error panel.
    EXPECT_GE(FrameOf(lines.back()), 200) << "the frames still run: " << r.out;
    // Only the error mark and the file's name are required, so the wording of the message may
    // change.
    bool named = false;
    for (const auto& l : lines)
        if (l.find(" error ") != std::string::npos && l.find("TableData.bin") != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << r.out;
    EXPECT_GE(Find(lines, "ui open RoomIsFullRoot(Clone)"), 0) << r.out;
    EXPECT_EQ(Find(lines, "notify startup"), -1);
    EXPECT_EQ(r.out.find("battle load"), std::string::npos);
    for (const auto& [f, bytes] : before)
        EXPECT_EQ(ReadFile(dir / f), bytes) << f;
    std::string prefsAfter = RunSavetool("prefs " + dir.string()).out;
    EXPECT_NE(prefsBefore.find("APP_VERSION"), std::string::npos);
    // The version line goes while the save files stay. The next start, at the end of this test,
    // copies the archive again.
    EXPECT_EQ(prefsAfter.find("APP_VERSION"), std::string::npos);
    // Apart from the version line and the two start counts (the stopped start was a start) the
    // preferences are the same.
    EXPECT_NE(prefsBefore.find("APP_STARTUP_COUNT int 2\n"), std::string::npos) << prefsBefore;
    EXPECT_NE(prefsAfter.find("APP_STARTUP_COUNT int 3\n"), std::string::npos) << prefsAfter;
    EXPECT_NE(prefsBefore.find("AppStartupCount int 2\n"), std::string::npos) << prefsBefore;
    EXPECT_NE(prefsAfter.find("AppStartupCount int 3\n"), std::string::npos) << prefsAfter;
    // Removes the lines that are expected to differ, by the beginning of their key and whatever
    // their value, so that the rest can be compared as one text.
    auto dropVersion = [](const std::string& text) {
        std::string out;
        for (const auto& l : Lines(text))
            if (l.rfind("APP_VERSION", 0) != 0 && l.rfind("APP_STARTUP_COUNT", 0) != 0 &&
                l.rfind("AppStartupCount", 0) != 0)
                out += l + "\n";
        return out;
    };
    EXPECT_EQ(dropVersion(prefsAfter), dropVersion(prefsBefore));

    r = RunKestrelmark(Persist() + " --frames 240 --trace");
    EXPECT_GE(Find(Lines(r.out), "install copy ReadWritePath.zip"), 0) << r.out;
    // The installation is new but the player is not: the load line ends in False, as for a
    // returning player.
    EXPECT_NE(r.out.find("battle load 1 0 False"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, StartUpGoesOnWithoutTheSplashPanel) {
    // An install folder whose splash panel document is missing: "startup" must not wait forever.
    const auto install = TempDir() / "install";
    // A private copy, because the next step deletes a file and the install data is shared with
    // other tests.
    std::filesystem::copy(KM_INSTALLDATA_DIR, install, std::filesystem::copy_options::recursive);
    // `remove` returns false when nothing was there. Without this check a renamed panel file would
    // leave the install folder complete and the test would prove nothing.
    ASSERT_TRUE(std::filesystem::remove(install / "resources/UnPack/LoadingPanel_EN.json"));
    const auto persist = TempDir() / "persist";
    std::filesystem::create_directories(persist);
    Result r = RunKestrelmark("--persist " + persist.string() + " --install " + install.string() +
                              " --frames 120 --trace");
    // A missing panel is reported as an error but does not change the exit code, unlike the
    // corrupt table, which ends with 3.
    EXPECT_EQ(r.code, 0);
    const auto lines = Lines(r.out);
    bool named = false;
    for (const auto& l : lines)
        if (l.find(" error ") != std::string::npos && l.find("UnPack/LoadingPanel_EN") != std::string::npos)
            named = true;
    EXPECT_TRUE(named) << r.out;
    const int startup = Find(lines, "notify startup");
    EXPECT_GE(startup, 0) << r.out;
    // Both notifications must come, in this order, although the panel is never shown.
    EXPECT_GT(Find(lines, "notify cred", startup + 1), startup) << r.out;
    EXPECT_EQ(r.out.find("battle load"), std::string::npos) << "no panel, no start button";
}

// What a new user sees: nothing on standard output, the two first-start notes and the summary on
// standard error; --quiet prints nothing at all.
TEST_F(RunnerTest, ARunEndsWithItsSummaryUnlessQuiet) {
    // A subfolder, so that the stderr.txt written by RunBoth stays out of the game's own folder.
    const std::string dir = (TempDir() / "persist").string();
    // No length is given, so this also fixes the default: 600 frames at 60 per second are the
    // 10.00 s in the summary.
    Streams s = RunBoth("--persist " + dir);
    ASSERT_EQ(s.code, 0) << s.err;
    EXPECT_EQ(s.out, "");
    const auto lines = Lines(s.err);
    // An ASSERT, because the lines are read by index from here on and a shorter text would be read
    // past its end.
    ASSERT_EQ(lines.size(), 8u) << s.err;
    EXPECT_EQ(lines[0].rfind("[info] no preference file", 0), 0u) << s.err;
    EXPECT_EQ(lines[1].rfind("[info] ", 0), 0u) << s.err;
    EXPECT_NE(lines[1].find("usr.bin"), std::string::npos) << s.err;
    EXPECT_EQ(lines[2], "kestrelmark: 600 frames, 10.00 s of game time");
    // The first battle's field scene, the curtain and dialog kept from start-up, the hidden level
    // carousel and the battle HUD.
    EXPECT_EQ(lines[3], "  scene   Bake_Military");
    EXPECT_EQ(lines[4],
              "  panels  QuitRootPaneNew(Clone), LoadingRoot(Clone), LevelSelecter(Clone), "
              "ShootRootPanelCompared(Clone)");
    // Only the beginning is compared and the file name is looked for separately, which leaves the
    // rest of the saves line open.
    EXPECT_EQ(lines[5].rfind("  saves   prefs ", 0), 0u) << s.err;
    EXPECT_NE(lines[5].find("player.bin "), std::string::npos) << s.err;
    EXPECT_EQ(lines[6], "  errors  0");
    EXPECT_EQ(lines[7], "  folder  " + dir);

    // The folder now has its files, so the first-start notes don't come up either, and both
    // streams together must be empty.
    s = RunBoth("--persist " + dir + " --quiet --frames 30");
    EXPECT_EQ(s.code, 0);
    EXPECT_EQ(s.out + s.err, "") << "quiet";

    // Error lines are counted (and still shown when quiet): a start without its splash panel.
    const auto install = TempDir() / "install";
    std::filesystem::copy(KM_INSTALLDATA_DIR, install, std::filesystem::copy_options::recursive);
    ASSERT_TRUE(std::filesystem::remove(install / "resources/UnPack/LoadingPanel_EN.json"));
    s = RunBoth("--persist " + dir + " --install " + install.string() + " --frames 30");
    EXPECT_NE(s.err.find("[error] "), std::string::npos) << s.err;
    // The number of errors is left open: the summary has an errors line, but not with 0.
    EXPECT_EQ(s.err.find("  errors  0"), std::string::npos) << s.err;
    EXPECT_NE(s.err.find("  errors  "), std::string::npos) << s.err;
    s = RunBoth("--persist " + dir + " --install " + install.string() + " --frames 30 --quiet");
    EXPECT_NE(s.err.find("[error] "), std::string::npos) << s.err;
    EXPECT_EQ(s.err.find("kestrelmark: "), std::string::npos) << s.err;
}

TEST_F(RunnerTest, WrongArgumentsExitWithCode2) {
    // The cases cover values out of range or of the wrong type, two lengths given at once, an
    // unknown option or language, and malformed or unknown SDK settings. The folder is valid, so
    // the arguments alone cause the exit code.
    for (const char* args :
         {"--frames -1", "--dt 0", "--frames 3 --seconds 1", "--no-such-option", "--language Klingon",
          "--frames 2.5", "--sdk fill=maybe", "--sdk initDelay=-1", "--sdk nokey", "--sdk colour=red"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(RunKestrelmark(Persist() + " " + args).code, 2);
    }
}

TEST_F(RunnerTest, TheBridgeStartsTheLocalSdkBeforeStartUpAndReportsTheGroup) {
    Result r = RunKestrelmark(Persist() + " --frames 120 --trace");
    ASSERT_EQ(r.code, 0);
    const auto lines = Lines(r.out);
    const int init = Find(lines, "sdk initRavelt");
    const int group = Find(lines, "analytics logABTesting 8");
    const int startup = Find(lines, "notify startup");
    const int network = Find(lines, "sdk triggerNetworkInitialized");
    ASSERT_GE(init, 0) << r.out;
    ASSERT_GT(network, 0) << r.out;
    // Compared by position in the trace and not by frame, so the order is checked even when the
    // lines share a frame.
    EXPECT_LT(init, startup);
    EXPECT_LT(group, startup);
    // Half a second is 30 frames at 60 per second; the answer is expected one frame after that, so
    // 31.
    EXPECT_EQ(FrameOf(lines[static_cast<size_t>(network)]), FrameOf(lines[static_cast<size_t>(init)]) + 31)
        << "half a second after the start";
    EXPECT_EQ(r.out.find(" error "), std::string::npos) << r.out;
    // The journal is a second record of the same calls, kept on disk; there the group is a string
    // inside the argument list.
    const std::string journal = ReadFile(TempDir() / "localsdk" / "analytics.jsonl");
    EXPECT_NE(journal.find(R"("method":"logABTesting","args":["8"])"), std::string::npos) << journal;

    const auto fresh = TempDir() / "fresh";
    const auto off = TempDir() / "off";
    Result again = RunKestrelmark("--persist " + fresh.string() + " --frames 120 --trace");
    // This compares the full output of runs on two different folders, so a folder path or a real
    // clock time printed in the trace would break it.
    EXPECT_EQ(again.out, r.out) << "two runs on fresh folders print the same trace";
    Result noInit = RunKestrelmark("--persist " + off.string() + " --frames 120 --trace --sdk init=off");
    ASSERT_EQ(noInit.code, 0);
    // With init=off the game still makes the call; what must be missing is the network answer to
    // it.
    EXPECT_NE(noInit.out.find("sdk initRavelt"), std::string::npos);
    EXPECT_EQ(noInit.out.find("triggerNetworkInitialized"), std::string::npos) << noInit.out;
}

// The local SDK's analytics journal of a folder, one text per call in the trace's form: "method
// args" or "name key=value ..." with the parameters in the order they were put.
std::vector<std::string> Journal(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(dir / "localsdk" / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);) {
        // ordered_json keeps keys as they stand in the file. The plain json type sorts them, and
        // the texts would no longer match the trace.
        const auto j = nlohmann::ordered_json::parse(line);
        std::string text;
        // An entry is either a named event with `params` or a method call with `args`. Parameter
        // values must be strings, as get<std::string>() throws on other types.
        if (j.contains("name")) {
            text = j["name"].get<std::string>();
            for (const auto& [k, v] : j["params"].items())
                text += " " + k + "=" + v.get<std::string>();
        } else {
            text = j["method"].get<std::string>();
            // dump() would put quotes round a string, so strings are taken directly and only other
            // values are dumped: "8" and 8 both become 8.
            for (const auto& a : j["args"])
                text += " " + (a.is_string() ? a.get<std::string>() : a.dump());
        }
        out.push_back(text);
    }
    return out;
}

// Compares whole lines, so "APP_STARTUP_COUNT int 1" is not satisfied by a count of 10.
bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(RunnerTest, StartsStoreTheGroupAndTheirCountAndAGroupOutsideTheTableIsDrawnAgain) {
    const std::string dir = TempDir().string();
    // Each call runs the save tool again, so `stored` has to be refreshed after a game run; it
    // does not follow the folder by itself.
    auto prefs = [&] { return Lines(RunSavetool("prefs " + dir).out); };
    ASSERT_EQ(RunKestrelmark(Persist() + " --frames 120 --trace").code, 0);
    auto stored = prefs();
    for (const char* line : {"1.0.0_contrast_test int 8", "CONTRAST_NEW int 1", "APP_STARTUP_COUNT int 1"})
        EXPECT_TRUE(HasLine(stored, line)) << line << "\n" << testing::PrintToString(stored);
    for (const std::string& line : stored)
        EXPECT_FALSE(line.starts_with("GMS_UID_NEW2")) << "nothing in the start-up reads the user id";
    const auto journal = Journal(TempDir());
    EXPECT_TRUE(HasLine(journal, "logABTesting 8")) << testing::PrintToString(journal);
    EXPECT_TRUE(HasLine(journal, "FIRST_LOGIN")) << testing::PrintToString(journal);

    ASSERT_EQ(RunKestrelmark(Persist() + " --frames 120").code, 0);
    stored = prefs();
    EXPECT_TRUE(HasLine(stored, "1.0.0_contrast_test int 8")) << testing::PrintToString(stored);
    EXPECT_TRUE(HasLine(stored, "APP_STARTUP_COUNT int 2")) << testing::PrintToString(stored);
    for (const std::string& line : stored)
        EXPECT_FALSE(line.starts_with("CONTRAST_NEW")) << "a kept group is not new";

    // One value below the table and one above it. In both cases the next start must settle on 8
    // again and mark the group as new.
    for (const char* group : {"-1", "99"}) {
        SCOPED_TRACE(group);
        ASSERT_EQ(RunSavetool("prefs " + dir + " --set 1.0.0_contrast_test=" + group).code, 0);
        ASSERT_EQ(RunKestrelmark(Persist() + " --frames 120").code, 0);
        stored = prefs();
        EXPECT_TRUE(HasLine(stored, "1.0.0_contrast_test int 8")) << testing::PrintToString(stored);
        EXPECT_TRUE(HasLine(stored, "CONTRAST_NEW int 1")) << testing::PrintToString(stored);
    }
    // Each of the four starts reported the group it settled.
    std::vector<std::string> reported;
    // The journal grows over the runs on one folder, so a single reading here covers the two
    // starts before the loop and the two inside it.
    for (const std::string& line : Journal(TempDir()))
        if (line.starts_with("logABTesting")) reported.push_back(line);
    EXPECT_EQ(reported, std::vector<std::string>(4, "logABTesting 8"));
}

TEST_F(RunnerTest, TheFirstLevelsStartIsJournaledInOrderAndTracedAsTheJournalHoldsIt) {
    Result r = RunKestrelmark(Persist() + " --seconds 120 --trace");
    ASSERT_EQ(r.code, 0);
    const auto journal = Journal(TempDir());
    const auto weapon = std::find(journal.begin(), journal.end(), "EVT_WEAPON_USE WEAPON_ID=81");
    const auto begin = std::find(journal.begin(), journal.end(), "logMissionBegin 00001");
    ASSERT_NE(weapon, journal.end()) << testing::PrintToString(journal);
    // Makes sure that the two entries after `begin` exist before they are read. When the entry was
    // not found the distance is 0, so this covers that case as well.
    ASSERT_GE(std::distance(begin, journal.end()), 3) << testing::PrintToString(journal);
    EXPECT_EQ(*(begin + 1), "EventLevelStart Level=00001");
    EXPECT_EQ(*(begin + 2), "lvl_00001_enter groupID=8");

    std::vector<std::string> traced;
    for (const std::string& line : Lines(r.out)) {
        // The mark is 11 characters long with its two spaces, so the text behind it has the form
        // that Journal() builds.
        const auto at = line.find(" analytics ");
        if (at != std::string::npos) traced.push_back(line.substr(at + 11));
    }
    // The folder was empty before, so the journal holds this run alone and must equal the trace in
    // content, order and number of entries.
    EXPECT_EQ(traced, journal);
}

TEST_F(RunnerTest, DumpUiPrintsTheActiveScreensAfterTheLastFrame) {
    // After 30 frames, half a second, the splash panel is still up; a longer run would show other
    // screens.
    Result r = RunKestrelmark(Persist() + " --frames 30 --dump-ui");
    ASSERT_EQ(r.code, 0);
    // The splash panel, the quit dialog and the loading curtain stand; the dialog's panels are
    // hidden.
    EXPECT_NE(r.out.find("LoadingPanel_EN(Clone) canvas("), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("GameQuit (inactive)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ShootQuit (inactive)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("LoadingRoot(Clone) canvas("), std::string::npos) << r.out;
}

// The scripts share one folder and one file name, and a parse error and an error found during play
// must both end with the same code.
TEST_F(RunnerTest, InputScriptErrorsEndTheRunWithCode2) {
    struct Case {
        const char* script;
        int code;
    };
    const Case cases[] = {
        {"2 tap 100 200\n5 key press back\n8 pause\n9 resume\n", 0},
        {"2 tapbutton Canvas/NoSuchButton\n", 2},  // unknown object path, found when due
        {"2 bogus\n", 2},                          // a line that does not parse
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto file = TempDir() / "script.input";
        {
            // Mode "w" empties the file left by the case before, and closing it before the run
            // puts the buffered text on disk.
            std::FILE* f = std::fopen(file.c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fputs(c.script, f);
            std::fclose(f);
        }
        // The run must be long enough for the scripted steps to come due, since the unknown button
        // is only looked up then.
        Result r =
            RunKestrelmark("--persist " + TempDir().string() + " --frames 12 --input " + file.string());
        EXPECT_EQ(r.code, c.code);
    }
}

}  // namespace
}  // namespace km::test
