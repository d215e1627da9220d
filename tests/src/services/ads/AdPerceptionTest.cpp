// The ad timing: the stored best level of the level ends, the start counter, the preload and its
// gates, the start-up interstitial, the level-end interstitial and what stops it, and the gated
// interstitial call. The facade is driven by hand (initialised, an interstitial Loaded).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "data/tables/DataManager.h"
#include "data/tables/DataReader.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdPerception.h"
#include "services/bridge/GMSExt.h"
#include "support/EngineTest.h"
#include "ui/UIEnum.h"

namespace km::test {
namespace {

// Drives the ad timing component and the static ad gates without an SDK or bridge: a stub provider
// makes the facade read as initialised and the interstitial state is set by hand. Input goes in as
// stored preferences, messenger broadcasts, scene loads and stepped frames; results come back as
// the facade's load and show counters. The facade, preferences and messenger are shared state, so
// each table row calls ResetAll and SetUp before it builds its component. Where a test uses the
// challenge rows, they must be in place before the level end is broadcast.
class AdPerceptionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Preferences::Instance().Open(TempDir());
        // The two spellings of the bake room are separate scenes: the level-end test loads both
        // and expects only "BakeRoom" to block the ad.
        for (const char* name : {"Empty", "Game", "Splash", "BakeRoom", "bakeroom"})
            SceneManager::Register(name, [](Scene&) {});
        SceneManager::LoadScene("Empty");
    }
    // The fallback of -1 tells "never written" apart from a stored level 0; the level 0 row of the
    // level-end test relies on it.
    static int Stored() { return Preferences::Instance().GetInt(AdPerception::kCurrMaxLevelKey, -1); }
    static void End(int32_t level) { Messenger::Broadcast<int32_t>(AdPerception::kBattleEnd, level); }
    static void Step(int frames = 1) { FrameLoop::Step(frames, 1.0 / 60.0); }
    // Having a rewarded provider is what makes the facade count as initialised. The stub never
    // calls its answer, so no rewarded result arrives during a test; passing false installs an
    // empty provider and closes the gate again.
    static void Initialise(bool on = true) {
        AdManager::SetRewardedProvider(on ? AdManager::RewardedProvider([](AdManager::Answer) {})
                                          : AdManager::RewardedProvider());
    }
    // The object is kept across loads because tests change scene after making it. The single step
    // lets the component start, and that frame may already be in frameCount(), so exact frame
    // tests must subtract it.
    AdPerception* Make() {
        GameObject* global = GameObject::Create("Global");
        SceneManager::KeepAcrossLoads(global);
        AdPerception* p = global->AddComponent<AdPerception>();
        Step(1);
        return p;
    }
    // Challenge rows: level 1 to 9 counted, level 4 timed; no row for 50.
    static void Tables() {
        auto tables = std::make_unique<corvane::TableData>();
        for (int id = 1; id <= 9; ++id) {
            auto& row = tables->ChallengeData.emplace_back();
            row.ID = id;
            // Level 4 is the odd one out: its constraint type 1 makes it the timed level, for
            // which a level end shows no interstitial.
            row.ConstraintType = id == 4 ? 1 : 2;
        }
        // The rows were added by hand, so the reader handed to BuildIndexes wraps no bytes.
        tabfile::ByteStream stream(std::span<const uint8_t>{});
        tabfile::DataReader reader(stream);
        // Indexes are built before the tables change owner; if that fails, the assertion returns
        // from here and csvData keeps what it had.
        ASSERT_TRUE(corvane::TableData::BuildIndexes(*tables, reader));
        DataManager::Instance().csvData = std::move(tables);
    }
};

TEST_F(AdPerceptionTest, LevelEndsRaiseTheStoredLevelAcrossSceneLoads) {
    Initialise();
    GameObject* global = GameObject::Create("Global");
    global->AddComponent<AdPerception>();
    SceneManager::KeepAcrossLoads(global);
    FrameLoop::Step(1, 1.0 / 60.0);
    EXPECT_FALSE(AdPerception::isOverNoAdLevel()) << "nothing stored";

    End(0);
    EXPECT_FALSE(AdPerception::isOverNoAdLevel()) << "level 0 is not above 0";
    End(3);
    EXPECT_EQ(Stored(), 3);
    EXPECT_TRUE(AdPerception::isOverNoAdLevel());
    End(2);
    EXPECT_EQ(Stored(), 3) << "a lower level leaves it";

    SceneManager::LoadScene("Empty");
    FrameLoop::Step(1, 1.0 / 60.0);
    End(7);
    EXPECT_EQ(Stored(), 7) << "the listener outlives the scene load";
    // Exactly one listener means the scene load neither dropped the subscription nor added a
    // second one.
    EXPECT_EQ(Messenger::ListenerCount(AdPerception::kBattleEnd), 1u);

    GameObject::Destroy(global);
    // A frame passes between Destroy and the broadcast, so the check looks at the component after
    // its removal has been processed. Level 9 would raise the stored 7 if it still listened.
    FrameLoop::Step(1, 1.0 / 60.0);
    End(9);
    EXPECT_EQ(Stored(), 7) << "a destroyed component no longer listens";

    // The provider is removed before the new component starts, so this one starts while the facade
    // is not initialised.
    Initialise(false);
    global = GameObject::Create("Global");
    global->AddComponent<AdPerception>();
    FrameLoop::Step(1, 1.0 / 60.0);
    End(9);
    EXPECT_EQ(Stored(), 7) << "not initialised: level ends are not counted";
}

TEST_F(AdPerceptionTest, TheGateReadsAStoredValueWithoutTheComponent) {
    // Both gates open from a stored level of 1; zero and negative values keep them closed.
    for (const auto& [stored, open] : {std::pair{-3, false}, std::pair{0, false}, std::pair{1, true}}) {
        Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, stored);
        EXPECT_EQ(AdPerception::isOverNoAdLevel(), open) << stored;
        EXPECT_EQ(AdPerception::isOverNoBannerLevel(), open) << stored;
    }
    // Preparing ads has a much lower limit than showing them: -5 still passes and -6 does not. A
    // player at level 0 can therefore preload an ad that the gates above would not yet let
    // through.
    Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, -5);
    EXPECT_TRUE(AdPerception::needPrepareAD());
    Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, -6);
    EXPECT_FALSE(AdPerception::needPrepareAD());
}

// The preload waits for its 100th frame and for every gate, testing each frame until they hold;
// then it loads and counts 100 frames again.
TEST_F(AdPerceptionTest, ThePreloadRunsEveryHundredFramesOnceItsGatesHold) {
    struct Case {
        const char* missing;
        bool adEnable, initialised, menuSeen;
        int stored;
    };
    // Each row breaks a single gate and leaves the other three open, so a load during the wait
    // would point at the gate named in the label.
    for (const Case& c : {Case{"AdEnable", false, true, true, 0}, Case{"initialised", true, false, true, 0},
                          Case{"menu scene", true, true, false, 0}, Case{"level -6", true, true, true, -6}}) {
        SCOPED_TRACE(c.missing);
        ResetAll();
        SetUp();
        Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, c.stored);
        Initialise();
        AdPerception* p = Make();
        if (c.menuSeen) SceneManager::LoadScene("Game");
        AdManager::AdEnable = c.adEnable;
        // The component was made with the facade initialised; only now is the row's provider state
        // applied, so the preload has to test the gate at the time of loading.
        Initialise(c.initialised);
        Step(150);
        EXPECT_EQ(AdManager::RewardedLoads(), 0);
        // The counter keeps running past 100 while a gate is closed instead of starting over,
        // which is why one step is enough once the gates open.
        EXPECT_GT(p->frameCount(), 100);

        AdManager::AdEnable = true;
        Initialise();
        // gameEntered() hands out a reference to the flag, so the menu gate can be opened here
        // without loading a scene.
        AdPerception::gameEntered() = true;
        Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, 0);
        Step(1);
        EXPECT_EQ(AdManager::RewardedLoads(), 1) << "the next frame, once the gates hold";
        EXPECT_EQ(AdManager::InterstitialLoads(), 1);
        EXPECT_EQ(p->frameCount(), 0);
        // The load put the counter back to 0, so these 99 frames must load nothing and the next
        // one is the 100th.
        Step(99);
        EXPECT_EQ(AdManager::RewardedLoads(), 1);
        // Marked Loaded before the 100th frame, so that frame loads a second rewarded ad but
        // leaves the interstitial count at 1.
        AdManager::SetInterstitialAdState(AdState::Loaded);
        Step(1);
        EXPECT_EQ(AdManager::RewardedLoads(), 2);
        EXPECT_EQ(AdManager::InterstitialLoads(), 1) << "a Loaded interstitial is not loaded again";
    }

    ResetAll();
    SetUp();
    Initialise();
    AdPerception* p = Make();
    SceneManager::LoadScene("Game");
    // Subtracting the frames Make already used puts the counter at exactly 99, one short of the
    // preload.
    Step(99 - p->frameCount());
    EXPECT_EQ(p->frameCount(), 99);
    EXPECT_EQ(AdManager::RewardedLoads(), 0);
    Step(1);
    EXPECT_EQ(AdManager::RewardedLoads(), 1) << "the 100th frame of the component";
}

TEST_F(AdPerceptionTest, ComponentsCountStartsAndSplashLoadsAnInterstitialOnlyAfterTheFirstStarts) {
    struct Case {
        int startsBefore;
        int stored;
        int loads;
    };
    // A load needs both an earlier start and a stored level above 0. With 0 earlier starts level 5
    // loads nothing, with 1 earlier start level 5 loads but level 0 does not.
    for (const Case& c : {Case{0, 5, 0}, Case{1, 5, 1}, Case{1, 0, 0}, Case{3, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.startsBefore << " starts, level " << c.stored);
        ResetAll();
        SetUp();
        Preferences::Instance().SetInt(AdPerception::kAppStartupCountKey, c.startsBefore);
        Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, c.stored);
        Initialise();
        AdPerception* p = Make();
        // The component itself raises the count when it starts, so by the time Splash loads, the
        // value is one above what was stored.
        EXPECT_EQ(AdPerception::appStartupCount(), c.startsBefore + 1);
        EXPECT_TRUE(p->needShowAdOnStartup());
        SceneManager::LoadScene("Splash");
        // No frame is stepped after LoadScene: the interstitial load is requested during the scene
        // load itself.
        EXPECT_EQ(AdManager::InterstitialLoads(), c.loads);
    }
}

// A level end starts the 5-second wait for an interstitial; the cases below say what stops it.
TEST_F(AdPerceptionTest, TheLevelEndInterstitial) {
    struct Case {
        const char* label;
        int level;
        const char* scene;
        bool skip;
        bool openLevel;
        int stored;
        int shows;
    };
    // The stored column holds even where no ad is shown: levels 4 and 50 are written although the
    // routine then refuses them. Level 0 is not written, so it reads back as -1.
    for (const Case& c : {
             Case{"counted level", 3, "Empty", false, false, 3, 1},
             Case{"level 0", 0, "Empty", false, false, -1, 0},
             Case{"timed level", 4, "Empty", false, false, 4, 0},
             Case{"no challenge row", 50, "Empty", false, false, 50, 0},
             Case{"the level screen opened", 3, "Empty", false, true, 3, 0},
             Case{"scene BakeRoom", 3, "BakeRoom", false, false, 3, 0},
             Case{"scene bakeroom", 3, "bakeroom", false, false, 3, 1},
             Case{"skip flag", 3, "Empty", true, false, 3, 0},
         }) {
        SCOPED_TRACE(c.label);
        ResetAll();
        SetUp();
        Tables();
        Initialise();
        Make();
        SceneManager::LoadScene(c.scene);
        GMSExt::IsSkipNextINTER_Ad = c.skip;
        // Cleared just before the level end, so the warning counted below can only come from that
        // broadcast.
        ClearLog();
        End(c.level);
        EXPECT_EQ(Stored(), c.stored) << "written before the routine tests for an ad";
        EXPECT_EQ(CountLog("no challenge row", LogLevel::Warning), c.level == 50 ? 1 : 0);
        // The flag is used up by one level end, so it reads false afterwards in every row,
        // including the one that set it.
        EXPECT_FALSE(GMSExt::IsSkipNextINTER_Ad);
        // Sixty frames are one second, well inside the five-second wait. The ad becomes Loaded
        // only after that, so a show proves the routine was still waiting.
        Step(60);
        // Opening the level screen ends the wait, so the ad that is Loaded a line later finds no
        // routine to show it.
        if (c.openLevel) Messenger::Broadcast(kUiOpen, UIEnum(UIEnum::Level));
        AdManager::SetInterstitialAdState(AdState::Loaded);
        Step(10);
        EXPECT_EQ(AdManager::InterstitialShows(), c.shows);
    }
}

TEST_F(AdPerceptionTest, TheLevelEndRoutineWaitsFiveSecondsOfGameTime) {
    Tables();
    Initialise();
    AdPerception* p = Make();
    End(3);
    EXPECT_TRUE(p->HasPendingLevelEndAd());
    Time::SetTimeScale(0.5);
    // At half speed a frame adds 1/120 s of game time: 599 frames give 4.99 s, and the two below
    // bring it to about 5.01 s.
    Step(599);  // 4.99 s of game time
    EXPECT_TRUE(p->HasPendingLevelEndAd());
    Step(2);
    EXPECT_FALSE(p->HasPendingLevelEndAd()) << "nothing loaded in time";
    // An ad that becomes Loaded after the wait has run out is not shown late.
    AdManager::SetInterstitialAdState(AdState::Loaded);
    Step(10);
    EXPECT_EQ(AdManager::InterstitialShows(), 0);

    // The battle screen opening stops a waiting routine.
    AdManager::SetInterstitialAdState(AdState::Nil);
    End(5);
    Messenger::Broadcast(kUiOpen, UIEnum(UIEnum::Battle));
    // Read without stepping a frame: the routine is stopped while the broadcast is being handled.
    EXPECT_FALSE(p->HasPendingLevelEndAd());
    EXPECT_EQ(p->currUI(), UIEnum(UIEnum::Battle));
}

// The callback runs 0.01 s of game time after the call, shown or not; the ad needs the stored
// level, a Loaded interstitial and no bought gift pack.
TEST_F(AdPerceptionTest, TryPlayInterstitialAdCallsBackAfterAHundredthOfASecond) {
    Time::SetFixedDeltaTime(1000.0);
    struct Case {
        const char* label;
        int stored;
        bool loaded;
        bool noForced;
        int shows;
    };
    // The first row meets all three conditions; each of the others breaks one of them and must
    // show nothing, yet still get its callback.
    for (const Case& c : {Case{"shown", 1, true, false, 1}, Case{"not loaded", 1, false, false, 0},
                          Case{"no level end yet", 0, true, false, 0}, Case{"gift pack", 1, true, true, 0}}) {
        SCOPED_TRACE(c.label);
        ResetAll();
        SetUp();
        Preferences::Instance().SetInt(AdPerception::kCurrMaxLevelKey, c.stored);
        AdManager::SetNoForcedAds(c.noForced);
        AdManager::SetInterstitialAdState(c.loaded ? AdState::Loaded : AdState::Nil);
        int calls = 0;
        AdManager::TryPlayInterstitialAd([&calls] { ++calls; }, InterstitialAdType::LEVEL_BEGIN);
        EXPECT_EQ(AdManager::InterstitialShows(), c.shows);
        // 0.009 s is short of the 0.01 s delay; the next 0.002 s brings the total to 0.011 s and
        // the callback runs once.
        FrameLoop::Step(1, 0.009);
        EXPECT_EQ(calls, 0);
        FrameLoop::Step(1, 0.002);
        EXPECT_EQ(calls, 1);
        // A null callback is allowed: the steps that follow carry the delay past its end with
        // nothing to call.
        AdManager::TryPlayInterstitialAd(nullptr, InterstitialAdType::LEVEL_END);
        FrameLoop::Step(2, 0.01);
    }
}

}  // namespace
}  // namespace km::test
