// The game-service client's requests against a recording loopback server: the event log and its
// resend queue, ad impressions, sign-up with its retry, the country lookup's three steps, the
// server time and the sign-up preparation.
#include <gtest/gtest.h>

#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/SettingsFile.h"
#include "engine/prefs/Preferences.h"
#include "frame/util/CorvaneUtils.h"
#include "localsdk/LocalSdk.h"
#include "services/ads/ContrastTest.h"
#include "services/net/GMS.h"
#include "src/services/net/NetFixture.h"

namespace {

using km::test::LoopbackServer;
using km::test::Reply;
using km::test::SeenRequest;

// Runs the game-service client against a loopback server and checks both sides: the requests the
// server recorded and what the client left in the preferences. A test sets the reply for a path,
// makes the call, steps frames until it is answered, and then reads the request targets and the
// stored keys. The recorded requests pile up for the whole test, so loops compare with a count
// taken beforehand. The resend queue, the ad lines, the sign-up result and the country live in
// preferences, which the tests write directly to set up a case.
km::Preferences& Prefs() {
    return km::Preferences::Instance();
}

// Replies by path; paths not listed answer 404.
class GMSRequestsTest : public nettest::NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        km::WebRequests::SetWaitForTransfers(true);  // each reply lands in the frame that polls it
        // The handler takes the same lock as Answer and Silence, so a test can change a reply
        // between requests while the server is running.
        server_ = std::make_unique<LoopbackServer>([this](const SeenRequest& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            auto it = replies_.find(r.path);
            return it == replies_.end() ? Reply{404, "none"} : Reply{200, it->second};
        });
        // The addresses are set before the client is fetched. A test that calls ResetAll has to
        // set them again, as the country test does.
        km::SettingsFile::Set("net.gmsHost", server_->Url());
        km::SettingsFile::Set("net.geo1", server_->Url("/geo1"));
        km::SettingsFile::Set("net.geo2", server_->Url("/geo2"));
        gms_ = GMS::instance();
        ASSERT_NE(gms_, nullptr);
    }
    void TearDown() override {
        // The handler uses mutex_ and replies_, which are declared after server_ and so would be
        // destroyed before it. Dropping the server here ends its use of them first.
        server_.reset();
        NetTest::TearDown();
    }
    // The reply has status 200 and stays in force until it is replaced or silenced.
    void Answer(const std::string& path, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_[path] = body;
    }
    // Without an entry the path answers 404, which is how the tests make a service fail.
    void Silence(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        replies_.erase(path);
    }
    // Matches on the path alone; the target of a returned request also holds the query.
    std::vector<SeenRequest> Seen(const std::string& path) const {
        std::vector<SeenRequest> out;
        for (const auto& r : server_->Seen())
            if (r.path == path) out.push_back(r);
        return out;
    }

    std::unique_ptr<LoopbackServer> server_;
    std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    // Not owned by the fixture. It has to be fetched again after ResetAll.
    GMS* gms_ = nullptr;
};

TEST_F(GMSRequestsTest, AnEventIsDeliveredOnlyByAnExactOK) {
    Prefs().SetInt(ContrastTest::CONTRAST_TEST_KEY(), 8);
    const std::string uid = GMS::UID();
    for (const char* reply : {"OK", "ok"}) {
        SCOPED_TRACE(reply);
        Prefs().DeleteKey(GMS::kResendKey);
        Answer("/gms2", reply);
        std::vector<bool> delivered;
        gms_->LogEvent(1, "a b&c", [&](bool d) { delivered.push_back(d); });
        ASSERT_TRUE(RunUntilAnswered());
        ASSERT_EQ(delivered.size(), 1u);
        const bool ok = std::string(reply) == "OK";
        EXPECT_EQ(delivered[0], ok);
        const std::string queued(Prefs().GetString(GMS::kResendKey));
        if (ok) {
            EXPECT_EQ(queued, "");
        } else {
            // A refused event is queued as time, code and data joined by "&", after a line break
            // even when the queue was empty. The data is stored raw, while the request carries it
            // escaped as a%20b%26c.
            EXPECT_EQ(queued, "\n" + std::to_string(corvane::Utils::timestamp()) + "&1&a b&c");
        }
    }
    const auto seen = Seen("/gms2");
    ASSERT_EQ(seen.size(), 2u);
    // The user id appears twice because no advertising id is stored, and ADID() then gives the
    // user id. The 8 in "ab" is the contrast group set at the top.
    const std::string want = "/gms2?id=" + uid + "&ad=" + uid +
                             "&pf=" + std::to_string(static_cast<int>(km::Application::Platform())) +
                             "&ab=8&gv=" + km::Application::Version() +
                             "&ec=1&ed=a%20b%26c&ts=" + std::to_string(corvane::Utils::timestamp()) + "&gm=1";
    EXPECT_EQ(seen[0].target, want);
}

TEST_F(GMSRequestsTest, TheResendQueueKeepsOrderAndRebuildsItsLines) {
    GMSEvent a, b;
    a.addtime = 100;
    a.evt_code = 2;
    a.evt_data = "A";
    b.addtime = 200;
    b.evt_code = 3;
    b.evt_data = "B";
    GMS::PushResendEvt(a);
    GMS::PushResendEvt(b);
    GMSEvent got;
    ASSERT_TRUE(GMS::TryPopResendEvt(got));
    EXPECT_EQ(got.evt_data, "A");
    EXPECT_EQ(got.addtime, 100);
    // Neither pushed event had a user id; it is filled in when the line is turned back into an
    // event.
    EXPECT_EQ(got.uid, GMS::UID());
    ASSERT_TRUE(GMS::TryPopResendEvt(got));
    EXPECT_EQ(got.evt_data, "B");
    EXPECT_EQ(got.evt_code, 3);
    EXPECT_EQ(Prefs().GetString(GMS::kResendKey), "");
    EXPECT_FALSE(GMS::TryPopResendEvt(got));
    Prefs().SetString(GMS::kResendKey, "  \n \t");
    EXPECT_FALSE(GMS::TryPopResendEvt(got)) << "a blank queue reads as empty";

    // A queued event whose data has "&" is sent again whole; a failed resend goes to the end.
    Answer("/gms2", "no");
    // The empty first line is passed over. Only the first two "&" separate fields, so
    // 1700000000&1&x&y is read as time 1700000000, code 1 and data "x&y". One call sends one
    // event; after the reply "no" its line goes behind 5&2&next.
    Prefs().SetString(GMS::kResendKey, "\n1700000000&1&x&y\n5&2&next");
    gms_->ResendEvent();
    ASSERT_TRUE(RunUntilAnswered());
    const auto seen = Seen("/gms2");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].target.find("&ec=1&ed=x%26y&ts=1700000000&"), std::string::npos) << seen[0].target;
    EXPECT_EQ(Prefs().GetString(GMS::kResendKey), "5&2&next\n1700000000&1&x&y");

    // Lines that do not rebuild are dropped with one log line; nothing is sent for them.
    for (const char* broken : {"no-ampersand", "12&x&data", "&1&d", "1&&d", "99999999999&1&d"}) {
        // In turn: no separators, a code that is not a number, an empty time, an empty code, and a
        // time too large for 32 bits.
        SCOPED_TRACE(broken);
        ClearLog();
        Prefs().SetString(GMS::kResendKey, broken);
        gms_->ResendEvent();
        ASSERT_TRUE(RunUntilAnswered());
        EXPECT_EQ(Prefs().GetString(GMS::kResendKey), "");
        EXPECT_EQ(CountLog("was dropped", km::LogLevel::Warning), 1);
    }
    // The one request is the earlier resend of "x&y"; the five broken lines added none.
    EXPECT_EQ(Seen("/gms2").size(), 1u);
}

TEST_F(GMSRequestsTest, AnImpressionLineIsRemovedByOKInAnyCase) {
    struct Case {
        const char* reply;
        bool removed;
    };
    // The reply is trimmed and its case ignored, so " ok\n" counts here, while the event log takes
    // "ok" for a failure.
    for (const Case& c : std::vector<Case>{{"OK", true}, {" ok\n", true}, {"no", false}}) {
        SCOPED_TRACE(c.reply);
        Answer("/kqadimp", c.reply);
        // The first line is sent unchanged as the query. On "no" it moves behind unit=3, so one
        // refused line does not hold up the rest.
        Prefs().SetString(GMS::kAdImpsKey, "unit=1&n=2\nunit=3");
        gms_->ReportAdImp();
        ASSERT_TRUE(RunUntilAnswered());
        EXPECT_EQ(server_->Seen().back().target, "/kqadimp?unit=1&n=2");
        EXPECT_EQ(Prefs().GetString(GMS::kAdImpsKey), c.removed ? "unit=3" : "unit=3\nunit=1&n=2");
    }
    Prefs().SetString(GMS::kAdImpsKey, " \n");
    const size_t before = server_->Seen().size();
    gms_->ReportAdImp();
    km::FrameLoop::Step(1);
    EXPECT_EQ(server_->Seen().size(), before) << "an empty queue sends nothing";
}

TEST_F(GMSRequestsTest, SignUpStoresItsAnswerAndARefusedOneIsSentAgainFiveSecondsLater) {
    struct Case {
        const char* reply;
        int success;
        const char* attribution;
    };
    // The part before "|" decides success in any case, and the part after it is the attribution.
    // Without a "|" the attribution is stored as UNKNOW. A refused sign-up stores its attribution
    // too, here "x".
    for (const Case& c : std::vector<Case>{{"ok|attr", 1, "attr"}, {"OK", 1, "UNKNOW"}, {"FAIL|x", 0, "x"}}) {
        SCOPED_TRACE(c.reply);
        const size_t before = Seen("/signup.php").size();
        Answer("/signup.php", c.reply);
        gms_->Signup("ad 1", "0123abcd");
        ASSERT_TRUE(RunUntilAnswered());
        EXPECT_EQ(Prefs().GetInt(GMS::kSignupKey, -1), c.success);
        EXPECT_EQ(Prefs().GetString(GMS::kAttributionKey), c.attribution);
        ASSERT_EQ(Seen("/signup.php").size(), before + 1);
        EXPECT_EQ(Seen("/signup.php").back().target,
                  "/signup.php?adid=ad%201&andmd5=0123abcd&taid=1&gameid=1");
        // At 60 frames a second, 295 frames stay just under the five seconds and the 10 that
        // follow pass them (305 / 60 = 5.08 s). The reply is changed in between, so the second
        // attempt is accepted.
        km::FrameLoop::Step(295);  // 4.9 s
        EXPECT_EQ(Seen("/signup.php").size(), before + 1);
        Answer("/signup.php", "OK|later");
        km::FrameLoop::Step(10);
        EXPECT_EQ(Seen("/signup.php").size(), before + (c.success ? 1 : 2));
        ASSERT_TRUE(RunUntilAnswered());
        km::FrameLoop::Step(600);
        EXPECT_EQ(Seen("/signup.php").size(), before + (c.success ? 1 : 2)) << "accepted: no more";
    }
    // Only the refused last case was sent again and so received "later"; the accepted ones kept
    // their first answer.
    EXPECT_EQ(Prefs().GetString(GMS::kAttributionKey), "later");
}

TEST_F(GMSRequestsTest, TheCountryFallsThroughTheThreeServicesOncePerRun) {
    struct Case {
        const char* geo1;  // null: the service fails
        const char* geo2;
        const char* own;
        const char* stored;  // the stored country afterwards ("kept": the one stored before)
        int requests;
    };
    // Each row goes one step further down: the first service answers; it reports a failure and the
    // second answers; text that is not JSON and an empty country lead on to the own service, whose
    // body is the plain code. If all three fail, the stored country stays.
    const std::vector<Case> cases = {
        {R"({"status":"success","country":"Norway"})", nullptr, nullptr, "Norway", 1},
        {R"({"status":"fail","country":"X"})", R"({"country":"Chile"})", nullptr, "Chile", 2},
        {"not json", R"({"country":""})", "FR", "FR", 3},
        {nullptr, nullptr, "DE", "DE", 3},
        {nullptr, nullptr, nullptr, "kept", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A found country ends the asking for the run, so each row needs a new client state. The
        // server itself stays up, which is why the requests are counted from "before".
        ResetAll();
        km::Paths::SetPersistent(TempDir());
        km::WebRequests::SetWaitForTransfers(true);
        km::SettingsFile::Set("net.gmsHost", server_->Url());
        km::SettingsFile::Set("net.geo1", server_->Url("/geo1"));
        km::SettingsFile::Set("net.geo2", server_->Url("/geo2"));
        gms_ = GMS::instance();
        Prefs().SetString(GMS::kGeoKey, "kept");
        const auto set = [this](const char* path, const char* body) {
            body ? Answer(path, body) : Silence(path);
        };
        set("/geo1", c.geo1);
        set("/geo2", c.geo2);
        set("/geo.php", c.own);
        const size_t before = server_->Seen().size();
        gms_->RequestGeo();
        ASSERT_TRUE(RunUntilAnswered());
        EXPECT_EQ(Prefs().GetString(GMS::kGeoKey), c.stored);
        EXPECT_EQ(server_->Seen().size() - before, static_cast<size_t>(c.requests));
        const bool found = std::string(c.stored) != "kept";
        EXPECT_EQ(gms_->GeoUpdated(), found);
        gms_->RequestGeo();
        ASSERT_TRUE(RunUntilAnswered());
        // A second call after a success adds nothing, while after a total failure it asks all
        // three again: 3 * 2 = 6 requests.
        EXPECT_EQ(server_->Seen().size() - before, static_cast<size_t>(c.requests * (found ? 1 : 2)))
            << "after a success nothing more is asked";
    }
    // The replies (the player's place) are logged at debug level only.
    for (const auto& l : LogLines()) {
        if (l.text.find("Geo1 OK") != std::string::npos || l.text.find("Geo2 OK") != std::string::npos) {
            EXPECT_EQ(l.level, km::LogLevel::Debug) << l.text;
        }
    }
}

TEST_F(GMSRequestsTest, TheServerTimeMovesTheClockOnlyFromAReply) {
    const int32_t now = corvane::Utils::timestamp();
    Answer("/dt", "2001-02-03T04:05:06Z");
    // Takes the reply away again, so the first request gets a 404 and the clock must keep its
    // offset of 0.
    Silence("/dt");
    gms_->RequestDatetime();
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(corvane::Utils::ServerOffsetSeconds(), 0.0) << "a failed request hands nothing over";
    EXPECT_EQ(CountLog("Cant parse"), 0);

    // An hour ahead is far beyond the tolerance of 2 seconds below, so the check can pass only if
    // the reply was applied.
    const int32_t later = now + 3600;
    std::time_t t = later;
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", std::gmtime(&t));
    Answer("/dt", text);
    gms_->RequestDatetime();
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_NEAR(corvane::Utils::timestamp(), later, 2);
}

TEST_F(GMSRequestsTest, TheSignUpIsPreparedFromTheSecondStartOnWithoutBeingSent) {
    localsdk::Settings settings;
    std::string error;
    ASSERT_TRUE(localsdk::ApplyOption("androidId=a1b2c3d4e5f60789", settings, error)) << error;
    localsdk::LocalSdk::Install(settings);
    km::FrameLoop::Step(1);  // the first start
    EXPECT_EQ(gms_->PreparedAndroidIdMd5(), "");

    struct Case {
        bool signedUp;
        bool adid;
        bool prepared;
    };
    for (const Case& c :
         std::vector<Case>{{false, false, true}, {true, false, false}, {false, true, false}}) {
        ResetAll();
        km::Paths::SetPersistent(TempDir());
        localsdk::LocalSdk::Install(settings);
        // The client adds one to the stored count when it starts, so this 1 becomes 2 in the step
        // below: the second start.
        Prefs().SetInt(GMS::kStartupCountKey, 1);
        if (c.signedUp) GMS::SignupSuccess(true);
        if (c.adid) Prefs().SetString(GMS::kAdidKey, "ad");
        // Fetched after the reset, since the pointer from SetUp belongs to the state before it.
        GMS* gms = GMS::instance();
        km::FrameLoop::Step(1);
        EXPECT_EQ(gms->PreparedAndroidIdMd5(), c.prepared ? corvane::Utils::Md5("a1b2c3d4e5f60789") : "");
    }
    EXPECT_TRUE(server_->Seen().empty());
    localsdk::LocalSdk::Uninstall();
}

}  // namespace
