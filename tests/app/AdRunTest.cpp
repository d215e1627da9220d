// The ad facade in runs from an empty folder: the bridge provider enables each kind of ad once,
// a listed device asks for none, and each start is counted; in process, a level end in the field
// scene plays no interstitial but opens them, and the level entry's gated interstitial then
// shows and is journaled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/RunCommand.h"
#include "app/Runner.h"
#include "engine/core/Trace.h"
#include "engine/events/Messenger.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "src/services/bridge/SdkJournal.h"
#include "support/EngineTest.h"
#include "ui/UIEnum.h"

namespace km::test {
namespace {

using apptest::RunCommand;

// Three of the tests launch the game as a child process and judge it by its trace text, its exit
// code and the folder it leaves behind. The fourth starts the services inside the test process, so
// it can broadcast a message itself and read the ad state directly. Child runs get folders of
// their own under TempDir(), since preferences stored by one run would change what the next one
// counts. Savetool reads a folder after the game has exited, so the stored values are checked in
// their final state.
class AdRunTest : public EngineTest {
protected:
    // `sdk` is pasted straight after --trace, so it must be empty or start with a space, as "
    // --sdk device=fiji" does. The exit status comes back through `code`, and the returned text is
    // the trace.
    std::string Run(const std::string& persist, const std::string& sdk, int& code) {
        return RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                              " --seconds 3 --trace" + sdk,
                          code);
    }
    // Counts substrings, not lines: a phrase without its closing newline also matches longer lines
    // that start the same way. The search resumes one character after the last hit, so overlapping
    // matches would count too.
    static int Count(const std::string& out, const std::string& what) {
        int n = 0;
        for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1))
            ++n;
        return n;
    }
};

TEST_F(AdRunTest, TheProviderEnablesAdsOnceExceptOnAListedDevice) {
    struct Case {
        const char* sdk;
        int enables;
    };
    int run = 0;
    for (const Case& c : {Case{"", 1}, Case{" --sdk device=fiji", 0}}) {
        SCOPED_TRACE(c.sdk);
        // The counter gives the cases folders p0 and p1. With a shared folder the second start
        // would be counted on top of the first, and the check for one startup below would fail.
        const std::string persist = (TempDir() / ("p" + std::to_string(run++))).string();
        std::filesystem::create_directories(persist);
        int code = -1;
        const std::string out = Run(persist, c.sdk, code);
        ASSERT_EQ(code, 0) << out;
        // The three kinds are counted separately, so enabling one kind twice and another not at
        // all cannot cancel out.
        for (const char* call :
             {" sdk setBannerEnable", " sdk setInterstitialAdEnable", " sdk setRewardedAdEnable"})
            EXPECT_EQ(Count(out, call), c.enables) << call << "\n" << out;
        EXPECT_EQ(Count(out, " sdk showInterstitialAd"), 0) << "no level end yet";
        int toolCode = -1;
        const std::string prefs =
            RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool prefs " + persist, toolCode);
        // The newline in the pattern ends the number; without it a count of 10 would match as
        // well.
        EXPECT_NE(prefs.find("AppStartupCount int 1\n"), std::string::npos) << prefs;
        // The key must be missing altogether, not zero: it is stored when a level ends, and no
        // level ends in a three-second run.
        EXPECT_EQ(prefs.find("CURR_MAX_LEVEL"), std::string::npos) << prefs;
    }
}

// The pause dialog's Continue with an interstitial loaded: the ad shows first, the level
// restarts once it was dismissed, and the application pause saved while it showed.
TEST_F(AdRunTest, ThePauseDialogsContinuePlaysALoadedInterstitialFirst) {
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    int code = -1;
    const std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                                           " --seconds 10 --trace --input " + KM_SOURCE_DIR +
                                           "/tests/app/fixtures/quit-leave.input",
                                       code);
    ASSERT_EQ(code, 0) << out;
    // Returns a byte offset into the trace. The trace is written in order, so comparing two
    // offsets compares which event came first.
    const auto at = [&out](const std::string& line, size_t from = 0) { return out.find(line, from); };
    // Continue is tapped at frame 240 and clicks at 241.
    const size_t show = at("f242 sdk showInterstitialAd\n");
    ASSERT_NE(show, std::string::npos) << out;
    const size_t dismissed = at(" sdk triggerInterstitialAdDismissed local interstitial\n", show);
    ASSERT_NE(dismissed, std::string::npos) << out;
    // Searched from the ad's start rather than from its dismissal. A restart during the ad would
    // then be the one found, and the comparison with `dismissed` would fail.
    const size_t reload = at(" battle load 1 0 True\n", show);
    ASSERT_NE(reload, std::string::npos) << out;
    EXPECT_GT(reload, dismissed) << "the level restarts once the ad closed";
    // Cuts out the text between the ad's start and its dismissal, so a save before or after the ad
    // does not satisfy the check.
    EXPECT_NE(out.substr(show, dismissed - show).find(" save prefs"), std::string::npos) << "the pause saved";
    EXPECT_EQ(Count(out, " sdk showInterstitialAd\n"), 1);
}

// The order matters: tracing is switched on before the services start, an ad is confirmed as
// loaded, and then the level end is broadcast. Silence after it therefore means the ad was held
// back, not that there was none to show.
TEST_F(AdRunTest, ALevelEndInTheFieldSceneOpensInterstitialsWithoutPlayingOne) {
    std::vector<std::string> sdk;
    // Keeps the sdk and analytics lines and drops the frame tag, so "f242 sdk showInterstitialAd"
    // is stored as "sdk showInterstitialAd". The later comparison thus does not depend on exact
    // frames.
    Trace::Enable([&sdk](std::string_view line) {
        if (line.find(" sdk ") != std::string_view::npos ||
            line.find(" analytics ") != std::string_view::npos)
            sdk.emplace_back(line.substr(line.find(' ') + 1));
    });
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1));
    // 240 frames at 1/60 second are four game seconds, which give the ad time to load. The return
    // value is the number of frames run, so a smaller one means the loop ended early.
    ASSERT_EQ(app::RunFrames(240, 1.0 / 60.0), 240);
    ASSERT_TRUE(AdManager::IsInitialized());
    ASSERT_EQ(AdManager::interstitialAdState(), AdState::Loaded);
    const std::string field = SceneManager::GetActiveScene()->GetName();
    ASSERT_NE(field.find("Bake"), std::string::npos) << field;
    sdktest::SdkJournal journal;
    // Passes over what startup journaled, because Take below is compared with the later ad's two
    // events and nothing else.
    journal.Skip();

    // The number sent is the next level, not the one just finished: the played runs log BATTLE_END
    // 2 after level 1. The stored value is expected to equal it.
    Messenger::Broadcast<int32_t>(AdPerception::kBattleEnd, 2);
    EXPECT_EQ(Preferences::Instance().GetInt(AdPerception::kCurrMaxLevelKey, 0), 2);
    // Drops the lines collected up to here, so the check covers the 360 frames, six game seconds,
    // that follow.
    sdk.clear();
    app::RunFrames(360, 1.0 / 60.0);
    // The message is evaluated only when the check fails, which means the list has an element, so
    // front() is valid there.
    EXPECT_TRUE(sdk.empty()) << sdk.front();

    // The level entry's Play.
    AdManager::TryPlayInterstitialAd(nullptr, InterstitialAdType::LEVEL_BEGIN);
    app::RunFrames(200, 1.0 / 60.0);
    // Comparing the whole list fixes the order and rules out extra calls. It ends with a new load,
    // so a dismissed ad is replaced without another request from the test.
    EXPECT_EQ(sdk, (std::vector<std::string>{"sdk showInterstitialAd",
                                             "analytics EVT_INT_AD groupID=8 TYPE=LEVEL_BEGIN",
                                             "analytics EVT_INT_LEVEL_BEGIN groupID=8",
                                             "sdk triggerInterstitialAdShowed local interstitial",
                                             "sdk triggerInterstitialAdDismissed local interstitial",
                                             "sdk triggerInterstitialAdLoaded local interstitial"}));
    // The journal lists TYPE before groupID while the trace has them the other way round, so the
    // two expectations cannot share their strings.
    EXPECT_EQ(journal.Take(), (std::vector<std::string>{"EVT_INT_AD TYPE=LEVEL_BEGIN groupID=8",
                                                        "EVT_INT_LEVEL_BEGIN groupID=8"}));
    app::Finish();
}

// Two levels played by the automatic player: no interstitial at a level end in the field scene,
// one at level 2's Play (journaled as its level's begin, the level starting once it is dismissed)
// and one at its win settlement (journaled as its end); a listed device, an empty fill and the
// no-forced-ads switch show none.
TEST_F(AdRunTest, TwoPlayedLevelsShowTheEntryAndSettlementInterstitials) {
    const std::string tool = std::string(KM_BINARY_DIR) + "/bin/savetool";
    // `extra` is normally text added to the command line. The value "noforced" is a marker
    // instead: it stores a preference in the new folder and is left out of the command. The lambda
    // fills `out` with the trace and returns the folder for later savetool reads.
    const auto play = [&](const std::string& name, const std::string& extra, std::string& out) {
        const std::string persist = (TempDir() / name).string();
        std::filesystem::create_directories(persist);
        int code = -1;
        // The preference has to be in the folder before the game starts, as this is how the switch
        // reaches the run.
        if (extra == "noforced") {
            RunCommand(tool + " prefs " + persist + " --set NO_FORCED_ADS=1", code);
            EXPECT_EQ(code, 0);
        }
        out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                             " --autoplay perfect --autoplay-levels 2 --seconds 240 --trace" +
                             (extra == "noforced" ? "" : extra),
                         code);
        EXPECT_EQ(code, 0) << out;
        return persist;
    };
    const auto prefs = [&](const std::string& persist) {
        int code = -1;
        return RunCommand(tool + " prefs " + persist, code);
    };

    std::string out;
    const std::string persist = play("default", "", out);
    const std::vector<std::string> lines = apptest::TraceEvents(out);
    // Matches the start of a line and returns its index, or -1. `from` is unsigned, so passing on
    // a -1 would become a huge start and find nothing; the callers replace a negative index with
    // an earlier one.
    const auto find = [&](const std::string& want, size_t from) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(want, 0) == 0) return static_cast<int>(i);
        return -1;
    };
    const int ended = find("event BATTLE_END 2", 0);
    const int entry = find("ui open LeveLEnterInfo(Clone)", ended < 0 ? 0 : ended);
    ASSERT_GE(ended, 0) << out;
    ASSERT_GE(entry, 0) << out;
    // The first ad after the level end and the first ad after the entry panel are the same line
    // only if none lies between. With the end at 100 and the panel at 150, an ad at 120 would give
    // 120 on the left and a later index on the right.
    EXPECT_EQ(find("sdk showInterstitialAd", ended), find("sdk showInterstitialAd", entry))
        << "no level-end interstitial in the field scene\n"
        << out;
    const int shown = find("sdk showInterstitialAd", entry);
    const int dismissed = find("sdk triggerInterstitialAdDismissed", shown < 0 ? entry : shown);
    const int start = find("event START", dismissed < 0 ? entry : dismissed);
    ASSERT_GE(shown, 0) << out;
    EXPECT_GE(dismissed, 0) << out;
    EXPECT_GE(start, 0) << out;
    const int settle = find("ui open SettlePanelOfWinNew(Clone)", start < 0 ? shown : start);
    ASSERT_GE(settle, 0) << out;
    const int second = find("sdk showInterstitialAd", settle);
    EXPECT_GE(second, 0) << out;
    // If the panel did not close within the run, the right side is -1 and the check fails as well.
    EXPECT_LT(second, find("ui close SettlePanelOfWinNew(Clone)", settle)) << out;

    std::vector<std::string> journaled;  // "name TYPE" of the interstitial events
    std::ifstream journal(std::filesystem::path(persist) / "localsdk" / "analytics.jsonl");
    for (std::string line; std::getline(journal, line);) {
        // With exceptions off, a line that is not valid JSON yields a discarded value and is
        // skipped instead of ending the test.
        const auto j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.contains("name")) continue;
        const std::string name = j["name"].get<std::string>();
        if (name.rfind("EVT_INT_", 0) != 0) continue;
        const auto& p = j["params"];
        // A missing parameter becomes an empty string, which is why the LEVEL_BEGIN and LEVEL_END
        // events are expected with a trailing space.
        journaled.push_back(name + " " + p.value("groupID", "") + " " + p.value("TYPE", ""));
    }
    EXPECT_EQ(journaled, (std::vector<std::string>{"EVT_INT_AD 8 LEVEL_BEGIN", "EVT_INT_LEVEL_BEGIN 8 ",
                                                   "EVT_INT_AD 8 LEVEL_END", "EVT_INT_LEVEL_END 8 "}));
    const std::string stored = prefs(persist);
    // Two finished levels leave 3 here, because the stored number is the next level.
    EXPECT_NE(stored.find("CURR_MAX_LEVEL int 3\n"), std::string::npos) << stored;
    EXPECT_NE(stored.find("AppStartupCount int 1\n"), std::string::npos) << stored;

    // `enables` says whether the ad kinds are switched on, and `maxLevel` whether the highest
    // level gets stored. The listed device expects neither, although its levels are played; the
    // other two expect both and still show no interstitial.
    struct Variant {
        const char* name;
        const char* extra;
        bool enables;
        bool maxLevel;
    };
    for (const Variant& v :
         {Variant{"fiji", " --sdk device=fiji", false, false},
          Variant{"nofill", " --sdk fill=nofill", true, true}, Variant{"noforced", "noforced", true, true}}) {
        SCOPED_TRACE(v.name);
        const std::string dir = play(v.name, v.extra, out);
        EXPECT_EQ(Count(out, " sdk showInterstitialAd"), 0) << out;
        EXPECT_EQ(Count(out, " sdk setRewardedAdEnable"), v.enables ? 1 : 0) << out;
        // Without proof that level 2 was played to its end, a count of zero ads would say nothing.
        EXPECT_NE(out.find("battle end 2 Gold 50"), std::string::npos) << "both levels still play";
        EXPECT_EQ(prefs(dir).find("CURR_MAX_LEVEL int 3\n") != std::string::npos, v.maxLevel);
    }
}

}  // namespace
}  // namespace km::test
