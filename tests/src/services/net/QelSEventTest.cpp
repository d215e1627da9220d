// The event reports: the document a tick sends (its keys in field order, the user id made when
// none is stored) and what each reply logs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/SettingsFile.h"
#include "engine/prefs/Preferences.h"
#include "frame/util/CorvaneUtils.h"
#include "services/net/GMS.h"
#include "services/net/QelSEvent.h"
#include "src/services/net/NetFixture.h"

namespace {

using km::test::LoopbackServer;
using km::test::Reply;

// Checks the event reporter from call to log line. The net.eventUri setting points it at a
// loopback server, a static Log call starts one report, and stepping frames lets the reply come
// back and be handled. The tests then compare what the server recorded with what was logged. The
// address must be set before the report is made.
class QelSEventTest : public nettest::NetTest {};

TEST_F(QelSEventTest, ATickMakesTheUserIdAndPutsExactlyItsDocument) {
    LoopbackServer server([](const km::test::SeenRequest&) { return Reply{200, "1"}; });
    km::SettingsFile::Set("net.eventUri", server.Url("/event/"));
    ASSERT_FALSE(km::Preferences::Instance().HasKey(GMS::kUidKey));
    QelSEvent::LogTickEvent();
    // The id can be read straight after the call, before a frame has run, because LogTickEvent
    // stores the new one itself and does not wait for the reply.
    const std::string uid = km::Preferences::Instance().GetString(GMS::kUidKey);
    ASSERT_EQ(uid.size(), 24u);
    const int32_t created = corvane::Utils::timestamp();
    ASSERT_TRUE(RunUntilAnswered());
    const auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].path, "/event/");
    // Comparing the whole body fixes the order of the keys and their types: version is quoted
    // text, while created is a bare number.
    EXPECT_EQ(seen[0].body,
              R"({"event":{"name":"tick","uid":")" + uid +
                  R"(","uid_field":"cuid","app_name":"Kestrelmark","phone_platform":"android","version":")" +
                  km::Application::Version() + R"(","created":)" + std::to_string(created) + "}}");
    EXPECT_EQ(CountLog("QelSEvent Report success", km::LogLevel::Info), 1);
}

TEST_F(QelSEventTest, OnlyAOneIsASuccessAndNothingIsRetried) {
    struct Case {
        const char* reply;
        const char* line;
    };
    // The reply is compared as a whole: "11" starts with a 1 and still counts as an error. An
    // empty reply leaves the error line ending in its blank.
    for (const Case& c : std::vector<Case>{{"1", "QelSEvent Report success"},
                                           {"0", "QelSEvent Report error: 0"},
                                           {"", "QelSEvent Report error: "},
                                           {"11", "QelSEvent Report error: 11"}}) {
        SCOPED_TRACE(c.reply);
        ClearLog();
        LoopbackServer server([&c](const km::test::SeenRequest&) { return Reply{200, c.reply}; });
        km::SettingsFile::Set("net.eventUri", server.Url("/event/"));
        QelSEvent::LogLogin();
        ASSERT_TRUE(RunUntilAnswered());
        int lines = 0;
        // Matching at position 0 keeps lines from other sources out of the count.
        for (const auto& l : LogLines())
            if (l.text.rfind("QelSEvent", 0) == 0) {
                ++lines;
                EXPECT_EQ(l.text, c.line);
            }
        EXPECT_EQ(lines, 1);
        // Ten more frames give a repeated report time to reach the server before the count is
        // taken.
        km::FrameLoop::Step(10);
        EXPECT_EQ(server.Seen().size(), 1u);
        EXPECT_NE(server.Seen()[0].body.find(R"({"event":{"name":"login",)"), std::string::npos);
    }
    // Without an address the report fails at once and only the web client logs it.
    ClearLog();
    // The refusal comes from the web client, and the reporter's own reply handling must stay
    // silent, hence the zero count for its name.
    km::SettingsFile::Set("net.eventUri", "");
    QelSEvent::LogLogin();
    km::FrameLoop::Step(1);
    EXPECT_EQ(CountLog("HttpClient PostJson Error: refused", km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog("QelSEvent"), 0);
}

}  // namespace
