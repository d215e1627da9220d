/*
 * Scripted touches go through the engine's frame loop, and the tests check which start, drag and
 * end callbacks come out, in which frame and at which position. A test changes the touch surface
 * and steps one frame; the fixture's input system turns the surface into that frame's input, and
 * the bound handlers append text lines to a log. The log is cleared before a step, so a comparison
 * covers one frame only. Drag state is read through static functions and is therefore shared by
 * every manager in a test. The last test reads the touch queries against the same surface.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "engine/input/InputFrame.h"
#include "engine/input/Screen.h"
#include "engine/input/TouchSurface.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/input/DragProcessor.h"
#include "frame/input/InputHelper.h"
#include "frame/input/InputManager.h"
#include "support/EngineTest.h"

namespace {

using Qel::Util::DragProcessor;
using Qel::Util::InputHelper;
using Qel::Util::InputManager;
using Qel::Util::MoveEndStatus;

// Whole coordinates print without decimals, so (100, 200, 0) becomes "100,200,0", the form the
// expected log lines use.
std::string Pos(const glm::vec3& p) {
    return fmt::format("{},{},{}", p.x, p.y, p.z);
}

// Feeds a scripted touch screen to the engine's input each frame and records the drag handlers
// of one InputManager.
class DragTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Runs inside each step's input phase, so a surface change made before Frame() is seen in
        // that same frame: Down at 100,200 and one step already give the start line.
        km::FrameSystems::Add(km::FramePhase::Input, "test-touch", [this] {
            km::InputFrame f;
            f.touches = surface.EndFrame(km::Time::RealTime());
            km::Input::BeginFrame(f);
        });
        km::GameObject* obj = km::GameObject::Create("Shooter");
        // Kept as a handle and resolved with Get() at each use, because one test destroys the
        // owning object.
        manager = obj->AddComponent<InputManager>()->GetHandleAs<InputManager>();
        Bind(manager.Get(), "");
    }

    // Several managers write to the same log, so the tag tells their lines apart; the fixture's
    // own manager uses none. The tag is captured by value because the handlers outlive this call.
    void Bind(InputManager* m, const std::string& tag) {
        m->SetEvent([this, tag](glm::vec3 p) { log.push_back(tag + "start " + Pos(p)); },
                    [this, tag](glm::vec3 p) { log.push_back(tag + "drag " + Pos(p)); },
                    [this, tag](glm::vec3 p) {
                        log.push_back(tag + "end " + Pos(p));
                        return MoveEndStatus::Loosing;
                    });
    }

    std::vector<std::string> Frame() {
        // Lines logged between two steps are lost here, so a test that triggers a handler outside
        // a step has to read the log before calling Frame().
        log.clear();
        km::FrameLoop::Step(1);
        return log;
    }

    km::TouchSurface surface;
    km::Handle<InputManager> manager;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(DragTest, TouchDownMoveAndLiftGiveStartStepsAndAnEndInTheFirstFrameWithoutTouch) {
    surface.Down(0, {100, 200});
    EXPECT_EQ(Frame(), Log({"start 100,200,0"}));
    EXPECT_TRUE(DragProcessor::IsDragging());
    EXPECT_EQ(DragProcessor::DragStartPos(), glm::vec3(100, 200, 0));

    surface.Move(0, {110, 230});
    EXPECT_EQ(Frame(), Log({"drag 110,230,0"}));
    EXPECT_EQ(Frame(), Log({"drag 110,230,0"}));  // held still: still a step

    surface.Up(0);
    EXPECT_EQ(Frame(), Log({"drag 110,230,0"}));  // the lift frame still lists the touch
    // No touch is left to read, so the end carries the position of the last drag step.
    EXPECT_EQ(Frame(), Log({"end 110,230,0"}));
    EXPECT_FALSE(DragProcessor::IsDragging());
    EXPECT_EQ(DragProcessor::DragStartPos(), glm::vec3(0.0f));
    EXPECT_EQ(Frame(), Log());
}

TEST_F(DragTest, ASecondFingerStartsNothingAndStepsFollowTheFirst) {
    surface.Down(0, {10, 10});
    Frame();
    surface.Down(1, {500, 500});
    EXPECT_EQ(Frame(), Log({"drag 10,10,0"}));
    surface.Move(1, {600, 600});
    // Finger 1 moves first and further in the same frame, yet the step still reports finger 0,
    // which began the drag.
    surface.Move(0, {20, 20});
    EXPECT_EQ(Frame(), Log({"drag 20,20,0"}));
}

TEST_F(DragTest, UndoTouchEndsSilentlyAndWaitsForANewTouchDown) {
    surface.Down(0, {10, 10});
    Frame();
    // Cancelling keeps the start position, while a normal end sets it back to zero. The finger is
    // still down in the next frame, and that alone must not start a new drag.
    DragProcessor::UndoTouch();
    EXPECT_EQ(DragProcessor::DragStartPos(), glm::vec3(10, 10, 0));
    EXPECT_EQ(Frame(), Log());
    surface.Up(0);
    // The first frame still lists the lifted touch and the second has none; only then does the
    // next touch down count as new.
    Frame();
    Frame();
    surface.Down(0, {30, 40});
    EXPECT_EQ(Frame(), Log({"start 30,40,0"}));
}

TEST_F(DragTest, ForceDraggingWithoutATouchStartsAtZeroAndEndsNextFrame) {
    // The start handlers run inside this call, not in a frame step, so the log is read directly.
    // With no touch the position is zero, and the next step ends the drag because it finds no
    // touch.
    manager.Get()->ForceDragging();
    EXPECT_EQ(log, Log({"start 0,0,0"}));
    EXPECT_EQ(Frame(), Log({"end 0,0,0"}));
}

TEST_F(DragTest, SwitchedOffADragFreezesAndEndsOnceSwitchedOnWithoutTouch) {
    surface.Down(0, {10, 10});
    Frame();
    surface.Move(0, {15, 15});
    Frame();
    // While switched off, the processor ignores the lift too, so the drag stays open. The end
    // comes in the first frame after switching on, at 15,15, the last position it had handled.
    DragProcessor::SetActivated(false);
    surface.Up(0);
    EXPECT_EQ(Frame(), Log());
    EXPECT_EQ(Frame(), Log());
    EXPECT_TRUE(DragProcessor::IsDragging());
    DragProcessor::SetActivated(true);
    EXPECT_EQ(Frame(), Log({"end 15,15,0"}));

    // In watch mode a fresh touch down gives no start, although the processor is switched on.
    DragProcessor::SetWatchMode(true);
    surface.Down(0, {1, 1});
    EXPECT_EQ(Frame(), Log());
}

TEST_F(DragTest, HandlersOfADestroyedOwnerAreDroppedNeverCalled) {
    // A second manager on another object keeps its own handlers alive.
    auto* other = km::GameObject::Create("Other")->AddComponent<InputManager>();
    Bind(other, "other ");
    // Both managers register in one static list, hence two entries.
    EXPECT_EQ(DragProcessor::OnDragStart().Count(), 2u);

    km::GameObject::Destroy(manager.Get()->GetGameObject());
    surface.Down(0, {5, 6});
    EXPECT_EQ(Frame(), Log({"other start 5,6,0"}));
    // The dead owner's entry is gone after the start event has been raised, so the count drops
    // from 2 to 1.
    EXPECT_EQ(DragProcessor::OnDragStart().Count(), 1u);
    surface.Up(0);
    // The lift frame still gives a drag step, so its lines are skipped and the end is expected one
    // frame later.
    Frame();
    EXPECT_EQ(Frame(), Log({"other end 5,6,0"}));

    // An unbound handler lives until removed; a removed one is never called.
    int calls = 0;
    // No owner is tied to this handler, so the token is the only way to take it out. The first
    // forced start raises the count to 1, and the second comes after the removal and leaves it
    // there.
    auto token = DragProcessor::OnDragStart().Add([&](glm::vec3) { ++calls; });
    other->ForceDragging();
    DragProcessor::OnDragStart().Remove(token);
    other->ForceDragging();
    EXPECT_EQ(calls, 1);
}

TEST_F(DragTest, SetEventReplacesTheHandlersAndClearAllRemovesEverything) {
    InputManager* m = manager.Get();
    // A null handler registers nothing but still displaces the earlier one, so the start list
    // becomes empty.
    m->SetEvent(
        nullptr, [this](glm::vec3) { log.push_back("new drag"); }, nullptr);
    EXPECT_TRUE(DragProcessor::IsActivated());
    EXPECT_EQ(DragProcessor::OnDragStart().Count(), 0u);
    surface.Down(0, {1, 1});
    // The drag does start in this frame, only without a handler to report it; the following frame
    // logs the first step.
    EXPECT_EQ(Frame(), Log());
    EXPECT_EQ(Frame(), Log({"new drag"}));

    DragProcessor::SetAllowMoveInShoot(true);
    DragProcessor::ClearAll();
    EXPECT_FALSE(DragProcessor::IsActivated());
    EXPECT_FALSE(DragProcessor::AllowMoveInShoot());
    EXPECT_TRUE(DragProcessor::IsDragging());  // left as it was
    EXPECT_EQ(DragProcessor::OnDragging().Count(), 0u);

    // Clearing a manager after everything was removed must not switch the processor on again.
    m->Clear();
    EXPECT_FALSE(DragProcessor::IsActivated());
}

TEST_F(DragTest, TouchQueries) {
    // Set before the 0 to 1 position is read, which depends on it: 1080/1080 and 1920/1920 give
    // 1,1 for a touch in the far corner.
    km::Screen::SetResolution(1080, 1920);
    EXPECT_EQ(InputHelper::TouchPos(), glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(InputHelper::TouchDeltaRev(), 1.0f);
    surface.Down(0, {1080, 1920});
    Frame();
    EXPECT_TRUE(InputHelper::IsPress());
    EXPECT_TRUE(InputHelper::IsPressed());
    EXPECT_EQ(InputHelper::TouchPos01(), glm::vec3(1, 1, 0));
    // The Began frame's delta time is 0: the quotient is infinite, so 1.
    EXPECT_FLOAT_EQ(InputHelper::TouchDeltaRev(), 1.0f);
    surface.Down(1, {10, 20});
    Frame();
    EXPECT_EQ(InputHelper::touchCount(), 2);
    EXPECT_EQ(InputHelper::TouchPosArray(), (std::vector<glm::vec3>{{1080, 1920, 0}, {10, 20, 0}}));
    surface.Up(0);
    // The lift of finger 0 is reported although finger 1 is still down.
    Frame();
    EXPECT_TRUE(InputHelper::IsUped());
}

}  // namespace
