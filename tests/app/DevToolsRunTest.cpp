// The developer scenes end to end: the capture trigger against a capture tool on 127.0.0.1:8088
// (with the log overlay's GUI pressed by the input script), and the battle starter.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/RunCommand.h"
#include "support/EngineTest.h"
#include "support/TextServer.h"

namespace km::test {
namespace {

using apptest::RunCommand;
using apptest::TraceEvents;

// Starts the game directly in a developer scene with `--scene` and checks the order of events in
// its trace. Run makes the persistent folder, runs the game and returns the output; TraceEvents
// turns that into lines, and IndexOf gives positions to compare. The capture test also reads the
// GUI dump in the raw output, which shows how the overlay was left.
class DevToolsRunTest : public EngineTest {
protected:
    std::string Run(const std::string& args) {
        const std::string persist = (TempDir() / "p").string();
        std::filesystem::create_directories(persist);
        int code = -1;
        std::string out = RunCommand(
            std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + " " + args, code);
        EXPECT_EQ(code, 0) << out;
        return out;
    }
    // Position of the first equal line, or -1 when there is none; -1 sorts before every real
    // position in the comparisons below.
    static long IndexOf(const std::vector<std::string>& lines, const std::string& line) {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : it - lines.begin();
    }
};

TEST_F(DevToolsRunTest, ANameFromTheCaptureToolLoadsRecAndIsAnnounced) {
    using std::chrono::milliseconds;
    // Must be listening before Run starts the game, and must stay in scope until the run is over.
    TextServer tool({"clip01.mp4\r\n"}, milliseconds(0), milliseconds(10000), milliseconds(10000), 8088);
    // The port is fixed, so another process holding it skips the test instead of failing it.
    if (!tool.Bound()) GTEST_SKIP() << "port 8088 is in use";
    const std::string script = (TempDir() / "log.input").string();
    std::ofstream(script) << "1 gui press \"显示warning日志:False\"\n";
    const std::string out = Run("--scene CaptureTest --frames 20000 --trace --dump-ui --input " + script);
    const std::vector<std::string> lines = TraceEvents(out);
    const long rec = IndexOf(lines, "scene Rec");
    const long recs = IndexOf(lines, "notify recs clip01.mp4");
    ASSERT_GE(rec, 0) << out;
    // Since rec is at least 0 here, a missing announcement (-1) fails this too.
    EXPECT_GT(recs, rec) << out;
    EXPECT_LT(IndexOf(lines, "notify free"), rec);
    // The overlay, kept across the load: the warning list shows and the row collapsed.
    EXPECT_NE(out.find("gui button 0 0 150 150 \">>Debug设置\""), std::string::npos) << out;
    EXPECT_EQ(out.find("gui button 150 0 150 150 \"清理\""), std::string::npos) << out;
    EXPECT_NE(out.find("gui scroll"), std::string::npos);
    EXPECT_NE(out.find(" 1,0.92,0.016,1 "), std::string::npos) << "the yellow list";
}

TEST_F(DevToolsRunTest, TheBattleStarterLoadsItsChallengeWithoutTheBattleLoadRequest) {
    const std::vector<std::string> lines = TraceEvents(Run("--scene BattleStarterTest --frames 600 --trace"));
    // Shows that the starter got as far as its notification; without this, an empty trace would
    // pass the loop below.
    EXPECT_GE(IndexOf(lines, "notify sready"), 0);
    for (const std::string& l : lines)
        EXPECT_FALSE(l.starts_with("battle load")) << l;
}

}  // namespace
}  // namespace km::test
