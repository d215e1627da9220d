/*
 * Compares the singleton bases by when an instance appears, which one wins and what ends its life.
 * The plain ones are built on first use and dropped by the fixture's reset, while the component
 * ones live on game objects and follow object and scene lifetimes. Small test classes count
 * constructions and hook calls in static or global counters. Those counters outlive the instances,
 * so SetUp clears them before each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/loop/FrameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/MonoAsyncTask.h"
#include "frame/core/CorvaneSingleton.h"
#include "frame/core/MonoSingleton.h"
#include "frame/core/Singleton.h"
#include "src/frame/FrameFixture.h"

namespace {

// Atomic because the constructor that raises it may run on any of the racing threads, and a plain
// counter could miss a second construction.
std::atomic<int> gBuilt{0};

class Hidden : public Singleton<Hidden> {
public:
    int value = 0;

private:
    // The constructor is private so that only the base can build an instance. The base needs this
    // friendship to do so.
    friend class Singleton<Hidden>;
    Hidden() { ++gBuilt; }
};

class Open : public TarvoSingleton<Open> {
public:
    Open() = default;
    int value = 0;
};

// Counts awakenings to tell a newly made instance from one that was merely found again.
class Counted : public MonoSingleton<Counted> {
public:
    void OnAwake() override { ++awakes; }
    static inline int awakes = 0;
};

// Counts both hooks, so the tests can see that each new instance awakens and that the hook after
// destruction is held back while quitting.
class Latest : public VolatileMonoSingleton<Latest> {
public:
    void OnAwaken() override { ++awakens; }
    void OnAfterDestroy() override { ++after; }
    static inline int awakens = 0;
    static inline int after = 0;
};

class SceneBound : public corvane::Singleton<SceneBound> {};
class Lasting : public corvane::PersistentSingleton<Lasting> {};

class SingletonTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        gBuilt = 0;
        Counted::awakes = 0;
        Latest::awakens = Latest::after = 0;
        km::SceneManager::Register("Other", [](km::Scene&) {});
    }
};

TEST_F(SingletonTest, PlainSingletonsAreMadeOnceEvenFromRacingThreadsAndResetGivesANewOne) {
    std::vector<Hidden*> seen(8, nullptr);
    std::vector<std::thread> threads;
    // The index is captured by value because the loop variable changes while the threads start.
    // Each thread writes only its own slot, so no lock is needed, and the joins come before the
    // reading.
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { seen[i] = &Hidden::Instance(); });
    for (auto& t : threads)
        t.join();
    for (Hidden* p : seen)
        EXPECT_EQ(p, seen[0]);
    EXPECT_EQ(gBuilt, 1);

    Hidden::Instance().value = 7;
    Open::Instance().value = 9;
    ResetAll();
    // Must ask without creating. Calling Instance() here would build a new object and hide whether
    // the reset had dropped the old one.
    EXPECT_EQ(Hidden::InstanceIfMade(), nullptr);
    EXPECT_EQ(Hidden::Instance().value, 0);
    EXPECT_EQ(Open::Instance().value, 0);
    // One construction from the race and one after the reset. The count would be higher if the
    // lookup above had built something too.
    EXPECT_EQ(gBuilt, 2);
}

TEST_F(SingletonTest, MonoAsyncTaskInTheSceneIsTheInstanceAndASecondOneDestroysItsObject) {
    km::SceneManager::Register("WithQueue", [](km::Scene&) {
        km::GameObject::Create("Queue")->AddComponent<MonoAsyncTask>();
        km::GameObject::Create("Second")->AddComponent<MonoAsyncTask>();
    });
    km::SceneManager::LoadScene("WithQueue");
    // The instance comes from the scene: the first component to awaken claimed the place, so no
    // object had to be made for it.
    MonoAsyncTask* q = MonoAsyncTask::Instance();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->GetGameObject()->GetName(), "Queue");
    EXPECT_EQ(km::GameObject::Find("Second"), nullptr);             // destroyed at once
    EXPECT_EQ(km::GameObject::Find("_MonoAsyncTask"), nullptr);     // nothing made
    EXPECT_EQ(km::FrameSystems::Count(km::FramePhase::Input), 1u);  // only the first drains
}

TEST_F(SingletonTest, MonoSingletonMakesANamedObjectWhenNoneExistsAndAgainAfterItDies) {
    Counted* first = Counted::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->GetName(), "_Counted");
    EXPECT_EQ(Counted::awakes, 1);
    EXPECT_EQ(Counted::Instance(), first);
    km::GameObject::Destroy(first->GetGameObject());
    // The destroyed instance must stop counting at once, with no frame stepped in between. This
    // lookup never creates one, so null is the honest answer.
    EXPECT_EQ(Counted::Instance_noneCreate(), nullptr);
    Counted* second = Counted::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->GetGameObject(), nullptr);
    EXPECT_EQ(Counted::awakes, 2);
}

TEST_F(SingletonTest, VolatileSingletonFollowsTheLatestAndAnOlderOneLeavesItInPlace) {
    Latest* a = km::GameObject::Create("A")->AddComponent<Latest>();
    Latest* b = km::GameObject::Create("B")->AddComponent<Latest>();
    EXPECT_EQ(Latest::awakens, 2);
    // The newest instance takes over, but the older one stays alive and isn't destroyed as a
    // duplicate.
    EXPECT_EQ(Latest::Instance_noneCreate(), b);
    km::GameObject::DestroyImmediate(a->GetGameObject());
    // An older instance that dies must clear the shared pointer only if it still points to itself.
    // Otherwise b would be lost here.
    EXPECT_EQ(Latest::Instance_noneCreate(), b);
    EXPECT_EQ(Latest::after, 1);
    // Raised before b is destroyed, so the count stays at the 1 that came from a.
    km::FrameLoop::RaiseQuit();
    km::GameObject::DestroyImmediate(b->GetGameObject());
    EXPECT_EQ(Latest::Instance_noneCreate(), nullptr);
    EXPECT_EQ(Latest::after, 1);  // not while quitting
}

TEST_F(SingletonTest, CorvaneSingletonIsNewAfterASceneChangeAndThePersistentOneStays) {
    SceneBound* bound = SceneBound::instance();
    Lasting* lasting = Lasting::instance();
    ASSERT_NE(bound, nullptr);
    // The id is saved before the load destroys the component. Comparing addresses later could
    // mislead, since the new object may land in the same memory.
    const int32_t boundId = bound->GetInstanceId();
    ASSERT_NE(lasting, nullptr);
    EXPECT_EQ(SceneBound::instance(), bound);
    km::SceneManager::LoadScene("Other");
    EXPECT_EQ(SceneBound::instanceIfMade(), nullptr);
    SceneBound* again = SceneBound::instance();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->GetInstanceId(), boundId);
    // The new instance belongs to the scene that is current when it is asked for, so it will go
    // with that scene in turn.
    EXPECT_EQ(again->GetGameObject()->GetScene()->GetName(), "Other");
    EXPECT_EQ(Lasting::instance(), lasting);
    EXPECT_TRUE(lasting->GetGameObject()->GetScene()->IsKeepAcrossLoads());
}

}  // namespace
