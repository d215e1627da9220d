// Level 11 played by the automatic player from a fresh folder: the bursting targets die in list
// order, round by round, the bomb blows once, the level ends on a Crown, and a seed gives the same
// trace twice.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

// Runs the built game over a prepared folder and judges it by its printed trace alone. Folder
// makes the save, Play runs the game on it and returns the output, and Events cuts that down to
// event texts. The first test walks those texts once, matching an ordered list while it counts.
// The second compares two raw outputs, each from its own folder, so neither run starts from the
// other's save.
class BurstLevelRunTest : public EngineTest {
protected:
    static std::string Game() { return std::string(KM_BINARY_DIR) + "/app/kestrelmark"; }
    // A fresh folder whose best level is 10, so the carousel starts on level 11.
    std::string Folder(const std::string& name) {
        // EXPECT rather than ASSERT, since a fatal gtest assertion cannot be used in a function
        // that returns a value.
        const std::string dir = (TempDir() / name).string();
        EXPECT_TRUE(apptest::FolderAtLevel(dir, 10));
        return dir;
    }
    // `extra` is joined straight onto `--quiet`, so it must be empty or begin with a space, as "
    // --seed 5" does.
    std::string Play(const std::string& dir, const std::string& extra) {
        int code = -1;
        const std::string out =
            RunCommand(Game() + " --persist " + dir +
                           " --autoplay perfect --autoplay-levels 1 --seconds 240 --trace --quiet" + extra,
                       code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    // Drops the frame number: "f812 battle ready 11" becomes "battle ready 11". Lines not starting
    // with f and a digit are left out.
    static std::vector<std::string> Events(const std::string& out) {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.size() > 1 && line[0] == 'f' && std::isdigit(static_cast<unsigned char>(line[1])))
                lines.push_back(line.substr(line.find(' ') + 1));
        return lines;
    }
};

TEST_F(BurstLevelRunTest, ThePerfectPlayerClearsLevelElevenInOrderAndTheBombBlowsOnce) {
    const std::vector<std::string> lines = Events(Play(Folder("p"), ""));
    // The lines the level must show, in this order (others may come between).
    const std::vector<std::string> want = {"battle ready 11",
                                           "event TARGET_DEAD 1101 10",
                                           "event TARGET_DEAD 1102 10",
                                           "event TARGET_DEAD 1103 10",
                                           "battle round 1",
                                           "event TARGET_DEAD 1105 10",
                                           "event TARGET_DEAD 1106 10",
                                           "event TARGET_DEAD 1107 10",
                                           "event TARGET_DEAD 1104 10",
                                           "battle end 11 Crown 100"};
    // Index of the line awaited next. If 1103 died before 1102, it would pass 1102, then wait for
    // 1103 to the end and stop at 3.
    size_t next = 0;
    int bombs = 0, dead = 0, ends = 0, pig = -1, keySound = -1;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        if (next < want.size() && l == want[next]) ++next;
        bombs += l.rfind("sound BOMB_IN_BARREL", 0) == 0;
        dead += l.rfind("event TARGET_DEAD", 0) == 0;
        ends += l.rfind("battle end", 0) == 0;
        if (l == "event TARGET_DEAD 1103 10") pig = static_cast<int>(i);
        // Sounds before the pig's death are ignored. With no later one keySound stays -1, which
        // fails the last check.
        if (pig >= 0 && keySound < 0 && l.rfind("sound UI_STAGE_INFO", 0) == 0)
            keySound = static_cast<int>(i);
    }
    EXPECT_EQ(next, want.size()) << "missing or out of order: " << (next < want.size() ? want[next] : "");
    EXPECT_EQ(bombs, 1) << "the bomb blows once";
    // The ordered list already names seven deaths, so this total rules out a repeated or
    // additional one.
    EXPECT_EQ(dead, 7);
    EXPECT_EQ(ends, 1) << "the bomb's late removal does not decide the match again";
    EXPECT_GT(keySound, pig) << "the pig's key flies to its counter after the pig's death";
}

TEST_F(BurstLevelRunTest, TheSameSeedGivesTheSameTrace) {
    const std::string a = Play(Folder("a"), " --seed 5");
    const std::string b = Play(Folder("b"), " --seed 5");
    // Two empty outputs would also compare equal.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace km::test
