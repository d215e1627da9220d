// Handles, destruction and the component hooks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>

#include "SceneTestSupport.h"
#include "engine/scene/SceneWorld.h"
#include "engine/schedule/Routine.h"
#include "engine/schedule/Timers.h"
#include "support/AllocCounter.h"

namespace km::test {
namespace {

using V = std::vector<std::string>;

// Destroy works in two stages: handles read null from the call on, while the teardown hooks and
// the freeing wait for the flush point of the next frame. The test reads the handles in both
// stages and again after new objects have taken over the slots.
TEST_F(SceneTest, HandlesReadNullFromDestroyOnAndStayNullAfterSlotReuse) {
    GameObject* a = GameObject::Create("a");
    auto* rec = a->AddComponent<Recorder>();
    Handle<GameObject> ha = a->GetHandle();
    Handle<Recorder> hc = rec->GetHandleAs<Recorder>();
    Handle<Component> hbase = hc;  // upcast keeps the id
    const int32_t id = a->GetInstanceId();
    EXPECT_GT(id, 0);
    // The component is made after its object, and ids grow in order of creation.
    EXPECT_GT(rec->GetInstanceId(), id);

    GameObject::Destroy(a);
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_EQ(hc.Get(), nullptr);
    EXPECT_EQ(hbase.Get(), nullptr);
    // The raw pointer may still be read here because the memory lasts until the flush point. After
    // the Step below, only the handles may be used.
    EXPECT_EQ(a->GetInstanceId(), id);  // ids are never reused: they keep reading the same
    EXPECT_EQ(GameObject::Find("a"), nullptr);
    GameObject::Destroy(a);  // twice: harmless
    // Only the creation hooks so far: neither Destroy call has run a teardown hook.
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));

    FrameLoop::Step(1);
    EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));

    // The freed slots are reused by new objects; the old handles stay null, ids are new.
    GameObject* b = GameObject::Create("b");
    auto* rb = b->AddComponent<Recorder>();
    // Same slot index as the old handle, so the index alone cannot tell the two objects apart; ha
    // has to stay null although its slot is in use again.
    EXPECT_EQ(b->GetHandle().Id().index, ha.Id().index);
    EXPECT_EQ(ha.Get(), nullptr);
    EXPECT_EQ(hc.Get(), nullptr);
    EXPECT_EQ(b->GetHandle().Get(), b);
    EXPECT_EQ(rb->GetHandleAs<Recorder>().Get(), rb);
    EXPECT_GT(b->GetInstanceId(), id);
    EXPECT_EQ(HandleCast<UpdateOnly>(rb->GetHandle()).Get(), nullptr);  // wrong type reads null
}

TEST_F(SceneTest, InstanceIdsKeepTheirValueInsideTheTeardownHooks) {
    struct Case {
        const char* name;
        // Takes both the object and its component so that one signature fits the three cases; each
        // case uses the one it destroys.
        void (*destroy)(GameObject* o, Recorder* c);
    };
    // Registries keyed by id look the object up from its own OnDisable/OnDestroy.
    const Case cases[] = {
        {"Destroy", [](GameObject* o, Recorder*) { GameObject::Destroy(o); }},
        {"DestroyImmediate", [](GameObject* o, Recorder*) { GameObject::DestroyImmediate(o); }},
        {"Destroy the component", [](GameObject*, Recorder* c) { GameObject::Destroy(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::Create("o");
        auto* rec = o->AddComponent<Recorder>();
        const int32_t objectId = o->GetInstanceId();
        const int32_t componentId = rec->GetInstanceId();
        std::vector<int32_t> seen;
        // Adds two ids per call, the object's and then the component's. It runs once in OnDisable
        // and once in OnDestroy, which gives the four values expected below.
        auto look = [&](Recorder& self) {
            seen.push_back(self.GetGameObject()->GetInstanceId());
            seen.push_back(self.GetInstanceId());
        };
        rec->onDisable = look;
        rec->onDestroy = look;
        c.destroy(o, rec);
        // Reaches the flush point for the two deferred cases. After DestroyImmediate the hooks
        // have already run, and this frame must not add them a second time.
        FrameLoop::Step(1);
        EXPECT_EQ(seen, (std::vector<int32_t>{objectId, componentId, objectId, componentId}));
        // In the component case the object itself is still alive, so the world is emptied before
        // the next case.
        SceneWorld::Reset();
    }
}

// Freeing the whole world (a reset, or the end of the process) runs no hooks, but destructors
// still run: one that resolves a handle finds null, whether the target goes before it or after.
TEST_F(SceneTest, HandlesReadNullInDestructorsWhenTheWorldIsFreed) {
    // Resolves its two handles while it is being destroyed and notes for each whether it found
    // anything.
    struct Peeker : Component {
        Handle<Component> component;
        Handle<GameObject> object;
        std::vector<bool>* resolved = nullptr;
        ~Peeker() override {
            // A peeker that was given no list stays silent.
            if (!resolved) return;
            resolved->push_back(component.Get() != nullptr);
            resolved->push_back(object.Get() != nullptr);
        }
    };
    // The target is made once before the peeker and once after it, so the result cannot rest on
    // the order in which the world frees its objects.
    for (const bool targetFirst : {true, false}) {
        SCOPED_TRACE(targetFirst ? "target made first" : "target made after");
        GameObject* target = targetFirst ? GameObject::Create("target") : nullptr;
        auto* peeker = GameObject::Create("peeker")->AddComponent<Peeker>();
        if (!target) target = GameObject::Create("target");
        peeker->component = target->AddComponent<Plain>()->GetHandle();
        peeker->object = target->GetHandle();
        std::vector<bool> resolved;
        peeker->resolved = &resolved;
        // The destructors run inside this call and write to the local vector, which therefore has
        // to be alive until the call returns.
        SceneWorld::Reset();
        EXPECT_EQ(resolved, (std::vector<bool>{false, false}));
    }
}

TEST_F(SceneTest, TeardownRunsChildrenFirstAtTheFlushPoint) {
    GameObject* root = GameObject::Create("root");
    GameObject* kid = GameObject::Create("kid");
    GameObject* grandkid = GameObject::Create("grandkid");
    kid->GetTransform().SetParent(&root->GetTransform());
    grandkid->GetTransform().SetParent(&kid->GetTransform());
    for (auto* o : {root, kid, grandkid})
        o->AddComponent<Recorder>();
    // Drops the Awake and OnEnable lines, so that the list below holds teardown hooks only.
    Take();

    GameObject::Destroy(root);
    // Destroying the root covers its descendants at once: the kid's handle is null before any
    // flush.
    EXPECT_EQ(kid->GetHandle().Get(), nullptr);
    EXPECT_EQ(root->GetTransform().GetChildCount(), 0);  // child lists skip destroyed objects
    EXPECT_EQ(SceneManager::GetActiveScene()->GetRootCount(), 0);
    FrameLoop::Step(1);
    // Deepest first, and each object finishes both of its hooks before its parent begins, so a
    // parent's teardown runs after that of its children.
    EXPECT_EQ(Take(), (V{"grandkid.OnDisable", "grandkid.OnDestroy", "kid.OnDisable", "kid.OnDestroy",
                         "root.OnDisable", "root.OnDestroy"}));
    EXPECT_EQ(SceneWorld::LiveObjectCount(), 0u);
}

TEST_F(SceneTest, TheCreatedCountKeepsDestroyedObjectsAndAResetClearsIt) {
    // Read first, so that objects made before this point do not matter. a and b add two, and
    // destroying both takes nothing off; only the reset brings the count to 0.
    const uint64_t before = SceneWorld::CreatedObjectCount();
    GameObject* a = GameObject::Create("a");
    GameObject::Create("b")->GetTransform().SetParent(&a->GetTransform());
    GameObject::Destroy(a);
    FrameLoop::Step(1);
    EXPECT_EQ(SceneWorld::LiveObjectCount(), 0u);
    EXPECT_EQ(SceneWorld::CreatedObjectCount(), before + 2);
    SceneWorld::Reset();
    EXPECT_EQ(SceneWorld::CreatedObjectCount(), 0u);
}

TEST_F(SceneTest, DestroyImmediateRunsTheHooksAtOnce) {
    GameObject* a = GameObject::Create("a");
    a->AddComponent<Recorder>();
    Take();
    GameObject::DestroyImmediate(a);
    // No frame has been stepped: both hooks ran inside the call.
    EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
    GameObject::DestroyImmediate(a);  // twice: the memory is freed at the flush point, not before
    // The cast gives the null pointer its type; a null object is accepted and nothing happens.
    GameObject::DestroyImmediate(static_cast<GameObject*>(nullptr));
    FrameLoop::Step(1);
    // The flush frees the memory but does not run the hooks again, in spite of the second call.
    EXPECT_TRUE(Take().empty());
}

TEST_F(SceneTest, DestroyAfterSecondsWaitsOnGameTime) {
    GameObject* a = GameObject::Create("a");
    Handle<GameObject> h = a->GetHandle();
    Timers::DestroyAfter(a, 0.5);
    // At half speed 0.5 s of game time takes 60 steps of 1/60 s. A wait on unscaled time would
    // already end after 30 steps, and the check after 59 would fail.
    Time::SetTimeScale(0.5);
    FrameLoop::Step(59, 1.0 / 60);  // 0.4917 s of game time
    EXPECT_NE(h.Get(), nullptr);
    FrameLoop::Step(1, 1.0 / 60);  // 0.5 s
    EXPECT_EQ(h.Get(), nullptr);
}

TEST_F(SceneTest, InactiveObjectsCreatedHookWaitsForItsFirstActivation) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child");
    child->GetTransform().SetParent(&parent->GetTransform());
    EXPECT_FALSE(child->IsActiveInHierarchy());
    // The object's own flag is untouched; only the state in the hierarchy follows the parent.
    EXPECT_TRUE(child->IsActiveSelf());
    auto* rec = child->AddComponent<Recorder>();
    FrameLoop::Step(2);
    // Neither AddComponent nor two whole frames may wake a component below an inactive parent.
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(rec->HasStarted());

    parent->SetActive(true);
    // Awake and OnEnable run inside SetActive; Start waits for the next frame.
    EXPECT_EQ(Take(), (V{"child.Awake", "child.OnEnable"}));
    FrameLoop::Step(1);
    EXPECT_EQ(Take(), (V{"child.Start", "child.Update", "child.LateUpdate"}));

    parent->SetActive(false);
    parent->SetActive(true);  // Awake and Start only once
    EXPECT_EQ(Take(), (V{"child.OnDisable", "child.OnEnable"}));

    // A destroyed object that never woke gets no hooks at all.
    GameObject* sleeper = GameObject::Create("sleeper");
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>();
    GameObject::Destroy(sleeper);
    FrameLoop::Step(1);
    // The child from above is still active and writes its own lines, so the journal is searched
    // for the name and not expected to be empty.
    for (auto& line : Take())
        EXPECT_EQ(line.find("sleeper"), std::string::npos) << line;
}

TEST_F(SceneTest, DisabledComponentGetsNoFrameHooksAndStartsWhenEnabled) {
    GameObject* a = GameObject::Create("a");
    auto* rec = a->AddComponent<Recorder>();
    // The object is active, so Awake and OnEnable have already run in AddComponent, and switching
    // off runs OnDisable at once. Start is still owed and comes only in the first frame after the
    // component is enabled again.
    rec->SetEnabled(false);
    FrameLoop::Step(2);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    rec->SetEnabled(true);
    FrameLoop::Step(1);
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// Writes nothing before its first wait, so starting it leaves no line in the journal. After that
// it writes once in the routine phase and once at the end of the frame.
Routine RoutineAndEndOfFrame() {
    for (;;) {
        co_await NextFrame{};
        Journal().push_back("routine");
        co_await WaitEndOfFrame{};
        Journal().push_back("end of frame");
    }
}

// Arms itself again from its own callback. With a delay of 0 it still fires once a frame, because
// a timer made while timers run waits for the next frame; otherwise this would never end.
void TimerEveryFrame() {
    Timers::DelayedCall(
        [] {
            Journal().push_back("timer");
            TimerEveryFrame();
        },
        0.0);
}

TEST_F(SceneTest, FrameOrderAndTheFirstRunRule) {
    // The whole frame of FrameLoop.h, each phase seen once. dt 0.02 = one fixed step per frame.
    Time::SetFixedDeltaTime(0.02);
    GameObject* a = GameObject::Create("a");
    auto* rec = a->AddComponent<Recorder>();
    rec->onUpdate = [](Recorder&) {
        // Limits the extra object to the first frame, so that the second shows the plain order.
        if (Time::FrameCount() != 1) return;
        // Awake and OnEnable run inside AddComponent, in the middle of a's Update; OnDisable and
        // OnDestroy wait for the flush point. In between, the doomed object gets no frame hook.
        GameObject::Destroy(GameObject::Create("doomed")->AddComponent<Recorder>()->GetGameObject());
    };
    FrameSystems::Add(FramePhase::Input, "input", [&] { Journal().push_back("input"); });
    // Added before "physics" but with order 10 against 0: within a phase the lower number runs
    // first, whatever the order of the Add calls.
    FrameSystems::Add(
        FramePhase::Physics, "contacts", [&] { Journal().push_back("contacts"); }, 10);
    FrameSystems::Add(
        FramePhase::Physics, "physics", [&] { Journal().push_back("physics"); }, 0);
    FrameSystems::Add(FramePhase::Tweens, "tweens", [&] { Journal().push_back("tweens"); });
    FrameSystems::Add(FramePhase::Animation, "anim", [&] { Journal().push_back("anim"); });
    FrameSystems::Add(FramePhase::Flush, "flush", [&] { Journal().push_back("flush"); });
    Routines::Start(a, RoutineAndEndOfFrame());
    TimerEveryFrame();
    // A scene load asked for before frame 1 completes at its flush point; what its building
    // destroys is flushed again before the flush systems.
    SceneManager::Register("Extra", [](Scene&) {
        Journal().push_back("scene built");
        GameObject::Destroy(GameObject::Create("built")->AddComponent<Recorder>()->GetGameObject());
    });
    SceneManager::LoadSceneAsync("Extra", LoadMode::Additive);
    // Drops the a.Awake and a.OnEnable lines written while setting up.
    Take();
    FrameLoop::Step(2, 0.02);
    // Start comes before the first FixedUpdate and is missing in frame 2. The objects destroyed in
    // Update are flushed before the scene is built, and "flush" comes after the teardown of both.
    EXPECT_EQ(Take(),
              (V{// frame 1
                 "input", "a.Start", "a.FixedUpdate", "physics", "contacts", "a.Update", "doomed.Awake",
                 "doomed.OnEnable", "routine", "timer", "tweens", "anim", "a.LateUpdate", "end of frame",
                 "doomed.OnDisable", "doomed.OnDestroy", "scene built", "built.Awake", "built.OnEnable",
                 "built.OnDisable", "built.OnDestroy", "flush",
                 // frame 2
                 "input", "a.FixedUpdate", "physics", "contacts", "a.Update", "routine", "timer", "tweens",
                 "anim", "a.LateUpdate", "end of frame", "flush"}));
}

TEST_F(SceneTest, ComponentsMadeInsideAFramePassStartInTheNextFrame) {
    GameObject* a = GameObject::Create("a");
    auto* rec = a->AddComponent<Recorder>();
    // Lets the hook create b only once, although it runs again in the second frame.
    bool made = false;
    rec->onUpdate = [&](Recorder& self) {
        if (made) return;
        made = true;
        GameObject* b = GameObject::Create("b");
        b->AddComponent<Recorder>();  // created hook inside the call; no frame hook this frame
    };
    FrameLoop::Step(1, 0.01);  // no fixed step
    EXPECT_EQ(Take(),
              (V{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    FrameLoop::Step(1, 0.01);
    // b starts before any Update of its first frame. The frame then goes hook by hook and not
    // object by object: both Updates, then both LateUpdates.
    EXPECT_EQ(Take(), (V{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(SceneTest, DestroyAndAddFromInsideHooks) {
    struct Case {
        const char* name;
        // Name of the object whose hooks are counted; it is the start of its journal lines.
        std::string victim;
        void (*act)(Recorder& self, GameObject* other);
        bool secondUnderFirst = false;  // "second" is a child of "first"
        bool hooksNow = false;          // DestroyImmediate: the teardown hooks run inside the call
    };
    // Destroying from a hook: the victim gets no hook from the Destroy call to the flush point,
    // where OnDisable then OnDestroy run exactly once; no frame hook after it.
    const Case cases[] = {
        {"destroy other in Update", "second", [](Recorder&, GameObject* o) { GameObject::Destroy(o); }},
        {"destroy self in Update", "first",
         [](Recorder& s, GameObject*) { GameObject::Destroy(s.GetGameObject()); }},
        {"destroy other now", "second", [](Recorder&, GameObject* o) { GameObject::DestroyImmediate(o); },
         false, true},
        {"destroy own component", "first", [](Recorder& s, GameObject*) { GameObject::Destroy(&s); }},
        {"destroy a child, then deactivate its parent", "second",
         [](Recorder& s, GameObject* o) {
             GameObject::Destroy(o);
             s.GetGameObject()->SetActive(false);
         },
         true},
        {"destroy own component, then deactivate its object", "first",
         [](Recorder& s, GameObject*) {
             GameObject::Destroy(&s);
             s.GetGameObject()->SetActive(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* first = GameObject::Create("first");
        GameObject* second = GameObject::Create("second");
        if (c.secondUnderFirst) second->GetTransform().SetParent(&first->GetTransform());
        auto* r1 = first->AddComponent<Recorder>();
        second->AddComponent<Recorder>();
        // Gets Start and a first Update out of the way before the acting hook is set, so that the
        // next journal holds only the frame in which it acts.
        FrameLoop::Step(1, 0.01);
        Take();
        Handle<GameObject> secondHandle = second->GetHandle();
        // Takes a handle and not a pointer, because the hook may run again in the last frame, when
        // the second object is freed. The handle then reads null, and destroying null has to do
        // nothing.
        r1->onUpdate = [secondHandle, act = c.act](Recorder& self) {
            act(self, secondHandle.Get());
            // Marks the end of the action: a hook written before this line ran inside the Destroy
            // call, one written after it ran later.
            Journal().push_back("acted");
        };
        FrameLoop::Step(1, 0.01);
        auto j = Take();
        // Stops here on an empty journal, as front() on an empty vector is undefined.
        ASSERT_FALSE(j.empty());
        EXPECT_EQ(j.front(), "first.Update");
        // The first object is already inside its Update when it acts, so as a victim it has one
        // line. The second would be updated after it and is gone by then.
        EXPECT_EQ(std::count(j.begin(), j.end(), c.victim + ".Update"), c.victim == "first" ? 1 : 0);
        EXPECT_EQ(std::count(j.begin(), j.end(), c.victim + ".LateUpdate"), 0);
        EXPECT_EQ(std::count(j.begin(), j.end(), c.victim + ".OnDisable"), 1);
        EXPECT_EQ(std::count(j.begin(), j.end(), c.victim + ".OnDestroy"), 1);
        const auto acted = std::find(j.begin(), j.end(), "acted");
        const auto disabled = std::find(j.begin(), j.end(), c.victim + ".OnDisable");
        // Also covers the two cases that deactivate after destroying: SetActive(false) must not
        // run OnDisable early on a component that is already destroyed.
        EXPECT_EQ(disabled < acted, c.hooksNow) << "OnDisable ran inside the acting hook";
        // In the deferred cases OnDestroy has to follow OnDisable directly, with no hook of
        // another object between them.
        if (!c.hooksNow && disabled != j.end()) {
            ASSERT_NE(disabled + 1, j.end());
            EXPECT_EQ(*(disabled + 1), c.victim + ".OnDestroy");
        }
        FrameLoop::Step(1, 0.01);
        auto later = Take();
        EXPECT_EQ(std::count(later.begin(), later.end(), c.victim + ".Update"), 0);
        // The object that was not destroyed would otherwise live on and write into the next case,
        // where the same names are used again.
        SceneWorld::Reset();
        Take();
    }

    // Adding a component from a hook: it is awoken inside the AddComponent call and starts next frame.
    GameObject* host = GameObject::Create("host");
    auto* rec = host->AddComponent<Recorder>();
    rec->onStart = [](Recorder& self) { self.GetGameObject()->AddComponent<Extra>(); };
    FrameLoop::Step(1, 0.01);
    // The added component wakes inside the Start hook. It gets neither Start nor Update in this
    // frame, although the Update pass is still to come.
    EXPECT_EQ(Take(), (V{"host.Awake", "host.OnEnable", "host.Start", "extra.Awake", "extra.OnEnable",
                         "host.Update", "host.LateUpdate"}));
    FrameLoop::Step(1, 0.01);
    EXPECT_EQ(Take(),
              (V{"extra.Start", "host.Update", "extra.Update", "host.LateUpdate", "extra.LateUpdate"}));
}

TEST_F(SceneTest, OnlyComponentsWithAFrameHookEnterItsList) {
    // The mask is read from the type alone, with no object made. A type without frame hooks gives
    // 0 and so enters no list.
    EXPECT_EQ(detail::HookMaskOf<Plain>(), 0u);
    EXPECT_EQ(detail::HookMaskOf<UpdateOnly>(), static_cast<uint32_t>(kHookUpdate));
    // Recorder also has Awake, Start, OnEnable and the teardown hooks, but these set no bit: the
    // mask holds just the three hooks that run in frames.
    EXPECT_EQ(detail::HookMaskOf<Recorder>(),
              static_cast<uint32_t>(kHookUpdate | kHookLateUpdate | kHookFixedUpdate));
}

// Ticks once per frame, because one round passes through both waits. The counter belongs to the
// caller and has to outlive the routine.
Routine Looping(int* ticks) {
    for (;;) {
        ++*ticks;
        co_await NextFrame{};
        co_await WaitEndOfFrame{};
    }
}

// A wait far longer than the test, so the routine stays pending in all measured frames.
Routine LongWait() {
    co_await WaitSeconds{1e6};
}

// The benchmark's object: moves itself every frame and has a late hook.
class Mover : public Component {
public:
    void Update() override { GetTransform().SetLocalPosition(GetTransform().GetLocalPosition() + step); }
    void LateUpdate() override { ++late; }
    glm::vec3 step{0.001f, 0.0f, 0.0f};
    int late = 0;
};

TEST(AllocCounterTest, CountsMallocOnEveryThread) {
    // A counter that misses allocations would let every zero-allocation test pass.
    AllocScope scope;
    // Allocates on another thread, which a counter kept per thread would miss. The join makes sure
    // that the thread has finished before the count is read.
    std::thread([] { std::free(std::malloc(24)); }).join();
    const size_t afterThread = scope.Count();
    // A lower bound, since the cost of starting a thread differs between platforms.
    EXPECT_GE(afterThread, 2u);  // the thread's own start-up and the malloc
    auto p = std::make_unique<int>(1);
    EXPECT_GT(scope.Count(), afterThread) << "operator new reaches malloc";
}

TEST_F(SceneTest, SteadyFramesAllocateNothing) {
    // The benchmark's scene: 1,000 objects with frame and late hooks that write their transforms,
    // 100 looping routines, 200 pending waits (100 routines, 100 timers), and a system.
    Time::SetFixedDeltaTime(0.02);
    int ticks = 0;
    std::vector<Mover*> movers;
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = GameObject::Create("o");
        movers.push_back(o->AddComponent<Mover>());
        // A second component without frame hooks, so the objects also carry one that is in none of
        // the hook lists.
        o->AddComponent<Plain>();
        if (i < 100) Routines::Start(o, Looping(&ticks));
        if (i < 100) Routines::Start(o, LongWait());
        if (i < 100) Timers::DelayedCall([] {}, 1e6);
    }
    int systemCalls = 0;
    FrameSystems::Add(FramePhase::Physics, "count", [&] { ++systemCalls; });
    // Warm-up: the Start hooks and the first growth of lists happen here, before the counting
    // begins.
    FrameLoop::Step(5);
    const glm::vec3 before = movers.back()->GetTransform().GetLocalPosition();
    // Opened after the position has been read, so that only the 100 frames below lie between here
    // and the check.
    AllocScope scope;
    FrameLoop::Step(100);
    EXPECT_EQ(scope.Count(), 0u);
    // 100 routines tick once a frame, so the measured frames alone give 100 * 100 = 10,000 and the
    // warm-up lifts the total above that. This shows that the frames did real work and did not
    // stay free of allocations by doing nothing.
    EXPECT_GT(ticks, 100 * 100);
    EXPECT_GT(systemCalls, 50);
    // Exactly one LateUpdate per frame: 5 warm-up frames and 100 measured ones.
    EXPECT_EQ(movers.back()->late, 105);
    // 100 measured frames of 0.001 each; the tolerance takes up the rounding of the repeated float
    // sums.
    EXPECT_NEAR(movers.back()->GetTransform().GetLocalPosition().x - before.x, 0.1f, 1e-4f);
}

}  // namespace
}  // namespace km::test
