// Scene loading: event order, keep-across-loads, scene membership, async loads.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/core/Trace.h"
#include "engine/schedule/Routine.h"

namespace km::test {
namespace {

using V = std::vector<std::string>;

// Drives SceneManager through single, additive and async loads and compares the resulting journal
// with an exact list. SetUp registers three scenes whose root carries a Recorder and adds handlers
// for three scene events, so component hooks and scene events land in one journal in the order
// they happened. Take() returns the journal and empties it, so each comparison covers only what
// happened since the previous Take. A plain LoadScene has done its work when it returns; the async
// load needs a FrameLoop::Step.
class SceneLoadTest : public SceneTest {
protected:
    void SetUp() override {
        // Runs first because it clears the journal and sets the fixed step to 1000 s, which keeps
        // FixedUpdate lines out of the expected lists.
        SceneTest::SetUp();
        // Each scene: one root with a recorder, labelled "<scene>/<object>".
        for (const char* name : {"Menu", "Field", "Overlay"}) {
            SceneManager::Register(name, [name](Scene&) {
                GameObject* o = GameObject::Create(std::string(name) + "Root");
                o->AddComponent<Recorder>();
            });
        }
        // prev is null for the first scene loaded. In a later single load its name is read after
        // that scene's sceneUnloaded line, so the Scene object must still exist then.
        SceneManager::ActiveSceneChanged().Add([](const Scene* prev, const Scene* cur) {
            Journal().push_back("activeSceneChanged(" + (prev ? prev->GetName() : std::string("null")) + "," +
                                cur->GetName() + ")");
        });
        SceneManager::SceneLoaded().Add([](const Scene* s, LoadMode mode) {
            Journal().push_back("sceneLoaded(" + s->GetName() +
                                (mode == LoadMode::Single ? ",single)" : ",additive)"));
        });
        SceneManager::SceneUnloaded().Add(
            [](const Scene* s) { Journal().push_back("sceneUnloaded(" + s->GetName() + ")"); });
    }
};

TEST_F(SceneLoadTest, SingleAndAdditiveLoadsRaiseTheirEventsInOrder) {
    std::vector<std::string> trace;
    Trace::Enable([&](std::string_view line) { trace.emplace_back(line); });

    ASSERT_NE(SceneManager::LoadScene("Menu"), nullptr);  // the first scene: same events, nothing unloaded
    EXPECT_EQ(Take(), (V{"MenuRoot.Awake", "MenuRoot.OnEnable", "activeSceneChanged(null,Menu)",
                         "sceneLoaded(Menu,single)"}));

    ASSERT_NE(SceneManager::LoadScene("Overlay", LoadMode::Additive), nullptr);
    EXPECT_EQ(Take(), (V{"OverlayRoot.Awake", "OverlayRoot.OnEnable", "sceneLoaded(Overlay,additive)"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->GetName(), "Menu");
    EXPECT_EQ(SceneManager::GetSceneCount(), 2);

    // A single load replaces every loaded scene, the additive one included. The objects of both
    // scenes get OnDisable and OnDestroy before the first sceneUnloaded, and both scenes are gone
    // before FieldRoot wakes.
    Scene* field = SceneManager::LoadScene("Field");
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(Take(),
              (V{"MenuRoot.OnDisable", "MenuRoot.OnDestroy", "OverlayRoot.OnDisable", "OverlayRoot.OnDestroy",
                 "sceneUnloaded(Menu)", "sceneUnloaded(Overlay)", "FieldRoot.Awake", "FieldRoot.OnEnable",
                 "activeSceneChanged(Menu,Field)", "sceneLoaded(Field,single)"}));
    EXPECT_EQ(SceneManager::GetSceneCount(), 1);
    EXPECT_EQ(GameObject::Find("MenuRoot"), nullptr);
    // Only the single loads of Menu and Field leave a trace line; the additive load between them
    // leaves none.
    EXPECT_EQ(trace, (V{"f0 scene Menu", "f0 scene Field"}));

    ClearLog();
    // An unknown name is refused before anything is torn down, so the Field pointer taken above is
    // still the active scene.
    EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(CountLog("not known"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene(), field);  // nothing was unloaded
}

TEST_F(SceneLoadTest, KeptObjectsSurviveAndReparentedOnesDieWithTheirNewScene) {
    SceneManager::LoadScene("Menu");
    GameObject* kept = GameObject::Create("kept");
    EXPECT_EQ(kept->GetScene(), SceneManager::GetActiveScene());  // run-time objects join the active scene
    GameObject* keptChild = GameObject::Create("keptChild");
    keptChild->GetTransform().SetParent(&kept->GetTransform());
    ASSERT_TRUE(SceneManager::KeepAcrossLoads(kept));
    EXPECT_EQ(keptChild->GetScene(), SceneManager::GetKeepScene());
    ClearLog();
    EXPECT_FALSE(SceneManager::KeepAcrossLoads(keptChild));  // roots only
    EXPECT_EQ(CountLog("root objects only"), 1);

    GameObject* moved = GameObject::Create("moved");
    ASSERT_TRUE(SceneManager::KeepAcrossLoads(moved));

    SceneManager::LoadScene("Field");
    EXPECT_EQ(GameObject::Find("kept"), kept);
    EXPECT_EQ(GameObject::Find("keptChild"), keptChild);
    GameObject* fieldRoot = GameObject::Find("FieldRoot");
    ASSERT_NE(fieldRoot, nullptr);
    moved->GetTransform().SetParent(&fieldRoot->GetTransform());  // now part of Field
    EXPECT_EQ(moved->GetScene()->GetName(), "Field");

    // A handle, because the raw pointer must not be used once the load has destroyed the object.
    Handle<GameObject> movedHandle = moved->GetHandle();
    SceneManager::LoadScene("Menu");
    EXPECT_EQ(movedHandle.Get(), nullptr);
    EXPECT_EQ(GameObject::Find("kept"), kept);
    EXPECT_EQ(SceneManager::FindFirst<Recorder>()->GetGameObject()->GetName(), "MenuRoot");
}

TEST_F(SceneLoadTest, AsyncLoadCompletesAtTheFlushOfTheNextFrame) {
    SceneManager::LoadScene("Menu");
    // Frame 1 gives MenuRoot its Start, so frame 2 shows only Update and LateUpdate before the
    // load.
    FrameLoop::Step(1);
    Take();
    auto op = SceneManager::LoadSceneAsync("Field");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(op->Progress(), 0.0f);
    std::vector<int64_t> resumed;
    GameObject* waiter = GameObject::Create("waiter");
    // The load in frame 2 destroys the objects of Menu; a waiter left there would take its routine
    // with it.
    SceneManager::KeepAcrossLoads(waiter);
    // Both values are parameters because a coroutine copies its parameters into its frame, while a
    // lambda's captures stay in the lambda object.
    auto body = [](std::shared_ptr<SceneLoadOperation> op, std::vector<int64_t>* out) -> Routine {
        co_await WaitAsync{op};
        out->push_back(Time::FrameCount());
    };
    Routines::Start(waiter, body(op, &resumed));
    FrameLoop::Step(1);  // frame 2: loaded at its flush point
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(op->GetScene(), SceneManager::GetActiveScene());
    EXPECT_EQ(Take(), (V{"MenuRoot.Update", "MenuRoot.LateUpdate", "MenuRoot.OnDisable", "MenuRoot.OnDestroy",
                         "sceneUnloaded(Menu)", "FieldRoot.Awake", "FieldRoot.OnEnable",
                         "activeSceneChanged(Menu,Field)", "sceneLoaded(Field,single)"}));
    // Frame 2 finished the load too late for its own wait checks, so the waiter resumes in frame
    // 3.
    FrameLoop::Step(1);
    EXPECT_EQ(resumed, (std::vector<int64_t>{3}));
}

TEST_F(SceneLoadTest, UnloadingAnAdditiveSceneDestroysOnlyItsObjects) {
    SceneManager::LoadScene("Menu");
    Scene* overlay = SceneManager::LoadScene("Overlay", LoadMode::Additive);
    Take();
    ASSERT_TRUE(SceneManager::UnloadScene(overlay));
    EXPECT_EQ(Take(), (V{"OverlayRoot.OnDisable", "OverlayRoot.OnDestroy", "sceneUnloaded(Overlay)"}));
    ClearLog();
    EXPECT_FALSE(SceneManager::UnloadScene(SceneManager::GetActiveScene()));  // the last one stays
    EXPECT_EQ(CountLog("last loaded scene"), 1);
}

TEST_F(SceneLoadTest, ALoadFromInsideAFrameHookIsSafe) {
    SceneManager::LoadScene("Menu");
    auto* rec = GameObject::Find("MenuRoot")->GetComponent<Recorder>();
    // This lambda is stored in the recorder that the load destroys, so the component's memory has
    // to last until the hook returns.
    rec->onUpdate = [](Recorder& self) {
        SceneManager::LoadScene("Field");
        // The caller's own object is destroyed but still readable until the flush point.
        EXPECT_FALSE(self.IsAlive());
        EXPECT_EQ(self.GetGameObject()->GetName(), "MenuRoot");
    };
    Take();
    FrameLoop::Step(2);
    // MenuRoot gets no LateUpdate, since it died during Update of frame 1. FieldRoot's single
    // Start, Update and LateUpdate belong to frame 2: a scene loaded in mid-frame joins the loop
    // from the next one.
    EXPECT_EQ(Take(), (V{"MenuRoot.Start", "MenuRoot.Update", "MenuRoot.OnDisable", "MenuRoot.OnDestroy",
                         "sceneUnloaded(Menu)", "FieldRoot.Awake", "FieldRoot.OnEnable",
                         "activeSceneChanged(Menu,Field)", "sceneLoaded(Field,single)", "FieldRoot.Start",
                         "FieldRoot.Update", "FieldRoot.LateUpdate"}));
}

}  // namespace
}  // namespace km::test
