// The developer network scene end to end: `kestrelmark --scene NetTest` against a loopback
// server named by the persistent folder's settings file (the game service's hosts and the
// framework's user centre), and the same scene without the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace km::test {
namespace {

using apptest::RunCommand;
using apptest::TraceEvents;

// Each test runs the game binary as a child process for 900 frames, then judges the run from
// outside by its trace output, the requests a loopback server recorded and the preferences
// savetool reads from the folder. Settings have to be on disk before Run, and Prefs is read only
// after Run returns, when the game has exited. The two tests differ in whether a settings file
// exists, so the second shows what the first one's traffic depends on.
class NetTestRunTest : public EngineTest {
protected:
    // The folder may already exist with a settings file in it; creating it again leaves its
    // contents alone. A bad exit code is recorded without stopping, so the caller still gets the
    // output.
    std::string Run(const std::string& persist) {
        std::filesystem::create_directories(persist);
        int code = -1;
        std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                                         " --scene NetTest --frames 900 --trace",
                                     code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    static std::string Prefs(const std::string& persist) {
        int code = -1;
        std::string out = RunCommand(std::string(KM_BINARY_DIR) + "/bin/savetool prefs " + persist, code);
        EXPECT_EQ(code, 0);
        return out;
    }
    // The space after the key keeps a longer key with the same beginning from matching. A missing
    // key gives an empty string, which the test without settings relies on.
    static std::string PrefLine(const std::string& prefs, const std::string& key) {
        std::istringstream in(prefs);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with(key + " ")) return line;
        return {};
    }
};

TEST_F(NetTestRunTest, TheScenesRequestsReachTheConfiguredServerAndTheirAnswersAreKept) {
    // Both geolocation services answer 200 but name no country, so the lookup has to go on to
    // /geo.php, whose plain "FR" is the value expected in the preferences.
    LoopbackServer server([](const SeenRequest& r) {
        if (r.path == "/gms2") return Reply{200, "ok"};
        if (r.path == "/geo1") return Reply{200, R"({"status":"fail"})"};
        if (r.path == "/geo2") return Reply{200, R"({"ip":"127.0.0.1"})"};
        if (r.path == "/geo.php") return Reply{200, "FR"};
        if (r.path == "/uc") return Reply{200, "done"};
        return Reply{404, "none"};
    });
    const std::string persist = (TempDir() / "p").string();
    std::filesystem::create_directories(persist);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game starts.
    std::ofstream(persist + "/settings.json")
        << R"({"net":{"gmsHost":")" << server.Url() << R"(","geo1":")" << server.Url("/geo1")
        << R"(","geo2":")" << server.Url("/geo2") << R"(","eventUri":")" << server.Url("/event/")
        << R"(","userCenter":")" << server.Url("/uc")
        << R"(","userAgent":"Kestrel-Run/3","crcKey":"run-key-9"}})";
    const std::string out = Run(persist);

    int gets = 0;
    for (const std::string& line : TraceEvents(out)) {
        if (!line.starts_with("net ")) continue;
        // Traced addresses must leave out the query string.
        EXPECT_EQ(line.find('?'), std::string::npos) << line;
        if (line.starts_with("net GET http://127.0.0.1:" + std::to_string(server.Port()) + "/")) ++gets;
    }
    EXPECT_GE(gets, 5) << out;  // three geolocation steps, the time, the event and its resend
    int events = 0;
    // The target is compared in its encoded form: "a b&c" travels as "a%20b%26c", since a bare &
    // would end the ed parameter early.
    for (const SeenRequest& r : server.Seen())
        if (r.path == "/gms2" && r.target.find("&ed=a%20b%26c&") != std::string::npos) ++events;
    EXPECT_EQ(events, 2) << "logged, refused, queued and sent again";

    // The framework's user-centre request, last, from the worker: its long data goes as a form.
    std::vector<SeenRequest> framework;
    for (const SeenRequest& r : server.Seen())
        if (r.path == "/uc") framework.push_back(r);
    // Stops the test here, because the checks below index the first element.
    ASSERT_EQ(framework.size(), 1u) << out;
    EXPECT_EQ(framework[0].method, "POST");
    EXPECT_EQ(framework[0].userAgent, "Kestrel-Run/3");
    // No query on the target: the parameters are all in the body.
    EXPECT_EQ(framework[0].target, "/uc");
    EXPECT_EQ(framework[0].contentType, "application/x-www-form-urlencoded");
    EXPECT_GE(framework[0].body.size(), 1100u);
    EXPECT_TRUE(framework[0].body.starts_with("act=1&no=1&v=")) << framework[0].body.substr(0, 80);
    EXPECT_NE(framework[0].body.find("&crc="), std::string::npos);
    EXPECT_NE(out.find(" net POST http://127.0.0.1:" + std::to_string(server.Port()) + "/uc 200\n"),
              std::string::npos)
        << out;
    // The check key from the settings must not leak into the output, although the request carries
    // a crc.
    EXPECT_EQ(out.find("run-key-9"), std::string::npos);

    const std::string prefs = Prefs(persist);
    EXPECT_EQ(PrefLine(prefs, "GMS_GEO"), R"(GMS_GEO string "FR")") << prefs;
    // The event is still queued after its resend, and it is kept unencoded, as "a b&c".
    const std::string queue = PrefLine(prefs, "RESEND_EVTS_KEY");
    EXPECT_TRUE(queue.ends_with(R"(&1&a b&c")")) << prefs;
}

TEST_F(NetTestRunTest, WithoutTheSettingsFileNoConnectionIsMade) {
    LoopbackServer server;  // on the port a request would have to guess
    const std::string persist = (TempDir() / "p").string();
    const std::string out = Run(persist);
    int refused = 0;
    for (const std::string& line : TraceEvents(out))
        if (line.starts_with("net ")) {
            EXPECT_NE(line.find(" refused: no host"), std::string::npos) << line;
            ++refused;
        }
    // Without this count, a run that traced no requests at all would pass the loop above.
    EXPECT_GE(refused, 5) << out;
    EXPECT_NE(out.find(" error HttpClient.doRequest: no check key (net.crcKey) is set; nothing sent"),
              std::string::npos)
        << out;
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_EQ(PrefLine(Prefs(persist), "GMS_GEO"), "");
}

}  // namespace
}  // namespace km::test
