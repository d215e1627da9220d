#pragma once
// GMS: the client of the game's own service. A component kept across scene loads, created by its
// first access (GMS::instance(); the start-up component's Init is that access). What is live in
// this game: Init, the count of app starts (one more each time the component starts) and the
// properties below. The service's requests (sign-up, event log and resend, ad impressions,
// country and server time) are not built: nothing here talks to the network.
//
// Every property reads the preference store each time:
//   UID              "GMS_UID_NEW2"; when empty, a new object id (24 lower-case hex digits) is
//                    stored first and the stored text returned
//   ADID             "GMS_ADID", or UID while that key is absent
//   ABTestId         the integer under ContrastTest::CONTRAST_TEST_KEY(), -1 when absent
//   Geo              "GMS_GEO", defaulting to "CN" when the device language is Chinese
//                    (simplified) and "??" otherwise; setting it writes "GMS_GEO"
//   IsChinese        always false
//   AppStartupCount  "APP_STARTUP_COUNT", 0 when absent (not the ad timing's "AppStartupCount")
//   SignupSuccess    "SIGNUP_SUCCESS" above 0; setting it writes 1 or 0
//   AndroidId        the device's secure setting "android_id", read through the content resolver
//                    of the current activity over the platform bridge; "" when there is none
// The user id and the Android id are never written to the log or the trace. Main thread only.

#include <string>

#include "frame/core/CorvaneSingleton.h"

class GMS : public corvane::PersistentSingleton<GMS> {
public:
    static constexpr const char* kStartupCountKey = "APP_STARTUP_COUNT";
    static constexpr const char* kSignupKey = "SIGNUP_SUCCESS";
    static constexpr const char* kUidKey = "GMS_UID_NEW2";
    static constexpr const char* kAdidKey = "GMS_ADID";
    static constexpr const char* kGeoKey = "GMS_GEO";

    void Init() { hasInit_ = true; }
    bool IsInitialized() const { return hasInit_; }

    static std::string UID();
    static std::string ADID();
    static int ABTestId();
    static std::string Geo();
    static void Geo(const std::string& country);
    static bool IsChinese() { return false; }
    static int AppStartupCount();
    static bool SignupSuccess();
    static void SignupSuccess(bool success);
    static std::string AndroidId();

    // The platform's network reachability changed (its codes); nothing reacts to it.
    void OnNetworkStateChanged(int /*prev*/, int /*curr*/) {}

    // Counts this app start.
    void Start() override;

private:
    bool hasInit_ = false;
};
