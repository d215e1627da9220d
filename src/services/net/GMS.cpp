/*
 * Sends the service's GET requests and keeps what must outlast a run in the preference store.
 * Replies arrive in callbacks: those that need the component hold a km::Handle and check it, the
 * others work through static methods on the store alone. The country lookup moves from RequestGeo
 * through GeoStep3 to GeoStep4, and whichever step succeeds ends in FinishGeo. An event goes from
 * LogEvent to the server or, when refused, through PushResendEvt into a text queue that
 * ResendEvent later drains one line at a time.
 */
#include "services/net/GMS.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "engine/core/Log.h"
#include "engine/jbridge/JClasses.h"
#include "engine/jbridge/JObject.h"
#include "engine/json/JsonText.h"
#include "engine/net/UrlEncode.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/SettingsFile.h"
#include "engine/prefs/Preferences.h"
#include "frame/async/CorvaneGame.h"
#include "frame/util/CorvaneUtils.h"
#include "services/ads/ContrastTest.h"
#include "services/bridge/Invoker.h"
#include "services/net/HttpClient.h"

namespace {

km::Preferences& Prefs() {
    return km::Preferences::Instance();
}

// The result is a view into t, so the text behind t must outlive it. Text of white space alone
// gives an empty view.
std::string_view Trim(std::string_view t) {
    constexpr std::string_view kSpace = " \t\n\r\f\v";
    const size_t b = t.find_first_not_of(kSpace);
    if (b == std::string_view::npos) return {};
    return t.substr(b, t.find_last_not_of(kSpace) - b + 1);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes, hence the cast.
        const auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

// Takes the first line of a line queue (trimmed first) and stores the rest back.
bool PopLine(const char* key, std::string& line) {
    // Copied into a string so the text does not depend on the store, which is rewritten below.
    const std::string text(Trim(Prefs().GetString(key)));
    if (text.empty()) return false;
    const size_t lf = text.find('\n');
    line = text.substr(0, lf);
    // With "\nA\nB" stored, trimming gives "A\nB", the line is "A" and "B" is stored. With a
    // single line lf is npos: substr took the whole text and the queue becomes empty.
    Prefs().SetString(key, lf == std::string::npos ? std::string() : text.substr(lf + 1));
    return true;
}

// The line feed goes in front even when the queue is empty, so a first push stores "\nA";
// PopLine's trim removes it.
void PushLine(const char* key, std::string_view line) {
    Prefs().SetString(key, Prefs().GetString(key) + "\n" + std::string(line));
}

// The whole text must be one number that fits: "12" and "-3" read, while "12x", "+5", " 7" and an
// out-of-range value fail.
bool ReadInt(std::string_view t, int32_t& out) {
    if (t.empty()) return false;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && end == t.data() + t.size();
}

// Lets the record's own Fields list drive the reading: each field name is looked up in the
// document and the text copied over. The parse error stays in the local string and is dropped,
// which keeps the reply out of the log.
template <class G>
G ReadGeo(std::string_view text) {
    G geo;
    std::string why;
    std::optional<km::json::Json> doc = km::json::ParseText<km::json::Json>(text, why);
    if (!doc || !doc->is_object()) return geo;
    struct Quiet {
        const km::json::Json* in;
        void operator()(const char* key, std::string& value) {
            auto it = in->find(key);
            // A missing key or a value of another type leaves the field empty, and the callers
            // take an empty status or country as failure.
            if (it != in->end() && it->is_string()) value = it->template get<std::string>();
        }
    } reader{&*doc};
    geo.Fields(reader);
    return geo;
}

// The enum's number is sent to the server as "pf", so renumbering the enum would change what is
// reported.
int PlatformCode() {
    return static_cast<int>(km::Application::Platform());
}

}  // namespace

PrimaryGeo ReadPrimaryGeo(std::string_view text) {
    return ReadGeo<PrimaryGeo>(text);
}

SecondaryGeo ReadSecondaryGeo(std::string_view text) {
    return ReadGeo<SecondaryGeo>(text);
}

void GMS::Start() {
    // Counted before the test below, so the first start already reads as 1 and the test first
    // passes on the second.
    Prefs().SetInt(kStartupCountKey, AppStartupCount() + 1);
    // The sign-up is prepared but not sent: when and with which advertising id is not settled.
    if (!SignupSuccess() && AppStartupCount() >= 2 && !Prefs().HasKey(kAdidKey))
        androidIdMd5_ = corvane::Utils::Md5(AndroidId());
}

std::string GMS::Host() {
    return km::SettingsFile::Get("net.gmsHost");
}

std::string GMS::Geo1Url() {
    return km::SettingsFile::Get("net.geo1");
}

std::string GMS::Geo2Url() {
    return km::SettingsFile::Get("net.geo2");
}

void GMS::RequestGeo() {
    if (geoUpdated_) return;
    // The reply may come after the component is gone, so the callback keeps a handle and tests it
    // instead of capturing this.
    const km::Handle<GMS> self = GetHandleAs<GMS>();
    corvane::HttpClient::Get(Geo1Url(), nullptr, [self](const std::string& text, bool ok) {
        GMS* gms = self.Get();
        if (!gms) return;
        if (ok) {
            km::Log::Debug("Geo1 OK: " + text);
            PrimaryGeo geo = ReadPrimaryGeo(text);
            if (geo.status == "success") {
                gms->FinishGeo(geo.country);
                return;
            }
        }
        // Reached by a failed request and by a reply without status "success", unreadable JSON
        // included, since that leaves the status empty.
        gms->GeoStep3();
    });
}

void GMS::GeoStep3() {
    const km::Handle<GMS> self = GetHandleAs<GMS>();
    corvane::HttpClient::Get(Geo2Url(), nullptr, [self](const std::string& text, bool ok) {
        GMS* gms = self.Get();
        if (!gms) return;
        if (ok) {
            km::Log::Debug("Geo2 OK: " + text);
            SecondaryGeo geo = ReadSecondaryGeo(text);
            if (!geo.country.empty()) {
                gms->FinishGeo(geo.country);
                return;
            }
        }
        gms->GeoStep4();
    });
}

void GMS::GeoStep4() {
    const km::Handle<GMS> self = GetHandleAs<GMS>();
    // This reply is plain text: the whole body is taken as the country, with no JSON to read.
    corvane::HttpClient::Get(Host() + "/geo.php", nullptr, [self](const std::string& text, bool ok) {
        GMS* gms = self.Get();
        // A failed last step keeps the stored country (its text is an error, not a country).
        if (gms && ok) gms->FinishGeo(text);
    });
}

// The common end of the three steps. geoUpdated_ is set here alone, so after a lookup that failed
// throughout RequestGeo can be called again.
void GMS::FinishGeo(const std::string& country) {
    km::Log::Info("Geo OK: " + country);
    Geo(country);
    geoUpdated_ = true;
}

void GMS::RequestDatetime() {
    corvane::HttpClient::Get(Host() + "/dt", nullptr, [](const std::string& text, bool ok) {
        if (ok) corvane::Utils::SyncTime(text);
    });
}

void GMS::Signup(const std::string& adid, const std::string& androidIdMd5) {
    const std::string url = Host() + "/signup.php?adid=" + km::PercentEncode(adid) +
                            "&andmd5=" + km::PercentEncode(androidIdMd5) +
                            "&taid=1&gameid=" + std::to_string(GAME_ID);
    const km::Handle<GMS> self = GetHandleAs<GMS>();
    // Both ids are captured by value because a retry needs them after this call has returned. The
    // request's own success flag is ignored: the text decides.
    corvane::HttpClient::Get(url, nullptr, [self, adid, androidIdMd5](const std::string& text, bool) {
        const std::string_view reply = Trim(text);
        const size_t bar = reply.find('|');
        // "ok|abc" is accepted with attribution "abc". Without a bar, substr(0, npos) compares the
        // whole reply, so "OK" is accepted with attribution "UNKNOW".
        const bool success = EqualsIgnoreCase(reply.substr(0, bar), "OK");
        // The outcome is stored before the handle is tested, so it is kept even when the component
        // is gone. A refusal also overwrites the stored attribution.
        SignupSuccess(success);
        Prefs().SetString(kAttributionKey, bar == std::string_view::npos ? "UNKNOW" : reply.substr(bar + 1));
        if (success) return;
        GMS* gms = self.Get();
        if (!gms) return;
        corvane::Game::DelayedCall(
            [self, adid, androidIdMd5] {
                // The component can go away during the wait, so the handle is tested a second
                // time.
                if (GMS* g = self.Get()) g->Signup(adid, androidIdMd5);
            },
            kSignupRetrySeconds, gms);
    });
}

void GMS::LogEvent(int evtCode, const std::string& evtData, Respond respond) {
    LogEvent(corvane::Utils::timestamp(), evtCode, evtData, std::move(respond));
}

void GMS::LogEvent(int32_t timestamp, int evtCode, const std::string& evtData, Respond respond) {
    GMSEvent evt;
    evt.uid = UID();
    evt.ad_id = ADID();
    evt.pf = PlatformCode();
    evt.abtest_id = ABTestId();
    evt.game_ver = km::Application::Version();
    evt.evt_code = evtCode;
    evt.evt_data = evtData;
    evt.addtime = timestamp;
    evt.gms_ver = GMS_VER;
    LogEvent(evt, std::move(respond));
}

// Text values are encoded so that a "&" inside one cannot start a new parameter: data "a&b" is
// sent as "a%26b". The numbers need no encoding.
std::string GMS::EventQuery(const GMSEvent& evt) {
    const auto enc = [](std::string_view v) { return km::PercentEncode(v); };
    return "?id=" + enc(evt.uid) + "&ad=" + enc(evt.ad_id) + "&pf=" + std::to_string(evt.pf) +
           "&ab=" + std::to_string(evt.abtest_id) + "&gv=" + enc(evt.game_ver) +
           "&ec=" + std::to_string(evt.evt_code) + "&ed=" + enc(evt.evt_data) +
           "&ts=" + std::to_string(evt.addtime) + "&gm=" + std::to_string(evt.gms_ver);
}

void GMS::LogEvent(const GMSEvent& evt, Respond respond) {
    corvane::HttpClient::Get(Host() + "/gms2" + EventQuery(evt), nullptr,
                             [evt, respond = std::move(respond)](const std::string& text, bool) {
                                 const bool delivered = text == "OK";
                                 if (!delivered) PushResendEvt(evt);
                                 if (respond) respond(delivered);
                             });
}

// Time, code and data are stored; the ids, platform and versions are left out because
// TryPopResendEvt fills them in again.
void GMS::PushResendEvt(const GMSEvent& evt) {
    PushLine(kResendKey,
             std::to_string(evt.addtime) + "&" + std::to_string(evt.evt_code) + "&" + evt.evt_data);
}

// For "100&2&x&y" the separators are at 3 and 5, giving time 100, code 2 and data "x&y". Data may
// be empty, as in "100&2&". On failure addtime may already have been written, so use the outputs
// after true alone.
bool GMS::ParseResendLine(std::string_view line, int32_t& addtime, int32_t& evtCode, std::string& evtData) {
    const size_t a = line.find('&');
    if (a == std::string_view::npos) return false;
    const size_t b = line.find('&', a + 1);
    if (b == std::string_view::npos) return false;
    if (!ReadInt(line.substr(0, a), addtime) || !ReadInt(line.substr(a + 1, b - a - 1), evtCode))
        return false;
    evtData = std::string(line.substr(b + 1));
    return true;
}

bool GMS::TryPopResendEvt(GMSEvent& evt) {
    std::string line;
    if (!PopLine(kResendKey, line)) return false;
    if (!ParseResendLine(line, evt.addtime, evt.evt_code, evt.evt_data)) {
        km::Log::Warning("GMS: a queued event that does not read was dropped");
        return false;
    }
    // These are the values of now, not of when the event happened: one queued before an update is
    // resent with the new game version but its old time.
    evt.uid = UID();
    evt.ad_id = ADID();
    evt.pf = PlatformCode();
    evt.abtest_id = ABTestId();
    evt.game_ver = km::Application::Version();
    evt.gms_ver = GMS_VER;
    return true;
}

void GMS::ResendEvent() {
    GMSEvent evt;
    // The empty callback ignores the result, because LogEvent puts a refused event back by itself.
    if (TryPopResendEvt(evt)) LogEvent(evt, [](bool) {});
}

void GMS::ReportAdImp() {
    std::string line;
    if (!PopLine(kAdImpsKey, line)) return;
    // The line is already off the queue, so the callback carries a copy to put back.
    corvane::HttpClient::Get(Host() + "/kqadimp?" + line, nullptr, [line](const std::string& text, bool) {
        if (!EqualsIgnoreCase(Trim(text), "OK")) PushLine(kAdImpsKey, line);
    });
}

std::string GMS::UID() {
    if (Prefs().GetString(kUidKey).empty()) Prefs().SetString(kUidKey, corvane::Utils::NewObjectId());
    return Prefs().GetString(kUidKey);
}

std::string GMS::ADID() {
    // The key's presence decides, not its text: a stored empty id is returned as it is.
    if (Prefs().HasKey(kAdidKey)) return Prefs().GetString(kAdidKey);
    return UID();
}

int GMS::ABTestId() {
    return Prefs().GetInt(ContrastTest::CONTRAST_TEST_KEY(), -1);
}

std::string GMS::Geo() {
    const bool chinese = km::Device::Language() == km::SystemLanguage::ChineseSimplified;
    // The language chooses the default alone; a stored country wins over it.
    return Prefs().GetString(kGeoKey, chinese ? "CN" : "??");
}

void GMS::Geo(const std::string& country) {
    Prefs().SetString(kGeoKey, country);
}

int GMS::AppStartupCount() {
    return Prefs().GetInt(kStartupCountKey, 0);
}

bool GMS::SignupSuccess() {
    return Prefs().GetInt(kSignupKey, 0) > 0;
}

void GMS::SignupSuccess(bool success) {
    Prefs().SetInt(kSignupKey, success ? 1 : 0);
}

std::string GMS::AndroidId() {
    km::jni::Ref activity = Invoker::getMainActivity();
    if (!activity) return {};
    // The arguments follow the Java method's order, resolver then setting name. The "$" in the
    // class name below marks Secure as nested in Settings.
    const km::jni::Value args[] = {km::jni::AsObject(activity->Call("getContentResolver")),
                                   std::string("android_id")};
    return km::jni::AsText(
        km::jni::Classes::CallStatic("android.provider.Settings$Secure", "getString", args));
}
