// The in-battle help in runs on a folder that has started once: a stored lottery rifle is put in
// the player's hands when level 13 is ready (the own rifle remembered, the stored result gone);
// level 27's help offer pays its ad and its window; and from best level 500 the next battle
// grants mate 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;
using apptest::TraceEvents;

// Prepares a save folder with savetool, runs the game on it, then reads what the run left behind.
// The evidence comes from three places: the trace for what happened during play, the analytics
// journal for reported events, and savetool's output for what was saved. Folder has to come first,
// as it makes the copy that the other helpers edit, play and read.
class HelpRewardRunTest : public EngineTest {
protected:
    static std::string Tool(const std::string& args) {
        int code = -1;
        const std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool " + args, code);
        EXPECT_EQ(code, 0) << args << "\n" << out;
        return out;
    }
    // `extra` is joined directly to the folder's path, so it has to begin with a space, as
    // Script's result does.
    static std::string Game(const std::string& persist, const std::string& extra) {
        int code = -1;
        const std::string out =
            RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + extra, code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    static std::string Script(const std::string& name) {
        return " --trace --input " + std::string(KM_SOURCE_DIR) + "/tests/app/fixtures/" + name;
    }
    // Compares only the start of each event, so "battle ready 13" also accepts further fields
    // behind it. It says nothing about order.
    static bool Has(const std::string& out, const std::string& line) {
        for (const std::string& l : TraceEvents(out))
            if (l.rfind(line, 0) == 0) return true;
        return false;
    }
    // A journal that can't be opened reads as empty text, so the searches in it fail and no
    // separate check is needed.
    static std::string Journal(const std::filesystem::path& dir) {
        std::ifstream in(dir / "localsdk" / "analytics.jsonl");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // A copy of a folder that has started once, at best level `level`.
    std::filesystem::path Folder(const std::string& name, int level) {
        // The first start is run once per test and shared by its folders: "lottery" and "help" are
        // both copies of it.
        if (started_.empty()) {
            started_ = TempDir() / "started";
            std::filesystem::create_directories(started_);
            Game(started_.string(), " --seconds 3");
        }
        const std::filesystem::path dir = TempDir() / name;
        // `name` has to be new within the test, because a copy without an overwrite option throws
        // on files that already exist.
        std::filesystem::copy(started_, dir, std::filesystem::copy_options::recursive);
        // The level is set in the copy only, which leaves the started folder unchanged for the
        // next call.
        Tool("usr " + dir.string() + " --set level=" + std::to_string(level));
        return dir;
    }

    // Empty until the first Folder call; each test has its own fixture object and so its own
    // started folder.
    std::filesystem::path started_;
};

TEST_F(HelpRewardRunTest, TheStoredLotteryRifleIsInHandAndTheHelpOfferPays) {
    // Best level 12 makes 13 the next battle, the number that the stored key 13REWARD begins with.
    const std::filesystem::path lottery = Folder("lottery", 12);
    Tool("prefs " + lottery.string() + " --set-text 13REWARD=93");
    std::string out = Game(lottery.string(), " --seconds 10" + Script("level-play.input"));
    EXPECT_TRUE(Has(out, "battle ready 13")) << out;
    EXPECT_TRUE(Has(out, "sound SE_READY")) << out;
    // Read after the game has exited, so this checks what was saved: 81 is remembered while 93 is
    // in use.
    const std::string prefs = Tool("prefs " + lottery.string());
    EXPECT_NE(prefs.find("ARMED_WEAPON int 81\n"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("13REWARD"), std::string::npos) << prefs;
    const std::string player = Tool("player " + lottery.string());
    EXPECT_NE(player.find("weaponsInUse {\n  value: 93\n}"), std::string::npos)
        << "type 0 is the default key\n"
        << player;

    // A second copy, so neither the lottery result nor the remembered rifle carries over into
    // level 27.
    const std::filesystem::path help = Folder("help", 26);
    out = Game(help.string(), " --seconds 10" + Script("help-offer.input"));
    for (const char* line :
         {"battle ready 27", "sdk showRewardedAd", "sound SE_OPEN_BOX", "sound SE_BINGOBOARD"})
        EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
    // The event is matched as raw text, so the order of the parameters counts as well as their
    // values.
    EXPECT_NE(
        Journal(help).find(
            R"("name":"EVT_REWARDEDAD_SUCCESS","params":{"groupID":"8","TYPE":"IN_BATTLE","LEVEL":"27"})"),
        std::string::npos)
        << Journal(help);
}

TEST_F(HelpRewardRunTest, BestLevel500GrantsMate0InTheNextBattle) {
    const std::filesystem::path dir = Folder("mate", 500);
    // No script is needed: the game loads level 501 by itself within the 600 frames.
    const std::string out = Game(dir.string(), " --frames 600 --trace");
    EXPECT_TRUE(Has(out, "battle load 501")) << out;
    const std::string journal = Journal(dir);
    // The unlock and the equipping are separate events; the saved state below shows that the grant
    // also reached the player's record.
    EXPECT_NE(journal.find(R"("name":"EVT_MATE_UNLOCK","params":{"MATE_ID":"0"})"), std::string::npos)
        << journal;
    EXPECT_NE(journal.find(R"("name":"EVT_MATE_EQUIPED","params":{"MATE_ID":"0"})"), std::string::npos)
        << journal;
    const std::string player = Tool("player " + dir.string());
    EXPECT_NE(player.find("MateStates {\n  value: MateOwn\n}"), std::string::npos)
        << "mate 0 is the default key\n"
        << player;
}

}  // namespace
}  // namespace km::test
