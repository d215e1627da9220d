// The level-entry lottery in runs on a folder that has started once: the free roll of the award
// level spins, stores row 1's rifle and counts the roll; the paid roll of the next level shows
// the local SDK's rewarded ad before it spins, and without an ad shows the no-ad tip and stores
// nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;
using apptest::TraceEvents;
using Strings = std::vector<std::string>;

class LotteryRunTest : public EngineTest {
protected:
    static void SetLevel(const std::string& persist, int level) {
        int code = -1;
        RunCommand(apptest::SavetoolCommand() + " usr " + persist + " --set level=" + std::to_string(level),
                   code);
        ASSERT_EQ(code, 0);
    }
    // Start, then the entry panel's roll button.
    static std::string Roll(const std::string& persist, const std::string& sdk = "") {
        int code = -1;
        const std::string out = RunCommand(
            apptest::GameCommand(persist, " --seconds 30 --trace --input " + std::string(KM_SOURCE_DIR) +
                                              "/tests/app/fixtures/lottery-roll.input" + sdk),
            code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    static std::string Prefs(const std::string& persist) {
        int code = -1;
        return RunCommand(apptest::SavetoolCommand() + " prefs " + persist, code);
    }
    // The trace lines (without frames) that start with one of `kinds`, in order.
    static Strings Only(const std::string& out, std::initializer_list<std::string> kinds) {
        Strings picked;
        for (const std::string& l : TraceEvents(out))
            for (const std::string& k : kinds)
                if (l.rfind(k, 0) == 0) picked.push_back(l.substr(0, l.find(' ', k.size())));
        return picked;
    }
};

TEST_F(LotteryRunTest, TheAwardLevelRollsFreeAndTheNextLevelRollsForAnAd) {
    const std::filesystem::path dir = TempDir() / "p";
    const std::string persist = dir.string();
    ASSERT_TRUE(apptest::StartOnce(persist)) << "the first login";

    SetLevel(persist, 12);
    std::string out = Roll(persist);
    EXPECT_EQ(Only(out, {"sound SE_ROLL", "sound SE_PITH_ON", "sdk showRewardedAd"}),
              (Strings{"sound SE_ROLL", "sound SE_ROLL_STOP", "sound SE_PITH_ON"}))
        << out;
    std::string prefs = Prefs(persist);
    EXPECT_NE(prefs.find("13REWARD string \"93\"\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("LotteryNumber int 2\n"), std::string::npos) << prefs;

    SetLevel(persist, 13);
    const std::string noAd = (TempDir() / "nofill").string();
    std::filesystem::copy(dir, noAd, std::filesystem::copy_options::recursive);

    out = Roll(persist);
    EXPECT_EQ(Only(out, {"sound SE_ROLL", "sound SE_PITH_ON", "sdk showRewardedAd"}),
              (Strings{"sdk showRewardedAd", "sound SE_ROLL", "sound SE_ROLL_STOP", "sound SE_PITH_ON"}))
        << out;
    std::ifstream journal(dir / "localsdk" / "analytics.jsonl");
    std::stringstream text;
    text << journal.rdbuf();
    EXPECT_NE(text.str().find("\"name\":\"EVT_RWD_Roller\""), std::string::npos) << text.str();
    prefs = Prefs(persist);
    EXPECT_NE(prefs.find("14REWARD string"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("LotteryNumber int 3\n"), std::string::npos) << prefs;

    out = Roll(noAd, " --sdk fill=nofill");
    EXPECT_EQ(Only(out, {"sound SE_ROLL", "ui open TipPurchase"}), Strings{"ui open TipPurchase(Clone)"})
        << out;
    prefs = Prefs(noAd);
    EXPECT_EQ(prefs.find("14REWARD"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("LotteryNumber int 2\n"), std::string::npos) << prefs;
}

TEST_F(LotteryRunTest, TheAutomaticPlayerRollsAtTheAwardLevelAndPlaysItThroughTheResultView) {
    const std::filesystem::path dir = TempDir() / "p";
    const std::string persist = dir.string();
    ASSERT_TRUE(apptest::StartOnce(persist)) << "the first login";
    int code = -1;
    SetLevel(persist, 12);
    const std::string out = RunCommand(
        apptest::GameCommand(persist, " --autoplay perfect --autoplay-levels 1 --seconds 60 --trace"), code);
    ASSERT_EQ(code, 0) << out;
    EXPECT_EQ(
        Only(out, {"ui open LeveLEnterInfo", "sound SE_ROLL", "sound SE_PITH_ON", "event START",
                   "battle ready 13", "sound SE_READY", "battle end 13"}),
        (Strings{"ui open LeveLEnterInfo(Clone)", "sound SE_ROLL", "sound SE_ROLL_STOP", "sound SE_PITH_ON",
                 "event START", "battle ready 13", "sound SE_READY", "battle end 13"}))
        << "the drawn rifle swapped in when the battle is ready\n"
        << out;
    // The own rifle is remembered and the stored result is gone (the next level's load takes the
    // owned rifle again, since the trial one is not the player's).
    const std::string prefs = Prefs(persist);
    EXPECT_NE(prefs.find("LotteryNumber int 2\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("ARMED_WEAPON int 81\n"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.find("13REWARD"), std::string::npos) << prefs;
}

}  // namespace
}  // namespace km::test
