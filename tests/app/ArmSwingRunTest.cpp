// Bow 201 on the test range: key b puts the arm-only rig in hand and one throw swings the arm.
// From outside: the runner's trace shows the swing's two events in order. In process: the same
// road with the rig's trail, arm object and blur read while the arm swings and after.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "engine/events/ListenerHandle.h"
#include "engine/events/Messenger.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"
#include "tools/TestRange/TestRange.h"
#include "ui/effects/GhostEffect.h"
#include "ui/effects/MoveArmTrailCtrl.h"
#include "ui/effects/MoveBlurCtrl.h"

namespace km::test {
namespace {

// Frames from the start until the range is ready.
constexpr int kReady = 90;

// Both tests put the bow in hand by scripted input and take BEGIN_MOVE_ARM and STOP_MOVE_ARM as
// the edges of the swing. The first runs the game as a child process and can see just the order of
// these events. The second steps frames inside the test process and reads the arm, trail and blur
// between them. For that the range must be ready and the bow drawn before the components are
// looked up.
class ArmSwingRunTest : public EngineTest {};

TEST_F(ArmSwingRunTest, TheRunnerTracesTheSwingsBeginThenItsStop) {
    const std::string persist = (TempDir() / "p").string();
    const std::string cmd = std::string(KM_BINARY_DIR) + "/app/kestrelmark --persist " + persist +
                            " --scene TestRange --frames 300 --trace --input " + KM_SOURCE_DIR +
                            "/tests/app/fixtures/testrange-bow.input 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    // Reads until the pipe closes. Stopping sooner could leave the child blocked on a full pipe or
    // ended by a broken one.
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    const int status = pclose(p);
    // The exit code has a meaning only after a normal exit; a child ended by a signal has none.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::istringstream in(out);
    int begin = -1, stopAfter = -1;
    bool bowShot = false;
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string rest = line.substr(space + 1);
        // Skips the leading letter: in "f242 sdk ..." the space is at 4, so three characters from
        // index 1 give 242. stoi throws if no number stands there, so a line with a space must
        // begin with a frame tag.
        const int frame = std::stoi(line.substr(1, space - 1));
        if (rest == "sound wep_shot_bow") bowShot = true;
        if (rest == "event BEGIN_MOVE_ARM" && begin < 0) begin = frame;
        // A stop counts only once a begin was seen, so one logged while the bow is being drawn is
        // ignored.
        if (rest == "event STOP_MOVE_ARM" && begin >= 0 && stopAfter < 0) stopAfter = frame;
    }
    EXPECT_TRUE(bowShot) << "key b puts the bow in hand";
    ASSERT_GE(begin, 0) << out;
    ASSERT_GE(stopAfter, 0) << out;
    EXPECT_GT(stopAfter, begin);
}

TEST_F(ArmSwingRunTest, TheThrowShowsTheTrailAndBlursUntilTheStop) {
    ASSERT_TRUE(app::StartServices(TempDir().string(), KM_INSTALLDATA_DIR, 1, "TestRange"));
    ASSERT_EQ(app::RunFrames(kReady, 1.0 / 60.0), kReady);
    // Script frames are absolute and startup has already used some, so the times are built from
    // the current count. From now, b is pressed at +10, key 1 at +20, the touch goes down at +40
    // and up at +120.
    const int64_t at = Time::FrameCount() + 10;
    const auto script = InputScript::Parse(std::to_string(at) + " key press b\n" + std::to_string(at + 10) +
                                               " key press 1\n" + std::to_string(at + 30) +
                                               " down 0 540 960\n" + std::to_string(at + 110) + " up 0\n",
                                           "bow");
    ASSERT_TRUE(script);
    InputScriptPlayer player(*script);
    player.AttachToFrameLoop();
    // Twenty frames take in key b but stay short of the touch at +40, so the rig is there to be
    // found and the throw has not begun.
    ASSERT_EQ(app::RunFrames(20, 1.0 / 60.0, &player), 20);
    MoveArmTrailCtrl* trailCtrl = SceneManager::FindFirst<MoveArmTrailCtrl>();
    MoveBlurCtrl* blur = SceneManager::FindFirst<MoveBlurCtrl>();
    ASSERT_NE(trailCtrl, nullptr);
    ASSERT_NE(blur, nullptr);
    GameObject* arm = trailCtrl->armTran.Get();
    ASSERT_NE(arm, nullptr);
    TrailRenderer* trail = trailCtrl->mTrail.Get();
    ASSERT_NE(trail, nullptr);
    ASSERT_NE(blur->armMat, nullptr);
    EXPECT_FALSE(arm->IsActiveSelf()) << "hidden before the throw";
    EXPECT_FALSE(trail->GetEmitting());

    bool begun = false, stopped = false;
    Subscription b(Messenger::AddListener("BEGIN_MOVE_ARM", [&] { begun = true; }));
    Subscription s(Messenger::AddListener("STOP_MOVE_ARM", [&] {
        if (begun) stopped = true;
    }));
    bool sawSwing = false;
    float maxBlur = 0.0f;
    // The release comes about 100 frames into this loop, which leaves some 80 for the swing. The
    // limit keeps a missing stop from looping forever; the assertion after the loop then reports
    // it.
    for (int i = 0; i < 180 && !stopped; ++i) {
        ASSERT_EQ(app::RunFrames(1, 1.0 / 60.0, &player), 1);
        // The events arrive inside RunFrames, so the frame that delivers the stop is not checked:
        // the arm is expected to be hidden by then.
        if (begun && !stopped) {
            sawSwing = true;
            EXPECT_TRUE(arm->IsActiveSelf());
            EXPECT_TRUE(trail->GetEmitting());
            // Keeps the peak, since the blur strength in w may be zero in single frames of the
            // swing.
            maxBlur = std::max(maxBlur, blur->armMat->GetVector("_Direction").w);
        }
    }
    EXPECT_TRUE(sawSwing);
    EXPECT_GT(maxBlur, 0.0f) << "the arm blurred during the swing";
    ASSERT_TRUE(stopped);
    EXPECT_FALSE(arm->IsActiveSelf());
    EXPECT_FALSE(trail->GetEmitting());
    EXPECT_GE(trail->ClearCount(), 1);
    // The stop sets the strength in w back to zero and leaves z, part of the direction, at 1.
    EXPECT_EQ(blur->armMat->GetVector("_Direction").w, 0.0f);
    EXPECT_EQ(blur->armMat->GetVector("_Direction").z, 1.0f) << "the direction stays";
    app::Finish();
}

}  // namespace
}  // namespace km::test
