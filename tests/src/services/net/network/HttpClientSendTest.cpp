// The framework's blocking client against a recording loopback server, called from worker
// threads as it must be.
#include "services/net/network/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/json/JsonRecord.h"
#include "engine/platform/SettingsFile.h"
#include "services/net/network/HttpRequest.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace {

using km::test::LoopbackServer;
using km::test::Reply;
using km::test::SeenRequest;
using Qel::Network::HttpClient;
using Qel::Network::HttpRequest;
using Qel::Network::HttpRequestNo;
using Clock = std::chrono::steady_clock;

// Drives the blocking client through its three doRequest forms and checks what a loopback server
// received, what came back and how many attempts were made. Calls run on worker threads, because
// the client refuses the main one. A reply is an optional text, with nothing standing for a
// failure. Trace lines are gathered under a lock and counted to tell attempts apart from calls,
// even when no server was reached. Most tests set the addresses, agent and check key through
// Configure first.
struct TextParam : Qel::Network::BaseRequestParam {
    std::string text;
    template <class V>
    void Fields(V& v) {
        v("text", text);
    }
    // Fields is not const because the same visitor can also write to the members, so the cast is
    // needed to pass this object to Write.
    std::string generatePara() const override { return km::json::Write(const_cast<TextParam&>(*this)); }
};

class HttpClientSendTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The callback can run on a worker while the test reads the list, so both sides take
        // traceMutex_.
        km::Trace::Enable([this](std::string_view line) {
            std::lock_guard lock(traceMutex_);
            trace_.emplace_back(line);
        });
    }
    // Runs the call on a thread of its own and waits for it.
    static std::optional<std::string> OnWorker(const std::function<std::optional<std::string>()>& call) {
        std::optional<std::string> reply;
        // Joining before the return is what makes the capture by reference valid: reply is
        // complete and no thread still refers to it.
        std::thread([&] { reply = call(); }).join();
        return reply;
    }
    // Counts one line for each attempt to post. The list is not emptied within a test, so later
    // counts include the earlier calls.
    int NetLines() {
        std::lock_guard lock(traceMutex_);
        int n = 0;
        for (const std::string& l : trace_)
            if (l.find(" net POST ") != std::string::npos) ++n;
        return n;
    }
    static void Configure(const LoopbackServer& server) {
        km::SettingsFile::Set("net.userCenter", server.Url("/uc"));
        km::SettingsFile::Set("net.userAgent", "Kestrel-Agent/2.1");
        km::SettingsFile::Set("net.crcKey", "secret-key-1");
    }

    std::mutex traceMutex_;
    std::vector<std::string> trace_;
};

TEST_F(HttpClientSendTest, ShortParametersGoIntoTheAddressLongOnesIntoAFormBody) {
    LoopbackServer server;
    Configure(server);
    HttpClient& client = HttpClient::getInstance();
    // The two lengths sit on either side of the limit: 1024 characters still travel in the
    // address, 1025 move to the body.
    const std::string at1024(1024, 'a'), at1025(1025, 'b');
    EXPECT_EQ(OnWorker([&] { return client.doRequest(at1024, server.Url("/p")); }), "OK");
    EXPECT_EQ(OnWorker([&] { return client.doRequest(at1025, server.Url("/p")); }), "OK");
    EXPECT_EQ(OnWorker([&] { return client.doRequest("k=v", server.Url("/p?x=1")); }), "OK");

    // The request's own address is empty, so it goes to the net.userCenter address instead.
    HttpRequest req(HttpRequestNo::Common_Http_Request, 7, "pid", "");
    auto param = std::make_shared<TextParam>();
    // With 1100 letters the query is well over 1024 characters and must travel as a body. The
    // leading two-byte character shows that the data is encoded by character and not by byte.
    param->text = "\xC3\xA9" + std::string(1100, 'x');
    req.appendPara(param);
    EXPECT_EQ(OnWorker([&] { return client.doRequest(req, nullptr); }), "OK") << "to the user centre";

    const std::vector<SeenRequest> seen = server.Seen();
    ASSERT_EQ(seen.size(), 4u);
    for (const SeenRequest& r : seen) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.userAgent, "Kestrel-Agent/2.1");
    }
    EXPECT_EQ(seen[0].target, "/p?" + at1024);
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[1].target, "/p");
    EXPECT_EQ(seen[1].body, at1025);
    EXPECT_EQ(seen[1].contentType, "application/x-www-form-urlencoded");
    // The address already holds a query, so the parameters are joined with an ampersand and not a
    // second question mark.
    EXPECT_EQ(seen[2].target, "/p?x=1&k=v");
    EXPECT_EQ(seen[3].path, "/uc");
    // Building the text again gives the same result, since without a number store the number stays
    // at 1 and nothing else in it varies between calls.
    EXPECT_EQ(seen[3].body, req.toJson(nullptr));
    EXPECT_TRUE(seen[3].body.starts_with("act=1&no=1&v=7&crc="));
    EXPECT_NE(seen[3].body.find("&data=%5b%7b%22text%22%3a%22%u00e9xxx"), std::string::npos);
    // The key goes into the check value only and must not appear in the text that is sent.
    EXPECT_EQ(req.toJson(nullptr).find("secret-key-1"), std::string::npos);
}

TEST_F(HttpClientSendTest, RepliesAreReadAsUtf8WithoutALeadingByteOrderMark) {
    struct Case {
        std::string sent;
        std::string read;
    };
    // A leading byte order mark is removed. Three question marks, as many characters as the mark
    // has bytes, must survive, so the test is on the mark's value and not on its length.
    const std::vector<Case> cases = {
        {"\xEF\xBB\xBF{\"a\":1}", "{\"a\":1}"},
        {"???", "???"},
        {"???x", "???x"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"a\xFF", "a\xEF\xBF\xBD"},  // a malformed byte reads as U+FFFD
        {"", ""},
    };
    std::mutex m;
    std::string next;
    // The handler runs on the server's thread, so it reads the next reply under the same lock the
    // loop uses to set it.
    LoopbackServer server([&](const SeenRequest&) {
        std::lock_guard lock(m);
        return Reply{200, next};
    });
    Configure(server);
    for (const Case& c : cases) {
        {
            std::lock_guard lock(m);
            next = c.sent;
        }
        EXPECT_EQ(OnWorker([&] { return HttpClient::getInstance().doRequest("a=1", server.Url("/r")); }),
                  c.read)
            << c.sent;
    }
}

TEST_F(HttpClientSendTest, OnlyABrokenReplyIsTriedAgainOnceHalfASecondLater) {
    // Shared with the server's thread.
    struct Script {
        std::mutex m;
        std::vector<Clock::time_point> at;
        int breaks = 0;
        int status = 200;
        // Clears the recorded times along with the new settings, so each Seen count below belongs
        // to one call.
        void Start(int b, int s) {
            std::lock_guard lock(m);
            at.clear();
            breaks = b;
            status = s;
        }
        std::vector<Clock::time_point> Seen() {
            std::lock_guard lock(m);
            return at;
        }
    } script;
    LoopbackServer server([&script](const SeenRequest&) {
        std::lock_guard lock(script.m);
        // The time is noted before the reply is chosen, so broken attempts are counted as well.
        script.at.push_back(Clock::now());
        if (script.breaks > 0) {
            --script.breaks;
            // The last value makes the server break the reply off after its partial text.
            return Reply{200, "partial", true};
        }
        return Reply{script.status, "second"};
    });
    Configure(server);
    HttpClient& client = HttpClient::getInstance();

    script.Start(1, 200);
    EXPECT_EQ(OnWorker([&] { return client.doRequest("a=1", server.Url("/r")); }), "second");
    std::vector<Clock::time_point> at = script.Seen();
    ASSERT_EQ(at.size(), 2u);
    // The gap is measured where the requests arrive and has only a lower bound, so a slow machine
    // cannot fail the test.
    EXPECT_GE(at[1] - at[0], std::chrono::milliseconds(HttpClient::RETRY_DELAY_MS));
    EXPECT_EQ(NetLines(), 2);

    // Two breaks use up both attempts. The 2000 characters travel as a body, which shows that a
    // body already sent is sent again when its reply breaks.
    script.Start(2, 200);
    ClearLog();
    EXPECT_EQ(OnWorker([&] { return client.doRequest(std::string(2000, 'b'), server.Url("/r")); }),
              std::nullopt);
    EXPECT_EQ(script.Seen().size(), 2u) << "two breaks, no third attempt";
    EXPECT_EQ(CountLog("HttpClient.doRequest", km::LogLevel::Warning), 1);

    // No reply is broken off here, yet the status 500 counts as a failed reply, so two requests
    // arrive and the call still ends with nothing.
    script.Start(0, 500);
    EXPECT_EQ(OnWorker([&] { return client.doRequest("a=1", server.Url("/r")); }), std::nullopt);
    EXPECT_EQ(script.Seen().size(), 2u) << "an HTTP error status is a failed reply";
}

TEST_F(HttpClientSendTest, ABodyThatCannotBeSentIsNotTriedAgain) {
    std::string closed;
    {
        // The server lives only in this block, so afterwards its address has no listener and
        // connections to it are refused.
        LoopbackServer gone;
        closed = gone.Url("/r");
    }
    HttpClient& client = HttpClient::getInstance();
    EXPECT_EQ(OnWorker([&] { return client.doRequest(std::string(2000, 'b'), closed); }), std::nullopt);
    EXPECT_EQ(NetLines(), 1) << "the body was never written";
    EXPECT_EQ(OnWorker([&] { return client.doRequest("a=1", closed); }), std::nullopt);
    // The count runs on from the first call: one attempt there and two here make three. A short
    // parameter has no body to write, so the refusal shows up when the reply is read, and that is
    // retried.
    EXPECT_EQ(NetLines(), 3) << "without a body the refused connection is the reply's failure";
}

TEST_F(HttpClientSendTest, TwoThreadsAtOnceEachGetTheirOwnReply) {
    // The pause makes the two calls overlap. Short parameters end the address, so its last letter,
    // a or b, tells the callers apart, and a long reply of that one letter would show any mixing.
    LoopbackServer server([](const SeenRequest& r) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return Reply{200, std::string(20000, r.target.back())};
    });
    Configure(server);
    std::optional<std::string> a, b;
    std::thread ta([&] { a = HttpClient::getInstance().doRequest("k=a", server.Url("/r")); });
    std::thread tb([&] { b = HttpClient::getInstance().doRequest("k=b", server.Url("/r")); });
    ta.join();
    tb.join();
    EXPECT_EQ(a, std::string(20000, 'a'));
    EXPECT_EQ(b, std::string(20000, 'b'));
}

TEST_F(HttpClientSendTest, RefusedCallsMakeNoConnectionAndWriteOneLineEach) {
    LoopbackServer server;
    HttpClient& client = HttpClient::getInstance();
    HttpRequest req(HttpRequestNo::Common_Http_Request, 1, "pid", "");

    Configure(server);
    // These three calls run directly on the test's thread, one for each form of doRequest.
    // Everything they need is configured, so the thread is the sole reason for the refusal.
    EXPECT_EQ(client.doRequest(req, nullptr), std::nullopt) << "on the main thread";
    EXPECT_EQ(client.doRequest("a=1", server.Url("/r")), std::nullopt);
    EXPECT_EQ(client.doRequest(server.Url("/r"), 1, std::nullopt), std::nullopt);
    EXPECT_EQ(CountLog("refused on the main thread", km::LogLevel::Error), 3);

    km::SettingsFile::Set("net.crcKey", "");
    ClearLog();
    EXPECT_EQ(OnWorker([&] { return client.doRequest(req, nullptr); }), std::nullopt);
    EXPECT_EQ(CountLog("no check key", km::LogLevel::Error), 1);
    EXPECT_EQ(LogLines().size(), 1u);

    // The key is put back so that the address is now the one thing missing.
    km::SettingsFile::Set("net.crcKey", "k");
    km::SettingsFile::Set("net.userCenter", "");
    ClearLog();
    EXPECT_EQ(OnWorker([&] { return client.doRequest(req, nullptr); }), std::nullopt);
    EXPECT_EQ(CountLog("no server address", km::LogLevel::Error), 1);
    EXPECT_EQ(LogLines().size(), 1u);

    // The server was listening throughout, so an empty list shows that the calls were refused
    // before connecting.
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(NetLines(), 0);
}

TEST_F(HttpClientSendTest, TheBaseAddressFallsBackToTheUserCentre) {
    km::SettingsFile::Set("net.userCenter", "https://uc.example.test/api");
    EXPECT_EQ(HttpClient::BaseUrl(), "https://uc.example.test/api");
    EXPECT_TRUE(HttpClient::IsStillInUserCenterMode());
    HttpClient::BaseUrl("https://other.example.test/");
    EXPECT_FALSE(HttpClient::IsStillInUserCenterMode());
    // The base address is held by static methods and not by a client object, so it is turned back
    // before the test ends.
    HttpClient::RevertToUserCenter();
    EXPECT_TRUE(HttpClient::IsStillInUserCenterMode());
}

}  // namespace
