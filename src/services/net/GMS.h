#pragma once
// GMS: the client of the game's own service. A component kept across scene loads, created by its
// first access (GMS::instance(); the start-up component's Init is that access). What is live in
// this game: Init, the count of app starts (one more each time the component starts) and the
// properties below. The service's requests (sign-up, event log and resend, ad impressions,
// country and server time) are complete but nothing in the game's flow sends them.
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
// The user id and the Android id are never written to the log or the trace.
//
// Requests: GETs through corvane::HttpClient to the settings' hosts ("net.gmsHost", the two
// geolocation services "net.geo1" and "net.geo2"); an empty host fails at once through each
// request's failure path. Query values are percent-encoded.
//   RequestGeo       once per run until it succeeds (GeoUpdated): the first service (a PrimaryGeo
//                    whose status is "success"), else the second (a SecondaryGeo with a country),
//                    else the reply of "/geo.php"; the country found is stored as Geo. When the
//                    last step fails nothing is stored. The services' replies log at debug level.
//   RequestDatetime  "/dt"; a reply is handed to corvane::Utils::SyncTime, a failure is not.
//   LogEvent         "/gms2?id=&ad=&pf=&ab=&gv=&ec=&ed=&ts=&gm=": delivered when the reply is
//                    exactly "OK"; otherwise the event is pushed onto the resend queue first.
//                    Respond (optional) gets delivered.
//   ResendEvent      pops one event (TryPopResendEvt) and sends it again; a failure pushes it
//                    again, at the end of the queue.
//   ReportAdImp      pops one line of "ADUNIT_IMPS" and GETs "/kqadimp?" + line; unless the
//                    trimmed reply is "OK" in any case, the line goes back at the end.
//   Signup           "/signup.php?adid=&andmd5=&taid=1&gameid=1": a trimmed reply whose part
//                    before "|" is "OK" in any case is accepted; "ATTRIBUTION" is the part after
//                    the "|" or "UNKNOW"; a refused sign-up is sent again 5 s (game time) later,
//                    until one is accepted.
// Queues are preference texts of lines separated by line feeds, trimmed when read; a resend line
// is `addtime&evt_code&evt_data` (split at its first two "&", so the data keeps its own); a line
// that does not rebuild is dropped with one log line.
// When the component starts on the second start or later, not signed up and without a stored
// advertising id, the sign-up is prepared: the MD5 hex of AndroidId is kept (never sent).
// Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "frame/core/CorvaneSingleton.h"

// One event of the event log.
struct GMSEvent {
    std::string uid;
    std::string ad_id;
    int32_t pf = 0;
    int32_t abtest_id = -1;
    std::string game_ver;
    int32_t evt_code = 0;
    std::string evt_data;
    int32_t addtime = 0;
    int32_t gms_ver = 1;
};

// The first geolocation service's reply; success is status "success".
struct PrimaryGeo {
    std::string status, country, countryCode, region, regionName, city, timezone, isp;
    template <class V>
    void Fields(V& v) {
        v("status", status);
        v("country", country);
        v("countryCode", countryCode);
        v("region", region);
        v("regionName", regionName);
        v("city", city);
        v("timezone", timezone);
        v("isp", isp);
    }
};

// The second geolocation service's reply; success is a country.
struct SecondaryGeo {
    std::string ip, city, region, country, timezone;
    template <class V>
    void Fields(V& v) {
        v("ip", ip);
        v("city", city);
        v("region", region);
        v("country", country);
        v("timezone", timezone);
    }
};

// Reads a geolocation reply quietly (its fields name the player's place, so nothing is logged):
// text fields are taken when present and text; a reply that is not a JSON object reads as an
// empty record.
PrimaryGeo ReadPrimaryGeo(std::string_view text);
SecondaryGeo ReadSecondaryGeo(std::string_view text);

class GMS : public corvane::PersistentSingleton<GMS> {
public:
    static constexpr const char* kStartupCountKey = "APP_STARTUP_COUNT";
    static constexpr const char* kSignupKey = "SIGNUP_SUCCESS";
    static constexpr const char* kUidKey = "GMS_UID_NEW2";
    static constexpr const char* kAdidKey = "GMS_ADID";
    static constexpr const char* kGeoKey = "GMS_GEO";
    static constexpr const char* kAttributionKey = "ATTRIBUTION";
    static constexpr const char* kResendKey = "RESEND_EVTS_KEY";
    static constexpr const char* kAdImpsKey = "ADUNIT_IMPS";

    static constexpr int GAME_ID = 1;
    static constexpr int GMS_VER = 1;
    static constexpr int EVT_SIGNUP = 1;
    static constexpr int EVT_TICK = 2;
    static constexpr int EVT_FOCUS_GAIN = 3;
    static constexpr int EVT_FOCUS_LOSE = 4;
    // How long after a refused sign-up it is sent again (game time).
    static constexpr float kSignupRetrySeconds = 5.0f;

    using Respond = std::function<void(bool delivered)>;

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

    // The settings' hosts.
    static std::string Host();
    static std::string Geo1Url();
    static std::string Geo2Url();

    bool GeoUpdated() const { return geoUpdated_; }
    void RequestGeo();
    void RequestDatetime();
    void Signup(const std::string& adid, const std::string& androidIdMd5);
    void LogEvent(int evtCode, const std::string& evtData, Respond respond = {});
    void LogEvent(int32_t timestamp, int evtCode, const std::string& evtData, Respond respond = {});
    void LogEvent(const GMSEvent& evt, Respond respond = {});
    void ResendEvent();
    void ReportAdImp();

    // The resend queue: Push appends the event's line; TryPopResendEvt takes the first line and
    // rebuilds its event with the current ids (false when the queue is empty or the line was
    // dropped).
    static void PushResendEvt(const GMSEvent& evt);
    static bool TryPopResendEvt(GMSEvent& evt);
    // Splits a resend line; false when it does not rebuild.
    static bool ParseResendLine(std::string_view line, int32_t& addtime, int32_t& evtCode,
                                std::string& evtData);
    // The event's query ("?id=...&gm=1"), values percent-encoded.
    static std::string EventQuery(const GMSEvent& evt);

    // The sign-up's prepared andmd5 value (empty until prepared).
    const std::string& PreparedAndroidIdMd5() const { return androidIdMd5_; }

    // The platform's network reachability changed (its codes); nothing reacts to it.
    void OnNetworkStateChanged(int /*prev*/, int /*curr*/) {}

    // Counts this app start.
    void Start() override;

private:
    void FinishGeo(const std::string& country);
    void GeoStep3();
    void GeoStep4();

    bool hasInit_ = false;
    bool geoUpdated_ = false;
    std::string androidIdMd5_;
};
