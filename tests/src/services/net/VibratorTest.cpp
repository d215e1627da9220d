// The device vibrator through the bridge to the local SDK's recording "vibrator" service.
#include "services/net/VibratorManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "localsdk/LocalSdk.h"
#include "services/net/VibratorAndroid.h"
#include "services/net/VibratorDefault.h"
#include "src/frame/FrameFixture.h"

namespace {

using Vibrations = std::vector<int64_t>;

// Follows a vibration from the manager's shared object to the local SDK, which records each
// duration that reaches the device service. Each test installs the SDK with the service on or off
// before it asks for a vibrator, then reads the recorded list.
class VibratorTest : public frametest::FrameTest {
protected:
    void Install(bool withService) {
        localsdk::Settings s;
        std::string why;
        // A failed assertion leaves only this helper, so the calling test would still run on.
        ASSERT_TRUE(localsdk::ApplyOption(withService ? "vibrator=on" : "vibrator=off", s, why)) << why;
        localsdk::LocalSdk::Install(s);
    }
};

TEST_F(VibratorTest, TheOneAndroidVibratorReachesTheDeviceAsALong) {
    Install(true);
    IVibrator* v = VibratorManager::obtain();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(VibratorManager::obtain(), v);
    EXPECT_EQ(v, static_cast<IVibrator*>(VibratorAndroid::Instance_noneCreate()));
    EXPECT_EQ(dynamic_cast<VibratorDefault*>(v), nullptr);
    EXPECT_TRUE(VibratorAndroid::Instance()->isVibration);
    v->OnVibrate(250);
    // Five billion does not fit in 32 bits: cut down on its way it would arrive as 705,032,704, so
    // the recorded value proves a 64-bit path.
    v->OnVibrate(int64_t{5'000'000'000});
    EXPECT_EQ(localsdk::LocalSdk::Vibrations(), (Vibrations{250, 5'000'000'000}));
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);
}

TEST_F(VibratorTest, SwitchedOffNothingIsRecorded) {
    Install(true);
    // The flag sits on the same object that obtain returns, so clearing it here silences the call
    // below.
    VibratorAndroid::Instance()->isVibration = false;
    VibratorManager::obtain()->OnVibrate(250);
    EXPECT_TRUE(localsdk::LocalSdk::Vibrations().empty());
}

TEST_F(VibratorTest, WithoutTheServiceOrByDefaultNothingIsRecorded) {
    Install(false);
    VibratorManager::obtain()->OnVibrate(250);
    EXPECT_TRUE(localsdk::LocalSdk::Vibrations().empty());
    EXPECT_EQ(CountLog("", km::LogLevel::Warning), 0);

    // The manager hands out the Android vibrator, so the default one is built directly. Zero and
    // negative durations must be as silent as an ordinary one.
    VibratorDefault quiet;
    for (int64_t ms : {int64_t{0}, int64_t{250}, int64_t{-1}})
        quiet.OnVibrate(ms);
    EXPECT_TRUE(localsdk::LocalSdk::Vibrations().empty());
}

}  // namespace
