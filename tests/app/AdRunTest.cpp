// The ad facade in runs from an empty folder: the bridge provider enables each kind of ad once,
// a listed device asks for none, and each start is counted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunCommand.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using apptest::RunCommand;

class AdRunTest : public EngineTest {
protected:
    std::string Run(const std::string& persist, const std::string& sdk, int& code) {
        return RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                              " --seconds 3 --trace" + sdk,
                          code);
    }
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
        const std::string persist = (TempDir() / ("p" + std::to_string(run++))).string();
        std::filesystem::create_directories(persist);
        int code = -1;
        const std::string out = Run(persist, c.sdk, code);
        ASSERT_EQ(code, 0) << out;
        for (const char* call :
             {" sdk setBannerEnable", " sdk setInterstitialAdEnable", " sdk setRewardedAdEnable"})
            EXPECT_EQ(Count(out, call), c.enables) << call << "\n" << out;
        EXPECT_EQ(Count(out, " sdk showInterstitialAd"), 0) << "no level end yet";
        int toolCode = -1;
        const std::string prefs =
            RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool prefs " + persist, toolCode);
        EXPECT_NE(prefs.find("AppStartupCount int 1\n"), std::string::npos) << prefs;
        EXPECT_EQ(prefs.find("CURR_MAX_LEVEL"), std::string::npos) << prefs;
    }
}

}  // namespace
}  // namespace km::test
