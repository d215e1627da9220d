// The test range end to end: `kestrelmark --scene TestRange` with the committed rifle scripts,
// the frames of the shooter's trace lines, and an unknown scene name; in process, the range
// loaded a second time.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "shooting/shooter/Shooter.h"
#include "support/EngineTest.h"
#include "tools/TestRange/TestRange.h"

namespace km::test {
namespace {

struct RunResult {
    int code = -1;
    std::vector<std::string> lines;  // standard output
    std::string err;
};

class TestRangeRunTest : public EngineTest {
protected:
    // kestrelmark with a fresh persistent folder under the test's own.
    RunResult Kestrelmark(const std::string& args) {
        const std::string persist = (TempDir() / ("p" + std::to_string(++runs_))).string();
        const std::string errFile = (TempDir() / "stderr.txt").string();
        const std::string cmd = std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist + " " +
                                args + " 2>" + errFile;
        RunResult r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        std::string out;
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
            out.append(buf, n);
        const int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            r.lines.push_back(line);
        FILE* e = fopen(errFile.c_str(), "r");
        if (e) {
            for (size_t n; (n = fread(buf, 1, sizeof buf, e)) > 0;)
                r.err.append(buf, n);
            fclose(e);
        }
        return r;
    }
    static std::string Script(const char* name) {
        return std::string(KM_SOURCE_DIR) + "/tests/app/fixtures/" + name;
    }
    // The `shot` lines with their frame numbers.
    static std::vector<std::pair<int, std::string>> Shots(const RunResult& r) {
        std::vector<std::pair<int, std::string>> out;
        for (const auto& l : r.lines) {
            const auto space = l.find(' ');
            if (l.compare(space + 1, 5, "shot ") != 0) continue;
            out.emplace_back(std::stoi(l.substr(1, space - 1)), l.substr(space + 1));
        }
        return out;
    }

private:
    int runs_ = 0;
};

using Shot = std::pair<int, std::string>;

TEST_F(TestRangeRunTest, ARifleShotOnLaneOneAfterACancelledAim) {
    const std::string args =
        "--scene TestRange --frames 420 --trace --input " + Script("testrange-rifle.input");
    const RunResult r = Kestrelmark(args);
    ASSERT_EQ(r.code, 0) << r.err;
    auto shots = Shots(r);
    ASSERT_EQ(shots.size(), 14u) << ::testing::PrintToString(shots);
    EXPECT_EQ(shots[0].second, "shot status Idle") << "the range is set up";
    // The cancelled aim: touch frame T, zoom at T + 45, release over the cancel area.
    const int t = shots[1].first;
    EXPECT_EQ(shots[1], Shot(t, "shot status Drawing"));
    EXPECT_EQ(shots[2], Shot(t + 45, "shot aim Aim_Start"));
    EXPECT_EQ(shots[3], Shot(t + 45, "shot status Aiming"));
    EXPECT_EQ(shots[4], Shot(t + 45, "shot aim Aim_ZoomIn"));
    const int cancel = shots[5].first;
    EXPECT_EQ(shots[5], Shot(cancel, "shot aim None"));
    EXPECT_EQ(shots[6], Shot(cancel, "shot status Idle")) << "no record follows";
    // The shot.
    const int t2 = shots[7].first;
    EXPECT_EQ(shots[7], Shot(t2, "shot status Drawing"));
    EXPECT_EQ(shots[8], Shot(t2 + 45, "shot aim Aim_Start"));
    EXPECT_EQ(shots[9], Shot(t2 + 45, "shot status Aiming"));
    EXPECT_EQ(shots[10], Shot(t2 + 45, "shot aim Aim_ZoomIn"));
    const int f = shots[11].first;
    EXPECT_GT(f, t2 + 45);
    EXPECT_EQ(shots[11], Shot(f, "shot aim None"));
    EXPECT_EQ(shots[12], Shot(f, "shot status Loosing"));
    EXPECT_EQ(shots[13].first, f + 2);
    EXPECT_EQ(shots[13].second.rfind("shot record 2 Pen30,Stop40 0.0", 0), 0u) << shots[13].second;
    EXPECT_TRUE(shots[13].second.ends_with(" None Target")) << shots[13].second;
    for (const auto& l : r.lines)
        EXPECT_EQ(l.find(" error "), std::string::npos) << l;

    EXPECT_EQ(Kestrelmark(args).lines, r.lines) << "two runs print the same trace";
}

TEST_F(TestRangeRunTest, OpenSkyOnLaneSixEndsOnTheMissObject) {
    const RunResult r =
        Kestrelmark("--scene TestRange --frames 300 --trace --input " + Script("testrange-lane6.input"));
    ASSERT_EQ(r.code, 0) << r.err;
    const auto shots = Shots(r);
    ASSERT_FALSE(shots.empty());
    const Shot& last = shots.back();
    EXPECT_EQ(last.second.rfind("shot record 0 - 0.", 0), 0u) << last.second;
    EXPECT_TRUE(last.second.ends_with(" miss None")) << last.second;
    EXPECT_EQ(shots[shots.size() - 2].first + 2, last.first) << "two frames after the release";
}

TEST_F(TestRangeRunTest, AnUnknownSceneIsOneLineAndExitCode2) {
    const RunResult r = Kestrelmark("--scene NoSuchScene --frames 10");
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "kestrelmark: no scene named NoSuchScene\n");
    EXPECT_TRUE(r.lines.empty());
}

TEST_F(TestRangeRunTest, TheRangeLoadsAgainWithOneStartUpObject) {
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1, "TestRange"));
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        if (load) SceneManager::LoadScene("TestRange");
        ASSERT_EQ(app::RunFrames(20, 1.0 / 60.0), 20);
        std::vector<GameObject*> globals;
        GameObject::FindAllWithTag("Global", globals);
        EXPECT_EQ(globals.size(), 1u);
        TestRange* range = SceneManager::FindFirst<TestRange>();
        ASSERT_NE(range, nullptr);
        ASSERT_NE(range->shooter(), nullptr);
        EXPECT_EQ(range->shooter()->Status(), Shoot_Status::Idle);
        EXPECT_TRUE(range->shooter()->VisionOk());
        EXPECT_EQ(CountLog("", LogLevel::Error), 0);
    }
    app::Finish();
}

}  // namespace
}  // namespace km::test
