// Input: the emulated touch screen, the state the game reads, and the replay script.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchSurface.h"
#include "engine/loop/FrameLoop.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km {
namespace {

using km::test::EngineTest;

// One frame at 60 frames a second. The tests that sample the player directly pass f * kDt as the
// time of frame f, so 60 s is frame 3600.
constexpr double kDt = 1.0 / 60.0;

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set after the base set-up, so that this value stands. A fixed step of 1000 s is far
        // longer than the time these tests run through.
        Time::SetFixedDeltaTime(1000.0);
    }
    // A script that does not parse fails the test but still returns an empty script, so the caller
    // does not read an empty optional.
    static InputScript Script(std::string_view text) {
        std::optional<InputScript> s = InputScript::Parse(text, "test");
        EXPECT_TRUE(s.has_value());
        return s ? std::move(*s) : InputScript{};
    }
};

// What one frame's touches must look like: (finger, phase, position, delta) per touch.
struct Seen {
    int finger;
    TouchPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
};

void ExpectTouches(const std::vector<Touch>& got, const std::vector<Seen>& want, int64_t frame) {
    // ASSERT leaves only this helper, not the calling test. It keeps the loop below from reading
    // past the end of got.
    ASSERT_EQ(got.size(), want.size()) << "frame " << frame;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].fingerId, want[i].finger) << "frame " << frame;
        EXPECT_EQ(got[i].phase, want[i].phase) << "frame " << frame << " touch " << i;
        EXPECT_EQ(got[i].position, want[i].position) << "frame " << frame << " touch " << i;
        EXPECT_EQ(got[i].deltaPosition, want[i].delta) << "frame " << frame << " touch " << i;
    }
}

// Finger 0 shows the rules in turn. A move to the same place in frame 3 counts as Stationary, and
// so does a frame without a line for it. The up in frame 5 carries its own last step, 120 - 110 =
// 10. In frame 9 down and up fall together, so the Ended waits until frame 10 and the game still
// sees a Began.
TEST_F(InputTest, ScriptTouchPhasesFrameByFrame) {
    InputScriptPlayer player(Script(R"(
1 down 0 100 100
2 move 0 110 100
3 move 0 110 100
4 down 1 50 60
5 up 0 120 100
7 cancel 1
9 down 0 1 2      # finger 0 is free again
9 up 0            # lifted in its first frame: seen as Began, then Ended
)"));
    using P = TouchPhase;
    const std::vector<std::vector<Seen>> frames = {
        /*1*/ {{0, P::Began, {100, 100}, {0, 0}}},
        /*2*/ {{0, P::Moved, {110, 100}, {10, 0}}},
        /*3*/ {{0, P::Stationary, {110, 100}, {0, 0}}},
        /*4*/ {{0, P::Stationary, {110, 100}, {0, 0}}, {1, P::Began, {50, 60}, {0, 0}}},
        /*5*/ {{0, P::Ended, {120, 100}, {10, 0}}, {1, P::Stationary, {50, 60}, {0, 0}}},
        /*6*/ {{1, P::Stationary, {50, 60}, {0, 0}}},
        /*7*/ {{1, P::Cancelled, {50, 60}, {0, 0}}},
        /*8*/ {},
        /*9*/ {{0, P::Began, {1, 2}, {0, 0}}},
        /*10*/ {{0, P::Ended, {1, 2}, {0, 0}}},
        /*11*/ {},
    };
    // Script frames count from 1, the table from 0.
    for (size_t i = 0; i < frames.size(); ++i) {
        int64_t f = static_cast<int64_t>(i) + 1;
        ExpectTouches(player.Sample(f, f * kDt).touches, frames[i], f);
    }
    EXPECT_FALSE(player.HasError());
    EXPECT_TRUE(player.IsDone());
}

TEST_F(InputTest, DeltaTimeCountsFromTheLastChange) {
    TouchSurface s;
    s.Down(3, {0, 0});
    EXPECT_EQ(s.EndFrame(1.0)[0].deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(s.EndFrame(1.5)[0].deltaTime, 0.5f);  // stationary: still since 1.0
    s.Move(3, {1, 0});
    // Counted from the touch-down at 1.0, because the stationary frame at 1.5 was no change: 2.0 -
    // 1.0. The move itself is a change, so the Ended at 2.25 counts from 2.0.
    EXPECT_FLOAT_EQ(s.EndFrame(2.0)[0].deltaTime, 1.0f);
    s.Up(3);
    EXPECT_FLOAT_EQ(s.EndFrame(2.25)[0].deltaTime, 0.25f);
    std::string why;
    // The Ended frame freed the finger, so the move is refused with a reason and has no effect.
    EXPECT_FALSE(s.Move(3, {2, 2}, &why));
    EXPECT_EQ(why, "finger 3 is not down");
    s.Down(5, {9, 9});
    s.Cancel(5);  // in its first frame: seen once, then cancelled
    EXPECT_EQ(s.EndFrame(3.0)[0].phase, TouchPhase::Began);
    EXPECT_EQ(s.EndFrame(3.1)[0].phase, TouchPhase::Cancelled);
    EXPECT_TRUE(s.EndFrame(3.2).empty());
}

// The line gives finger 4, four frames and three points. The path is 100 + 100 = 200 long, so each
// frame covers 50 and the corner is reached after two. The finger goes down in frame 2, moves in
// frames 3 to 6 and is lifted in frame 7, without a further step.
TEST_F(InputTest, DragFollowsThePathAtEvenSpeed) {
    InputScriptPlayer player(Script("2 drag 4 4 0 0 0 100 100 100\n"));
    using P = TouchPhase;
    const std::vector<std::vector<Seen>> frames = {
        /*1*/ {},
        /*2*/ {{4, P::Began, {0, 0}, {0, 0}}},
        /*3*/ {{4, P::Moved, {0, 50}, {0, 50}}},
        /*4*/ {{4, P::Moved, {0, 100}, {0, 50}}},
        /*5*/ {{4, P::Moved, {50, 100}, {50, 0}}},
        /*6*/ {{4, P::Moved, {100, 100}, {50, 0}}},
        /*7*/ {{4, P::Ended, {100, 100}, {0, 0}}},
        /*8*/ {},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        int64_t f = static_cast<int64_t>(i) + 1;
        ExpectTouches(player.Sample(f, f * kDt).touches, frames[i], f);
    }
}

// The pointer keeps to the finger that went down first and does not change over to finger 1 when
// that one is lifted. Only a touch that begins after all fingers are up, the tap in frame 7, is
// followed again. Between them the position stays where the pointer was last.
TEST_F(InputTest, PointerFollowsTheFirstFingerWithButtonZero) {
    InputScriptPlayer player(
        Script("1 down 0 10 10\n2 down 1 500 500\n3 move 0 20 10\n4 up 0\n6 up 1\n7 tap 1 1\n"));
    struct Expect {
        bool held, down, up;
        glm::vec2 pos;
    };
    const Expect want[] = {
        /*1*/ {true, true, false, {10, 10}},
        /*2*/ {true, false, false, {10, 10}},
        /*3*/ {true, false, false, {20, 10}},
        /*4*/ {false, false, true, {20, 10}},   // the followed finger ended
        /*5*/ {false, false, false, {20, 10}},  // finger 1 is still down but not followed
        /*6*/ {false, false, false, {20, 10}},
        /*7*/ {true, true, false, {1, 1}},
        /*8*/ {false, false, true, {1, 1}},
    };
    for (int i = 0; i < 8; ++i) {
        Input::BeginFrame(player.Sample(i + 1, (i + 1) * kDt));
        EXPECT_EQ(Input::GetMouseButton(0), want[i].held) << "frame " << i + 1;
        EXPECT_EQ(Input::GetMouseButtonDown(0), want[i].down) << "frame " << i + 1;
        EXPECT_EQ(Input::GetMouseButtonUp(0), want[i].up) << "frame " << i + 1;
        EXPECT_EQ(Input::MousePosition(), want[i].pos) << "frame " << i + 1;
        EXPECT_FALSE(Input::GetMouseButton(1));
    }
}

TEST_F(InputTest, PointerAxesReadTheFollowedFingersMovementOfTheFrame) {
    InputScriptPlayer player(
        Script("1 down 0 10 10\n2 move 0 40 -10\n3 move 0 40 -10\n4 up 0\n5 down 0 300 300\n"));
    // Frame 2 moves by 30 and -20, which gives 3 and -2. Frame 5 touches down far from the last
    // position, and that jump must not count as movement.
    const glm::vec2 want[] = {{0, 0}, {3, -2}, {0, 0}, {0, 0}, {0, 0}};  // 0.1 x pixels; none at a touch-down
    for (int f = 1; f <= 5; ++f) {
        Input::BeginFrame(player.Sample(f, f * kDt));
        EXPECT_EQ(glm::vec2(Input::GetAxis("Mouse X"), Input::GetAxis("Mouse Y")), want[f - 1])
            << "frame " << f;
    }
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, KeysAndNamedButtonsByFrameAndByTime) {
    // The names SPACE and the number 32 mean the same key, so the down by name is ended by the up
    // by number. A press is down in its own frame and up in the next.
    InputScriptPlayer player(Script("0.05s key press back\n5 key down SPACE\n7 key up 32\n"));
    std::vector<std::string> seen;
    for (int f = 1; f <= 8; ++f) {
        // The checks below run in a fixed order, so the text of a frame can be compared as a
        // whole. Back is also read as the button Cancel, and Space as Jump.
        Input::BeginFrame(player.Sample(f, f * kDt));
        std::string s;
        if (Input::GetKeyDown(KeyCode::Back)) s += "back-down ";
        if (Input::GetButtonUp("Cancel")) s += "cancel-up ";
        if (Input::GetKey(KeyCode::Space)) s += "space ";
        if (Input::GetButtonDown("Jump")) s += "jump-down ";
        if (Input::GetKeyUp(KeyCode::Space)) s += "space-up ";
        seen.push_back(s);
    }
    // 0.05 s is frame 3 at 60 frames a second (reached within the due tolerance).
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "back-down ", "cancel-up ", "space jump-down ",
                                              "space ", "space-up ", ""}));
    // A button bound to no key and a button with an unknown name both read as not held, without
    // failing.
    Input::BindButton("Jump", KeyCode::None);
    EXPECT_FALSE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButton("NoSuchButton"));
}

TEST_F(InputTest, TapOnButtonGoesThroughTheResolver) {
    // The 2 after the path is the finger to tap with. The path with a space in it needs its
    // quotes.
    InputScriptPlayer player(
        Script("1 tapbutton \"Canvas/Main Menu/BtnStart\" 2\n3 tapbutton Canvas/Gone\n5 tap 1 1\n"));
    std::vector<std::string> asked;
    player.SetButtonResolver([&](std::string_view path) -> std::optional<glm::vec2> {
        asked.emplace_back(path);
        if (path == "Canvas/Main Menu/BtnStart") return glm::vec2(300, 40);
        return std::nullopt;  // unknown or ambiguous
    });
    auto f1 = player.Sample(1, kDt).touches;
    ASSERT_EQ(f1.size(), 1u);
    EXPECT_EQ(f1[0].fingerId, 2);
    EXPECT_EQ(f1[0].position, glm::vec2(300, 40));
    EXPECT_EQ(player.Sample(2, 2 * kDt).touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(player.ExitCode(), 0);
    player.Sample(3, 3 * kDt);
    EXPECT_TRUE(player.HasError());
    EXPECT_EQ(player.ExitCode(), 2);
    EXPECT_EQ(CountLog("line 2: no single button at path \"Canvas/Gone\"", LogLevel::Error), 1);
    // The error stops the script, so the plain tap due in frame 5 must not happen.
    for (int f = 4; f <= 7; ++f)
        EXPECT_TRUE(player.Sample(f, f * kDt).touches.empty()) << "no action after the error";
    // Each path is asked for once, in its own frame: tapbutton does not wait for a button to turn
    // up.
    EXPECT_EQ(asked, (std::vector<std::string>{"Canvas/Main Menu/BtnStart", "Canvas/Gone"}));
    EXPECT_EQ(CountLog("input script", LogLevel::Error), 1);
}

TEST_F(InputTest, WaitingTapGoesOffWhenTheButtonTurnsUpAndFailsAtItsLimit) {
    InputScriptPlayer player(Script("1 tapwait */BtnLater\n1 tapwait Canvas/Never 0.5\n"));
    // The resolver reads now by reference, so the loops below set the frame it sees.
    int64_t now = 0;
    player.SetWaitResolver([&](std::string_view path) -> std::optional<glm::vec2> {
        if (path == "*/BtnLater" && now >= 30) return glm::vec2(10, 20);
        return std::nullopt;
    });
    std::vector<int64_t> began;
    // The loop leaves now at 30, the first frame in which the resolver knows the button, so the
    // call after it finds the button.
    for (now = 1; now <= 29; ++now) {
        EXPECT_TRUE(player.Sample(now, now * kDt).touches.empty()) << now;
        EXPECT_FALSE(player.IsDone());
    }
    ExpectTouches(player.Sample(30, 30 * kDt).touches, {{0, TouchPhase::Began, {10, 20}, {0, 0}}}, 30);
    EXPECT_FALSE(player.HasError());
    // Half a second after its line came due (frame 1), the other one gives up: one error line.
    ExpectTouches(player.Sample(31, 31 * kDt).touches, {{0, TouchPhase::Ended, {10, 20}, {0, 0}}}, 31);
    EXPECT_EQ(player.ExitCode(), 2);
    EXPECT_EQ(
        CountLog("input script test line 2: no single button to tap at path \"Canvas/Never\" within 0.5 s",
                 LogLevel::Error),
        1);
    // The failed wait must not be reported again in later frames.
    player.Sample(32, 32 * kDt);
    EXPECT_EQ(CountLog("input script", LogLevel::Error), 1);

    // Without a wait resolver a waiting line only ever times out (60 s by default).
    InputScriptPlayer unanswered(Script("1 tapwait Canvas/Ok\n"));
    // The line comes due in frame 1, so 60 s are over in frame 1 + 3600. Up to frame 3600 it is
    // still waiting.
    for (int64_t f = 1; f <= 60 * 60; ++f)
        unanswered.Sample(f, f * kDt);
    EXPECT_FALSE(unanswered.HasError());
    unanswered.Sample(3601, 3601 * kDt);
    EXPECT_TRUE(unanswered.HasError());
}

TEST_F(InputTest, GuiPressWaitsForItsButtonAndFailsAfterSixtySeconds) {
    InputScriptPlayer player(Script("3 gui press \"Play All\"\n1 gui press Never\n"));
    std::vector<std::pair<int64_t, std::string>> asked;
    int64_t now = 0;
    player.SetGuiPressHandler([&](std::string_view text) {
        asked.emplace_back(now, std::string(text));
        // Returning true says that a button took the press. Before frame 5 the handler refuses it,
        // so the player has to ask again in each frame.
        return text == "Play All" && now >= 5;
    });
    for (now = 1; now <= 6; ++now)
        EXPECT_TRUE(player.Sample(now, now * kDt).touches.empty());
    // Never is asked from frame 1 and comes first in each frame, because it was due earlier. Play
    // All is asked in frames 3, 4 and 5 and is done after the last of them.
    const std::vector<std::pair<int64_t, std::string>> want = {
        {1, "Never"},    {2, "Never"}, {3, "Never"},    {3, "Play All"}, {4, "Never"},
        {4, "Play All"}, {5, "Never"}, {5, "Play All"}, {6, "Never"}};
    EXPECT_EQ(asked, want) << "a line that pressed asks no more";
    for (now = 7; now <= 60 * 60; ++now)
        player.Sample(now, now * kDt);
    EXPECT_FALSE(player.HasError());
    player.Sample(3601, 3601 * kDt);
    EXPECT_EQ(player.ExitCode(), 2);
    EXPECT_EQ(
        CountLog("input script test line 2: no GUI button \"Never\" drawn within 60 s", LogLevel::Error), 1);
}

TEST_F(InputTest, ExtraTouchesJoinTheScriptsFrame) {
    // The tap begins in frame 2 and ends in frame 3. Finger 9 from the other surface is there from
    // frame 2 to its Ended in frame 4. Together that gives 0, 2, 2, 1, 0.
    InputScriptPlayer player(Script("2 tap 1 1\n"));
    TouchSurface other;
    player.SetExtraTouches([&] {
        if (Time::FrameCount() == 2) other.Down(9, {50, 50});
        if (Time::FrameCount() == 4) other.Up(9);
        // Called once a frame: EndFrame moves the phases on, so a second call would lose the Began
        // or the Ended.
        return other.EndFrame(Time::RealTime());
    });
    player.AttachToFrameLoop();
    std::vector<int> counts;
    FrameSystems::Add(FramePhase::Animation, "probe", [&] { counts.push_back(Input::TouchCount()); });
    FrameLoop::Step(5, kDt);
    EXPECT_EQ(counts, (std::vector<int>{0, 2, 2, 1, 0}));
}

TEST_F(InputTest, FingerMisuseIsOneErrorAndExitCodeTwo) {
    // The cases are a second down of a held finger, a move of a finger that is not down, a down of
    // finger 0 while a tap without a finger number uses it, and an up without a down. The texts
    // parse; they only fail when they are played.
    const char* scripts[] = {"1 down 0 1 1\n2 down 0 2 2\n", "1 move 3 1 1\n", "1 tap 1 1\n1 down 0 5 5\n",
                             "2 up 1\n"};
    for (const char* text : scripts) {
        ClearLog();
        InputScriptPlayer player(Script(text));
        // Three frames go past the failing line, so an error repeated in each frame would be
        // counted.
        for (int f = 1; f <= 3; ++f)
            player.Sample(f, f * kDt);
        EXPECT_EQ(player.ExitCode(), 2) << text;
        EXPECT_EQ(CountLog("input script test line", LogLevel::Error), 1) << text;
    }
}

TEST_F(InputTest, BadLinesAreOneErrorNamingTheLine) {
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad cases[] = {
        {"1 tap 1\n", "line 1:"},
        {"# ok\n\nx tap 1 1\n", "line 3: bad frame 'x'"},
        {"1 jump 0\n", "unknown action 'jump'"},
        {"1 drag 0 0 1 1 2 2\n", "frame count"},
        {"1 drag 0 3 1 1\n", "at least two points"},
        {"1 key press nokey\n", "unknown key 'nokey'"},
        {"1 key hold a\n", "down, up or press"},
        {"-1s pause\n", "bad time"},
        {"1 down 100 1 1\n", "finger number"},
        {"1 tapbutton \"Canvas/Ok\n", "unclosed quote"},
        {"1 pause now\n", "wrong number of arguments"},
        {"1 tap 540 1e39\n", "expected a point"},  // past the float range
        {"1 tapwait Canvas/Ok 0\n", "positive number of SECONDS"},
        {"1 tapwait Canvas/Ok 5 1\n", "wrong number of arguments"},
        {"1 gui tap Ok\n", "expected 'gui press TEXT'"},
        {"1 gui press\n", "wrong number of arguments"},
        {"1 gui press \"\"\n", "empty button text"},
    };
    for (const Bad& b : cases) {
        ClearLog();
        EXPECT_FALSE(InputScript::Parse(b.text, "bad").has_value()) << b.text;
        // The word bad here is the script name given to Parse. Together with the next check it
        // shows that the single error is also the right one.
        EXPECT_EQ(CountLog("input script bad ", LogLevel::Error), 1) << b.text;
        EXPECT_EQ(CountLog(b.message, LogLevel::Error), 1) << b.text << " wants " << b.message;
    }
    // A file that cannot be read gives no script and one error, just like a text that does not
    // parse.
    ClearLog();
    EXPECT_FALSE(InputScript::Load(TempDir() / "missing.input").has_value());
    EXPECT_EQ(CountLog("cannot be read", LogLevel::Error), 1);
}

TEST_F(InputTest, FixtureReplaysThroughTheFrameLoop) {
    // The path is joined from two literals at compile time, so KM_SOURCE_DIR must be defined as a
    // quoted string.
    std::optional<InputScript> script =
        InputScript::Load(KM_SOURCE_DIR "/tests/engine/input/fixtures/sample.input");
    ASSERT_TRUE(script.has_value());
    EXPECT_EQ(script->Actions().size(), 11u);
    InputScriptPlayer player(std::move(*script));
    // Any button path gets the same point, because there is no user interface here to look in.
    player.SetButtonResolver([](std::string_view) { return std::optional<glm::vec2>(glm::vec2(540, 200)); });
    std::vector<std::string> app;
    FrameLoop::ApplicationPause().Add([&](bool paused) {
        app.push_back(std::to_string(Time::FrameCount()) + (paused ? " pause" : " resume"));
    });
    // The script's pause reaches the frame loop only through this handler. The loop then tells the
    // ApplicationPause listener above, which notes the frame.
    player.SetAppPauseHandler([](bool paused) { FrameLoop::RaisePause(paused); });
    player.AttachToFrameLoop();

    std::vector<int> touchCounts;
    std::vector<int64_t> backFrames;
    // The probe runs in the Animation phase of each frame and reads Input as game code would.
    FrameSystems::Add(FramePhase::Animation, "probe", [&] {
        touchCounts.push_back(Input::TouchCount());
        if (Input::GetKeyDown(KeyCode::Back)) backFrames.push_back(Time::FrameCount());
    });
    FrameLoop::Step(40, kDt);
    EXPECT_FALSE(player.HasError());
    EXPECT_TRUE(player.IsDone());
    // One count for each of the 40 frames. The pause from frame 30 to frame 32 leaves no gap, so
    // the frames go on and the probe runs through it.
    const std::vector<int> want = {1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 1, 0, 0, 0, 0,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(touchCounts, want);
    EXPECT_EQ(backFrames, std::vector<int64_t>{21});
    EXPECT_EQ(app, (std::vector<std::string>{"30 pause", "32 resume"}));
}

TEST_F(InputTest, DumpUiLinesCallTheDumpHandlerInTheirFrame) {
    std::optional<InputScript> script = InputScript::Parse("3 dumpui\n5 dumpui\n");
    ASSERT_TRUE(script.has_value());
    InputScriptPlayer player(std::move(*script));
    std::vector<int64_t> dumps;
    // The handler notes the frame count, which shows that a dump happens in the very frame its
    // line names.
    player.SetDumpHandler([&] { dumps.push_back(Time::FrameCount()); });
    player.AttachToFrameLoop();
    FrameLoop::Step(6, kDt);
    EXPECT_EQ(dumps, (std::vector<int64_t>{3, 5}));
    EXPECT_FALSE(InputScript::Parse("3 dumpui now\n").has_value());  // takes no arguments
}

TEST_F(InputTest, ScreenAndSensorSettings) {
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1080, 1920}));
    EXPECT_TRUE(Screen::SetResolution(1920, 1080));
    // As long as no safe area has been set, it covers the whole screen and follows a new
    // resolution.
    EXPECT_EQ(Screen::SafeArea(), (ScreenRect{0, 0, 1920, 1080}));
    Screen::SetSafeArea({0, 0, 1920, 1000});
    EXPECT_LT(Screen::SafeArea().height, Screen::Height());
    // A width of 0 is refused with a false result and one error.
    EXPECT_FALSE(Screen::SetResolution(0, 10));
    EXPECT_EQ(CountLog("resolution must be positive", LogLevel::Error), 1);
    EXPECT_FALSE(Input::IsGyroEnabled());
    Input::SetGyroEnabled(true);
    Input::SetAcceleration({0.5f, 0, -0.5f});
    EXPECT_EQ(Input::Acceleration(), glm::vec3(0.5f, 0, -0.5f));
    // Screen and Input each have their own reset, and both must bring back the values checked at
    // the start.
    Screen::Reset();
    Input::Reset();
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_FALSE(Input::IsGyroEnabled());
}

}  // namespace
}  // namespace km
