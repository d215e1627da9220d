// The TCP text client against a loopback server that stops by itself: lines split at CR LF
// however the bytes arrive, over-long lines dropped, raw writes, the four notifications and no
// retry.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/TcpTextClient.h"
#include "support/EngineTest.h"
#include "support/TextServer.h"

namespace km::test {
namespace {

// Runs a text client against a loopback server and checks what its handler is told. The recorder
// stores each notification as a word and each received line as text, all under one mutex, because
// the hooks may run while the test is reading. Tests therefore poll copies of those lists through
// a bounded wait instead of expecting results right after Connect(). The handler must outlive the
// client, so each test declares the recorder first.
class Recorder : public TcpConnectionHandler {
public:
    bool OnConnect(TcpTextClient&) override { return Note("connect"); }
    bool OnData(TcpTextClient& c) override {
        std::lock_guard lock(mutex);
        ++reads;
        // One read may complete several lines or none, so the loop drains the client until
        // Receive() comes back empty.
        while (auto line = c.Receive())
            lines.push_back(*line);
        return true;
    }
    bool OnDisconnect(TcpTextClient&) override { return Note("disconnect"); }
    bool OnException(TcpTextClient&, const std::string&) override { return Note("exception"); }
    bool Note(const std::string& what) {
        std::lock_guard lock(mutex);
        events.push_back(what);
        return true;
    }
    std::vector<std::string> Events() {
        std::lock_guard lock(mutex);
        return events;
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }
    std::mutex mutex;
    std::vector<std::string> events, lines;
    int reads = 0;
};

// Polls every 5 ms for up to 5 s. The condition is tested before the deadline, so it runs at least
// once; false means time ran out.
bool Eventually(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class TcpTextClientTest : public EngineTest {};

TEST_F(TcpTextClientTest, LinesAreSplitAtCrLfHoweverTheBytesArriveAndSendsAreRaw) {
    // Pieces test the joins: "clip" and "01.mp4" make one line, a bare CR stays inside "x\ry", and
    // a CR LF pair split over the last two pieces still ends a line. The 5000 z's exceed 4096 and
    // vanish, while "after" survives.
    TextServer server({"clip", "01.mp4\r\n", "a\r\nb\r\n", "\r\n", std::string(5000, 'z') + "\r\nafter\r\n",
                       "x\ry\r", "\n"});
    Recorder rec;
    TcpTextClient client("127.0.0.1", server.Port(), &rec);
    EXPECT_FALSE(client.Send("early")) << "not open yet";
    ASSERT_TRUE(client.Connect());
    EXPECT_FALSE(client.Connect()) << "started once";
    const std::vector<std::string> want = {"clip01.mp4", "a", "b", "", "after", "x\ry"};
    ASSERT_TRUE(Eventually([&] { return rec.Lines().size() >= want.size(); })) << rec.Lines().size();
    EXPECT_EQ(rec.Lines(), want);
    EXPECT_EQ(CountLog("a line over 4096 bytes was dropped", LogLevel::Error), 1);
    EXPECT_TRUE(client.Send("Game Video Finished"));
    ASSERT_TRUE(Eventually([&] { return rec.Events().size() >= 2; }));
    EXPECT_EQ(rec.Events(), (std::vector<std::string>{"connect", "disconnect"}));
    EXPECT_FALSE(client.IsOpen());
    EXPECT_FALSE(client.Send("late"));
    // Join first, so the server has finished before its received text is compared; equality shows
    // that Send() adds no line end.
    server.Join();
    EXPECT_EQ(server.Received(), "Game Video Finished");
}

TEST_F(TcpTextClientTest, ARefusedConnectionIsOneExceptionAndNeverRetried) {
    int port = 0;
    {
        // The server lives only in this block: its port number is kept, and nobody listens there
        // afterwards.
        TextServer gone({}, std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                        std::chrono::milliseconds(0));
        port = gone.Port();
    }  // closed: the port now refuses
    Recorder rec;
    TcpTextClient client("127.0.0.1", port, &rec);
    // Connect() reports only that the attempt started; the refusal arrives later through
    // OnException.
    ASSERT_TRUE(client.Connect());
    ASSERT_TRUE(Eventually([&] { return !rec.Events().empty(); }));
    // Gives a retry time to show up as a second event.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(rec.Events(), std::vector<std::string>{"exception"});
    client.Close();
    client.Close();
}

TEST_F(TcpTextClientTest, OnlyNumericIpv4EndPointsAreTried) {
    Recorder rec;
    // A host name, port 0, a port above 65535, an IPv6 address and an empty host: each must fail
    // before any notification is raised.
    for (const auto& [host, port] : std::vector<std::pair<std::string, int>>{
             {"localhost", 8088}, {"127.0.0.1", 0}, {"127.0.0.1", 70000}, {"::1", 8088}, {"", 8088}}) {
        ClearLog();
        TcpTextClient client(host, port, &rec);
        EXPECT_FALSE(client.Connect()) << host << ":" << port;
        EXPECT_EQ(CountLog("not a numeric IPv4 end point", LogLevel::Error), 1) << host;
    }
    EXPECT_TRUE(rec.Events().empty());
}

}  // namespace
}  // namespace km::test
