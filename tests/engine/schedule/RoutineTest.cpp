// Routines: timing of every wait, stopping, and hosts.
#include "engine/schedule/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// Checks in which frame each kind of wait resumes and what ends a routine early. A test starts a
// coroutine on a host object, steps FrameLoop by whole frames, then compares the frame numbers
// collected in marks, or a counter the body raises, with exact values. Routines::Start runs the
// body up to its first wait, so that part belongs to the moment of the call and not to the next
// frame. Table-driven tests call ResetAll before each case, so frame numbers begin again, and then
// create a new host.
class RoutineTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        host = GameObject::Create("host");
    }
    // Frame numbers at which the routine passed each of its marks.
    std::vector<int64_t> marks;
    GameObject* host = nullptr;
    void Mark() { marks.push_back(Time::FrameCount()); }
};

// Leaves three marks: at the start, after the end-of-frame waits and after the frame wait. An
// end-of-frame wait begun within a frame ends in that same frame, so 3 of them begun in frame 1
// end in frames 1, 2 and 3.
Routine Waits(RoutineTest* t, int endOfFrames, int framesAfter) {
    t->marks.push_back(Time::FrameCount());
    for (int i = 0; i < endOfFrames; ++i)
        co_await WaitEndOfFrame{};
    t->marks.push_back(Time::FrameCount());
    co_await WaitFrames{framesAfter};
    t->marks.push_back(Time::FrameCount());
}

TEST_F(RoutineTest, EndOfFrameWaitsThenAFrameWait) {
    struct Case {
        int endOfFrames;
        int64_t continuesIn;
    };
    // Started in frame 1: three end-of-frames end in frame 3, the next-frame wait continues in 4.
    for (Case c : {Case{3, 4}, Case{8, 9}}) {
        SCOPED_TRACE(c.endOfFrames);
        ResetAll();
        host = GameObject::Create("host");
        marks.clear();
        // The routine has to start inside frame 1, not before it, so that the first end-of-frame
        // wait ends in frame 1. The system runs in each frame, and the frame test limits it to one
        // start.
        FrameSystems::Add(FramePhase::Input, "starter", [&] {
            if (Time::FrameCount() == 1) Routines::Start(host, Waits(this, c.endOfFrames, 1));
        });
        FrameLoop::Step(12);
        EXPECT_EQ(marks, (std::vector<int64_t>{1, c.continuesIn - 1, c.continuesIn}));
    }
}

TEST_F(RoutineTest, BodyRunsInsideStartUpToItsFirstWait) {
    std::vector<std::string> order;
    auto body = [](std::vector<std::string>* o) -> Routine {
        o->push_back("body before wait");
        co_await NextFrame{};
        o->push_back("body after wait");
    };
    order.push_back("before start");
    RoutineHandle h = Routines::Start(host, body(&order), "r");
    order.push_back("after start");
    EXPECT_EQ(order, (std::vector<std::string>{"before start", "body before wait", "after start"}));
    EXPECT_TRUE(Routines::IsRunning(h));
    FrameLoop::Step(1);
    EXPECT_EQ(order.back(), "body after wait");
    EXPECT_FALSE(Routines::IsRunning(h));

    // A body with no wait is done before Start returns.
    auto quick = [](int* n) -> Routine {
        ++*n;
        co_return;
    };
    int n = 0;
    // The handle of a routine that finished inside Start can still be queried and reports not
    // running.
    EXPECT_FALSE(Routines::IsRunning(Routines::Start(host, quick(&n))));
    EXPECT_EQ(n, 1);
}

// One routine per wait kind: clang 14 crashes splitting a coroutine that awaits in both
// branches of an if.
Routine WaitGameSecondsAndMark(RoutineTest* t, double seconds) {
    co_await WaitSeconds{seconds};
    t->Mark();
}

Routine WaitRealSecondsAndMark(RoutineTest* t, double seconds) {
    co_await WaitRealSeconds{seconds};
    t->Mark();
}

TEST_F(RoutineTest, SecondWaitsResumeInTheRightFrame) {
    struct Case {
        const char* name;
        double seconds;
        double timeScale;
        bool real;
        int64_t frame;  // -1: not within 300 frames
    };
    // Each frame lasts 1/60 s. At scale 0.5 it adds 1/120 s of game time, so 2 s take 240 frames;
    // 0.5 s of real time take 30 frames at any scale.
    const Case cases[] = {
        {"2 s at scale 0.5", 2.0, 0.5, false, 240},
        {"2 s at scale 1", 2.0, 1.0, false, 120},
        {"0 s waits for the next frame", 0.0, 1.0, false, 1},
        {"scale 0 holds game time", 0.1, 0.0, false, -1},
        {"scale 0 leaves real time", 0.5, 0.0, true, 30},
        {"real time ignores the scale", 1.0, 0.5, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        host = GameObject::Create("host");
        marks.clear();
        Time::SetTimeScale(c.timeScale);
        Routines::Start(
            host, c.real ? WaitRealSecondsAndMark(this, c.seconds) : WaitGameSecondsAndMark(this, c.seconds));
        EXPECT_TRUE(marks.empty());  // never inside the call
        FrameLoop::Step(300, 1.0 / 60);
        if (c.frame < 0) {
            EXPECT_TRUE(marks.empty());
        } else {
            EXPECT_EQ(marks, (std::vector<int64_t>{c.frame}));
        }
    }
}

TEST_F(RoutineTest, PredicateAsyncAndRoutineWaitsAreCheckedFromTheNextFrame) {
    struct Op : AsyncOperation {
        bool done = false;
        float Progress() const override { return done ? 1.0f : 0.5f; }
        bool IsDone() const override { return done; }
    };
    auto op = std::make_shared<Op>();
    int checks = 0;
    auto predicate = [](int* checks, RoutineTest* t) -> Routine {
        // The predicate is called once per frame, in frames 1, 2 and 3, and the third call makes
        // the count 3 and ends the wait.
        co_await WaitUntil([checks] { return ++*checks >= 3; });
        t->Mark();
    };
    auto async = [](std::shared_ptr<Op> op, RoutineTest* t) -> Routine {
        co_await WaitAsync{op};
        t->Mark();
    };
    Routines::Start(host, predicate(&checks, this));
    RoutineHandle a = Routines::Start(host, async(op, this));
    auto waiter = [](RoutineHandle other, RoutineTest* t) -> Routine {
        co_await WaitRoutine{other};
        t->Mark();
    };
    // Started after the routine it waits on. The expected last mark depends on this order, as it
    // is checked later in the same pass.
    Routines::Start(host, waiter(a, this));
    EXPECT_EQ(checks, 0);
    FrameLoop::Step(3);  // the predicate is true on its third check, in frame 3
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(marks, (std::vector<int64_t>{3}));
    // Set between frames 3 and 4, so the next check of the operation is the one in frame 4.
    op->done = true;
    // Async done seen in frame 4; the routine waiting on that one comes later in the same pass
    // (start order) and sees it ended in frame 4 as well.
    FrameLoop::Step(3);
    EXPECT_EQ(marks, (std::vector<int64_t>{3, 4, 4}));
}

// What a wait condition sees when it ends its own routine from inside the check.
struct Probe {
    // Raised when a local in the coroutine frame is destroyed. A value above 0 during the check
    // means the frame was freed while its own wait condition was still running.
    int frameLocalsDestroyed = 0;
    bool endedWhileChecking = false;
    void (*act)(GameObject* host, RoutineHandle self) = nullptr;
    GameObject* host = nullptr;
    // Filled in only after Start returns, so the wait condition must not be checked inside Start.
    RoutineHandle self;
};

// A local of this type makes the end of a coroutine frame visible: its destructor runs when the
// frame is destroyed, whether the body finished or was stopped.
struct CountsDestruction {
    int* count;
    ~CountsDestruction() { ++*count; }
};

struct EndsItself : AsyncOperation {
    Probe* probe = nullptr;
    float Progress() const override { return 0; }
    bool IsDone() const override {
        Probe* p = probe;
        p->act(p->host, p->self);
        p->endedWhileChecking = p->frameLocalsDestroyed > 0;
        // Reports the operation as still pending, so nothing but act can end the routine.
        return false;
    }
};

Routine EndedByItsPredicate(Probe* probe) {
    CountsDestruction local{&probe->frameLocalsDestroyed};
    co_await WaitUntil([probe] {
        Probe* p = probe;  // the lambda lives in the frame: read it before acting
        p->act(p->host, p->self);
        p->endedWhileChecking = p->frameLocalsDestroyed > 0;
        // Reports the wait as satisfied, to show that an ended routine is not resumed even then.
        return true;
    });
    ++probe->frameLocalsDestroyed;  // never reached: the routine has ended
}

Routine EndedByItsOperation(Probe* probe, const EndsItself* op) {
    CountsDestruction local{&probe->frameLocalsDestroyed};
    // The operation is passed by reference and lives on the test's stack, so it has to outlast the
    // wait.
    co_await WaitAsync{*op};
    ++probe->frameLocalsDestroyed;
}

TEST_F(RoutineTest, AWaitConditionThatEndsItsOwnRoutineEndsItOnceAfterTheCheck) {
    struct Case {
        const char* name;
        void (*act)(GameObject* host, RoutineHandle self);
        bool async;
    };
    const Case cases[] = {
        {"predicate destroys the host", [](GameObject* h, RoutineHandle) { GameObject::Destroy(h); }, false},
        {"predicate deactivates the host", [](GameObject* h, RoutineHandle) { h->SetActive(false); }, false},
        {"predicate stops its routine", [](GameObject*, RoutineHandle r) { Routines::Stop(r); }, false},
        {"operation destroys the host", [](GameObject* h, RoutineHandle) { GameObject::Destroy(h); }, true},
        {"operation stops its routine", [](GameObject*, RoutineHandle r) { Routines::Stop(r); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        Probe probe;
        probe.act = c.act;
        probe.host = GameObject::Create("host");
        // Two of the actions destroy the host, so later code asks this handle before touching the
        // object.
        Handle<GameObject> hostHandle = probe.host->GetHandle();
        EndsItself op;
        op.probe = &probe;
        probe.self = Routines::Start(
            probe.host, c.async ? EndedByItsOperation(&probe, &op) : EndedByItsPredicate(&probe));
        // The action runs in the first check, in frame 1, so the routine must still be running
        // here.
        ASSERT_TRUE(Routines::IsRunning(probe.self));
        FrameLoop::Step(1);
        EXPECT_FALSE(probe.endedWhileChecking) << "the frame was destroyed under the running check";
        // Exactly one: 0 would mean the frame leaked, and 2 that the body went on past its wait or
        // the local was destroyed twice.
        EXPECT_EQ(probe.frameLocalsDestroyed, 1);
        EXPECT_FALSE(Routines::IsRunning(probe.self));
        EXPECT_EQ(Routines::RunningCount(), 0u);
        if (GameObject* h = hostHandle.Get()) {
            EXPECT_EQ(Routines::HostedCount(h), 0);
        }
        // Further frames must neither check the ended routine again nor destroy its frame a second
        // time.
        FrameLoop::Step(2);
        EXPECT_EQ(probe.frameLocalsDestroyed, 1);
    }
}

Routine Forever(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
    }
}

struct Plain : Component {};

TEST_F(RoutineTest, HostDeactivationAndDestroyStopRoutinesButDisablingAComponentDoesNot) {
    struct Case {
        const char* name;
        void (*act)(GameObject* host, GameObject* child, Component* comp);
        bool survives;
    };
    const Case cases[] = {
        {"disable a component", [](GameObject*, GameObject*, Component* c) { c->SetEnabled(false); }, true},
        {"deactivate the host", [](GameObject* h, GameObject*, Component*) { h->SetActive(false); }, false},
        {"deactivate the parent", [](GameObject*, GameObject* p, Component*) { p->SetActive(false); }, false},
        {"destroy the host", [](GameObject* h, GameObject*, Component*) { GameObject::Destroy(h); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAll();
        GameObject* parent = GameObject::Create("parent");
        GameObject* h = GameObject::Create("host");
        h->GetTransform().SetParent(&parent->GetTransform());
        Component* comp = h->AddComponent<Plain>();
        Handle<GameObject> hostHandle = h->GetHandle();
        int ticks = 0;
        RoutineHandle r = Routines::Start(comp->GetGameObject(), Forever(&ticks), "forever");
        FrameLoop::Step(2);
        // One tick inside Start and one in each of the two frames. A surviving routine adds two
        // more in the next two frames, which makes 5.
        EXPECT_EQ(ticks, 3);
        // The second argument is the host's parent, so deactivating it has to reach the host
        // through the hierarchy.
        c.act(h, parent, comp);
        EXPECT_EQ(Routines::IsRunning(r), c.survives);
        FrameLoop::Step(2);
        EXPECT_EQ(ticks, c.survives ? 5 : 3);
        // The handle is tested first because h dangles once the host is destroyed. Activating both
        // objects undoes either kind of deactivation.
        if (!c.survives && hostHandle.Get()) {
            h->SetActive(true);
            parent->SetActive(true);
            FrameLoop::Step(1);
            EXPECT_EQ(ticks, 3);  // reactivation does not bring it back
        }
    }
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefusedWithOneLine) {
    host->SetActive(false);
    int ticks = 0;
    ClearLog();
    // Forever raises its counter before its first wait, so 0 ticks prove that neither creating the
    // coroutine nor the refused Start ran any of the body.
    RoutineHandle r = Routines::Start(host, Forever(&ticks), "blink");
    EXPECT_TRUE(r.IsNull());
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(CountLog("inactive", LogLevel::Error), 1);
    EXPECT_EQ(Routines::RunningCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleNameAndHostIsIdempotent) {
    int a = 0, b = 0, c = 0;
    RoutineHandle ha = Routines::Start(host, Forever(&a), "a");
    Routines::Start(host, Forever(&b), "b");
    GameObject* other = GameObject::Create("other");
    Routines::Start(other, Forever(&c), "b");
    Routines::Stop(ha);
    Routines::Stop(ha);
    // Stopping an ended routine or a null handle does nothing.
    Routines::Stop(RoutineHandle{});
    Routines::StopByName(host, "b");  // only this host's "b"
    FrameLoop::Step(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    // One tick from Start and one from the frame; the routine named "b" on the other host was not
    // stopped.
    EXPECT_EQ(c, 2);
    Routines::StopAll(other);
    FrameLoop::Step(1);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(Routines::RunningCount(), 0u);
    EXPECT_EQ(Routines::HostedCount(host), 0);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
    struct Box {
        RoutineHandle self;
        int after = 0;
    } box;
    auto body = [](Box* b) -> Routine {
        // This wait lets Start return and box.self be assigned before the body reads it.
        co_await NextFrame{};
        Routines::Stop(b->self);
        ++b->after;  // still runs: the stop takes effect at the next wait
        co_await NextFrame{};
        ++b->after;
    };
    box.self = Routines::Start(host, body(&box));
    FrameLoop::Step(3);
    EXPECT_EQ(box.after, 1);
    EXPECT_FALSE(Routines::IsRunning(box.self));
}

TEST_F(RoutineTest, FrameWaitsCountFrames) {
    auto body = [](RoutineTest* t) -> Routine {
        co_await WaitFrames{3};
        t->Mark();
        co_await WaitFrames{0};  // counts as 1
        t->Mark();
    };
    Routines::Start(host, body(this));
    // Started before frame 1, three frames end in frame 3. The zero wait then resumes in frame 4;
    // without the minimum of one frame the second mark would also be 3.
    FrameLoop::Step(6);
    EXPECT_EQ(marks, (std::vector<int64_t>{3, 4}));
}

}  // namespace
}  // namespace km::test
