// The game-service client's live part: the start count, the properties over the preference
// store, the Android id through the platform bridge, and what never reaches the log or trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Device.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "localsdk/LocalSdk.h"
#include "services/ads/ContrastTest.h"
#include "services/net/GMS.h"
#include "src/frame/FrameFixture.h"

namespace {

// Checks what the game-service client keeps in the preferences and when it changes it. The client
// object counts a start in its first frame and then outlives scene loads, while ids, country,
// sign-up state and group are static properties read straight from the store, with a fallback when
// nothing is there. The tests therefore write or delete keys and read the property back. The last
// one also scans the log and the trace for both ids.
km::Preferences& Prefs() {
    return km::Preferences::Instance();
}

class GMSTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // An empty scene, there only so that LoadScene has somewhere to go.
        km::SceneManager::Register("Other", [](km::Scene&) {});
    }
};

TEST_F(GMSTest, TheClientCountsEachAppStartOnceAndLivesAcrossLoads) {
    Prefs().SetInt("AppStartupCount", 7);  // the ad timing's own counter
    Prefs().SetInt(GMS::kStartupCountKey, 4);
    GMS* gms = GMS::instance();
    ASSERT_NE(gms, nullptr);
    EXPECT_FALSE(gms->IsInitialized());
    gms->Init();
    EXPECT_TRUE(gms->IsInitialized());
    EXPECT_EQ(GMS::AppStartupCount(), 4) << "counted when the component starts, not when made";
    // The first frame starts the component, which takes the count from 4 to 5. Neither making the
    // client nor calling Init() does so.
    km::FrameLoop::Step(1);
    EXPECT_EQ(GMS::AppStartupCount(), 5);
    km::SceneManager::LoadScene("Other");
    // Had the load made a second client, these frames would start it and the count would read 6.
    km::FrameLoop::Step(3);
    EXPECT_EQ(GMS::instance(), gms);
    EXPECT_EQ(Prefs().GetInt(GMS::kStartupCountKey), 5);
    EXPECT_EQ(Prefs().GetInt("AppStartupCount"), 7);
    EXPECT_FALSE(GMS::IsChinese());
}

TEST_F(GMSTest, TheUserIdIsMadeOnceAndTheAdvertisingIdFollowsItUntilStored) {
    EXPECT_FALSE(Prefs().HasKey(GMS::kUidKey));
    const std::string uid = GMS::UID();
    ASSERT_EQ(uid.size(), 24u);
    EXPECT_EQ(uid.find_first_not_of("0123456789abcdef"), std::string::npos) << uid;
    EXPECT_EQ(Prefs().GetString(GMS::kUidKey), uid);
    EXPECT_EQ(GMS::UID(), uid);
    // Without a stored advertising id the user id stands in for it. It is not written under the
    // advertising key, so a real id stored later takes over at once.
    EXPECT_EQ(GMS::ADID(), uid);
    EXPECT_FALSE(Prefs().HasKey(GMS::kAdidKey)) << "reading does not store it";
    Prefs().SetString(GMS::kAdidKey, "ad-1");
    EXPECT_EQ(GMS::ADID(), "ad-1");

    // An empty stored id counts as none; an advertising id read first makes the user id too.
    km::Preferences::Reset();
    // The key exists but is empty, so a test for the key alone would return an empty id. A new one
    // is made and stored.
    Prefs().SetString(GMS::kUidKey, "");
    const std::string adid = GMS::ADID();
    EXPECT_EQ(adid.size(), 24u);
    EXPECT_EQ(Prefs().GetString(GMS::kUidKey), adid);
}

TEST_F(GMSTest, StoredValuesAndTheirDefaults) {
    using L = km::SystemLanguage;
    struct GeoCase {
        L language;
        const char* stored;  // null: no "GMS_GEO"
        const char* want;
    };
    for (const GeoCase& c : std::vector<GeoCase>{{L::English, nullptr, "??"},
                                                 {L::ChineseSimplified, nullptr, "CN"},
                                                 {L::ChineseTraditional, nullptr, "??"},
                                                 {L::Chinese, nullptr, "??"},
                                                 {L::ChineseSimplified, "DE", "DE"}}) {
        km::Preferences::Reset();
        km::Device::Settings().systemLanguage = c.language;
        if (c.stored) Prefs().SetString(GMS::kGeoKey, c.stored);
        EXPECT_EQ(GMS::Geo(), c.want) << static_cast<int>(c.language) << " " << (c.stored ? c.stored : "-");
    }
    GMS::Geo("FR");
    EXPECT_EQ(Prefs().GetString(GMS::kGeoKey), "FR");

    struct SignupCase {
        int stored;
        bool want;
    };
    // Any number above zero counts as signed up; zero, a negative number and a missing key do not.
    for (const SignupCase& c : std::vector<SignupCase>{{0, false}, {1, true}, {5, true}, {-1, false}}) {
        Prefs().SetInt(GMS::kSignupKey, c.stored);
        EXPECT_EQ(GMS::SignupSuccess(), c.want) << c.stored;
    }
    Prefs().DeleteKey(GMS::kSignupKey);
    EXPECT_FALSE(GMS::SignupSuccess());
    GMS::SignupSuccess(true);
    EXPECT_EQ(Prefs().GetInt(GMS::kSignupKey), 1);
    GMS::SignupSuccess(false);
    // The default of -1 tells a stored 0 from a missing key: setting false writes the 0 and does
    // not delete the entry.
    EXPECT_EQ(Prefs().GetInt(GMS::kSignupKey, -1), 0);

    // A missing group reads as -1 here, while the analytics events send groupID=0 for it.
    EXPECT_EQ(GMS::ABTestId(), -1);
    Prefs().SetInt(ContrastTest::CONTRAST_TEST_KEY(), 8);
    EXPECT_EQ(GMS::ABTestId(), 8);
    EXPECT_EQ(GMS::AppStartupCount(), 0);
}

TEST_F(GMSTest, TheAndroidIdComesThroughTheBridgeAndNeitherIdIsLoggedOrTraced) {
    std::vector<std::string> trace;
    km::Trace::Enable([&](std::string_view line) { trace.emplace_back(line); });
    localsdk::LocalSdk::Install({});
    // The SDK is installed but has no Android id option, which gives an empty id and no error.
    EXPECT_EQ(GMS::AndroidId(), "");

    localsdk::Settings settings;
    std::string error;
    ASSERT_TRUE(localsdk::ApplyOption("androidId=a1b2c3d4e5f60789", settings, error)) << error;
    localsdk::LocalSdk::Install(settings);
    const std::string androidId = GMS::AndroidId();
    EXPECT_EQ(androidId, "a1b2c3d4e5f60789");
    const std::string uid = GMS::UID();
    // Both ids have been read by now, and the frames let later log and trace output arrive before
    // the scan.
    km::FrameLoop::Step(2);
    for (const auto& l : LogLines()) {
        EXPECT_EQ(l.text.find(uid), std::string::npos) << l.text;
        EXPECT_EQ(l.text.find(androidId), std::string::npos) << l.text;
    }
    for (const std::string& l : trace) {
        EXPECT_EQ(l.find(uid), std::string::npos) << l;
        EXPECT_EQ(l.find(androidId), std::string::npos) << l;
    }

    // Without an activity there is no setting to read.
    localsdk::LocalSdk::Uninstall();
    EXPECT_EQ(GMS::AndroidId(), "");
}

}  // namespace
