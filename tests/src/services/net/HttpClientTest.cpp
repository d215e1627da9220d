// The JSON web client against loopback servers: what each call sends, what its callback gets,
// what is logged, the addresses that are never sent to and the certificate check.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebRequests.h"
#include "services/net/HttpClient.h"
#include "src/services/net/NetFixture.h"

namespace {

using corvane::HttpClient;
using km::test::LoopbackServer;
using km::test::Reply;

// Sends requests through the JSON web client to loopback servers and checks what arrived, what the
// callback received and what was logged. No callback runs inside the call itself: the tests start
// their requests, step frames until all are answered, and only then look at the results. Small
// structs stand for the data sent and for the collected answer. The last two tests cover addresses
// refused before any connection and the certificate check on https.
struct Item {
    int id = 0;
    std::string name;
    // One list of names and members for both directions: it writes an Item into a request and
    // fills one from a reply. The names are the JSON keys, in the order they are sent.
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
    }
};

struct TextAnswer {
    // Counts the calls, so that a missing answer and a double one both show.
    int calls = 0;
    std::string text;
    bool ok = false;
};

HttpClient::TextRespond Into(TextAnswer& a) {
    // The callback keeps a reference, so the TextAnswer has to live until the request is answered.
    return [&a](const std::string& text, bool ok) {
        ++a.calls;
        a.text = text;
        a.ok = ok;
    };
}

class HttpClientTest : public nettest::NetTest {};

TEST_F(HttpClientTest, TextRequestsSendWhatTheyShouldAndAnswerOnce) {
    LoopbackServer server([](const km::test::SeenRequest& r) {
        if (r.path == "/missing") return Reply{404, "not here"};
        return Reply{200, "reply to " + r.method};
    });
    // Switched on before the first request, since the test counts one trace line for each of the
    // three.
    CaptureTrace();

    TextAnswer get, missing, post;
    HttpClient::Get(server.Url("/a?k=v"), Item{1, "x"}, Into(get));
    HttpClient::Get(server.Url("/missing?secret=1"), nullptr, Into(missing));
    HttpClient::Post(server.Url("/form"), Item{2, "a b&c"}, Into(post));
    EXPECT_EQ(get.calls + missing.calls + post.calls, 0) << "never inside the call";
    ASSERT_TRUE(RunUntilAnswered());

    EXPECT_EQ(get.calls, 1);
    EXPECT_TRUE(get.ok);
    EXPECT_EQ(get.text, "reply to GET");
    EXPECT_EQ(missing.calls, 1);
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.text, "HTTP 404");
    // The address as it may be logged, without "?secret=1".
    const std::string where = "http://127.0.0.1:" + std::to_string(server.Port()) + "/missing";
    EXPECT_EQ(CountLog("HttpClient Error: HTTP 404 by " + where, km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("secret"), 0) << "the query is never logged";
    EXPECT_EQ(post.calls, 1);
    EXPECT_EQ(post.text, "reply to POST");

    // Picked out by path, so the test does not depend on the order in which the requests arrive.
    std::optional<km::test::SeenRequest> seenGet, seenPost;
    for (const auto& r : server.Seen()) {
        if (r.path == "/a") seenGet = r;
        if (r.path == "/form") seenPost = r;
    }
    ASSERT_TRUE(seenGet && seenPost);
    EXPECT_EQ(seenGet->target, "/a?k=v");
    EXPECT_EQ(seenGet->body, "") << "a GET's data is not sent";
    EXPECT_EQ(seenPost->contentType, "application/x-www-form-urlencoded");
    // The decoded body is data={"id":2,"name":"a b&c"}. The "&" in the name has to become %26, or
    // it would end the form field there.
    EXPECT_EQ(seenPost->body, "data=%7B%22id%22%3A2%2C%22name%22%3A%22a%20b%26c%22%7D");

    for (const auto& line : TraceLines("net"))
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
    EXPECT_EQ(TraceLines("net").size(), 3u);
}

TEST_F(HttpClientTest, TheJsonPutSendsTheRawBodyAndStaysSilentOnFailure) {
    LoopbackServer server([](const km::test::SeenRequest& r) {
        return r.path == "/bad" ? Reply{500, "no"} : Reply{200, "1"};
    });
    int okCalls = 0, badCalls = 0;
    std::string reply;
    const std::string body = R"({"event":{"name":"tick"}})";
    HttpClient::Post(server.Url("/event/"), body, [&](const std::string& r) {
        ++okCalls;
        reply = r;
    });
    // This callback has no success flag, so a failed request never calls it; the only sign is the
    // logged error.
    HttpClient::Post(server.Url("/bad"), body, [&](const std::string&) { ++badCalls; });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(okCalls, 1);
    EXPECT_EQ(reply, "1");
    EXPECT_EQ(badCalls, 0);
    EXPECT_EQ(CountLog("HttpClient PostJson Error: HTTP 500", km::LogLevel::Error), 1);
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& r : seen) {
        // The overload that takes a ready JSON string sends a PUT although it is called Post, and
        // leaves the body as it is.
        EXPECT_EQ(r.method, "PUT");
        EXPECT_EQ(r.body, body);
    }
}

TEST_F(HttpClientTest, TypedRepliesDecodeOrCallBackWithMinusOne) {
    struct Case {
        int status;
        const char* reply;
        int ecode;
        const char* text;
        Item data;
    };
    // With ecode 0 the data becomes an Item. With another ecode the data arrives as text, "bad" as
    // it stands and an object as its JSON, and the Item stays at its defaults. A reply that cannot
    // be read gives -1, and so does a 503, even though its body holds ecode 0. A null text is not
    // compared.
    const std::vector<Case> cases = {
        {200, R"({"ecode":0,"data":{"id":7,"name":"seven"}})", 0, "", {7, "seven"}},
        {200, R"({"ecode":3,"data":"bad"})", 3, "bad", {}},
        {200, R"({"ecode":4,"data":{"id":1}})", 4, R"({"id":1})", {}},
        {200, "OK", -1, nullptr, {}},              // not JSON
        {200, R"(["ecode",0])", -1, nullptr, {}},  // JSON but not a reply document
        {503, R"({"ecode":0,"data":{}})", -1, "HTTP 503", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        LoopbackServer server([&c](const km::test::SeenRequest&) { return Reply{c.status, c.reply}; });
        int calls = 0, ecode = 99;
        std::string text;
        // Starts with values no reply contains, so an empty Item at the end must have come from
        // the callback.
        Item data{-5, "unset"};
        HttpClient::Get<Item>(server.Url("/t"), nullptr, [&](int e, const std::string& t, Item d) {
            ++calls;
            ecode = e;
            text = t;
            data = d;
        });
        ASSERT_TRUE(RunUntilAnswered());
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(ecode, c.ecode);
        if (c.text) {
            EXPECT_EQ(text, c.text);
        }
        EXPECT_EQ(data.id, c.data.id);
        EXPECT_EQ(data.name, c.data.name);
    }
    // The typed form POST decodes the same way.
    LoopbackServer server([](const km::test::SeenRequest&) {
        return Reply{200, R"({"ecode":0,"data":{"id":3}})"};
    });
    int id = 0;
    HttpClient::Post<Item>(server.Url("/p"), Item{}, [&](int, const std::string&, Item d) { id = d.id; });
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(id, 3);
}

TEST_F(HttpClientTest, AddressesOutsideTheRuleFailInTheFirstFrameWithoutAConnection) {
    LoopbackServer server;
    const std::string port = std::to_string(server.Port());
    // Names that would reach this server if the rule let them through, and addresses elsewhere
    // that must never be tried.
    const std::vector<std::string> refused = {
        "/gms2?id=1",                       // no host
        "",                                 // no address at all
        "ftp://127.0.0.1:" + port + "/x",   // another scheme
        "http://192.0.2.1:" + port + "/x",  // plain http outside loopback
        "http://example.invalid/x",
        "file:///etc/passwd",
    };
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        TextAnswer a;
        HttpClient::Get(url, nullptr, Into(a));
        // A single frame is enough, because a refused address never starts a transfer.
        km::FrameLoop::Step(1);
        EXPECT_EQ(a.calls, 1);
        EXPECT_FALSE(a.ok);
        // Searching backwards from position 0 finds only a match at the very start, so this tests
        // the prefix; the reason after it may vary.
        EXPECT_EQ(a.text.rfind("refused", 0), 0u) << a.text;
    }
    EXPECT_TRUE(server.Seen().empty());
    for (const char* host : {"127.0.0.1", "127.1.2.3", "localhost", "[::1]"}) {
        std::string why;
        EXPECT_TRUE(km::WebRequests::Allowed(std::string("http://") + host + "/x", why)) << host;
    }
}

TEST_F(HttpClientTest, HttpsVerifiesTheCertificateAndTrustsTheConfiguredOne) {
    LoopbackServer server({}, nettest::Fixture("loopback-cert.pem"), nettest::Fixture("loopback-key.pem"));
    TextAnswer untrusted;
    // The server's certificate comes from the test fixtures and is not yet configured as an
    // authority, so the request has to fail.
    HttpClient::Get(server.Url("/s"), nullptr, Into(untrusted));
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_EQ(untrusted.calls, 1);
    EXPECT_FALSE(untrusted.ok) << untrusted.text;

    // The same file the server presents becomes the authority. Server and address stay the same,
    // so the different result comes from this setting alone.
    km::WebRequests::SetCaFile(nettest::Fixture("loopback-cert.pem"));
    TextAnswer trusted;
    HttpClient::Get(server.Url("/s"), nullptr, Into(trusted));
    ASSERT_TRUE(RunUntilAnswered());
    EXPECT_TRUE(trusted.ok) << trusted.text;
    // The server was given no handler, and its built-in reply is "OK".
    EXPECT_EQ(trusted.text, "OK");
}

}  // namespace
