// The small test components: the snapping scroll bar, the line drawer, the frame-rate sampler,
// the level switch, the rotations and easing lines, following, forces, the toggles by the
// selected label, the shadow projector's target and the unzip run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/progress/PlayerProxy.h"
#include "data/store/DataCore.h"
#include "engine/camera/Camera.h"
#include "engine/camera/PostRender.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/gui/Gui.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/SettingsFile.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShadowDrawTarget.h"
#include "engine/render/StaticBatching.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SelectedObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "frame/core/Core.h"
#include "src/data/PlayerFixture.h"
#include "src/tools/ResArchive.h"
#include "tools/SmallTools/GLDrawLines.h"
#include "tools/SmallTools/MotionTools.h"
#include "tools/SmallTools/SceneTools.h"
#include "tools/SmallTools/ShootFps.h"
#include "tools/SmallTools/StatuimProfilerTest.h"

namespace {

namespace fs = std::filesystem;
using km::GameObject;

// Every test starts in a freshly loaded scene named "Empty" whose builder does nothing, so a test
// makes the objects it needs itself, directly or through Make. The component under test is then
// driven in one of three ways: a direct method call, a simulated button press, or stepped frames.
class SmallToolsTest : public corvane::test::PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        km::Layers::Load(std::string(KM_SOURCE_DIR) + "/content/layers.json");
        km::SceneManager::Register("Empty", [](km::Scene&) {});
        km::SceneManager::LoadScene("Empty");
    }
    // An inactive object, so fields set before its activation are seen by the created hook.
    template <class T>
    T* Make(const std::string& name, GameObject** out = nullptr) {
        GameObject* go = GameObject::Create(name);
        // Must come before AddComponent: on an active object the component would wake at once,
        // with default fields. The caller sets the fields and then activates the object, or leaves
        // it asleep and calls a method directly.
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        if (out) *out = go;
        return c;
    }
};

TEST_F(SmallToolsTest, TheScrollBarSnapsToItsStops) {
    // The component under test is written ::Test in full because inside a fixture the bare name
    // Test means the gtest base class.
    km::Scrollbar* bar = GameObject::Create("bar")->AddComponent<km::Scrollbar>();
    ::Test* snap = bar->GetGameObject()->AddComponent<::Test>();
    snap->m_Scrollbar = bar->GetHandleAs<km::Scrollbar>();
    struct Case {
        float value;
        float stop;
    };
    // The stops lie a quarter apart, and a value exactly halfway goes to the lower one: 0.125
    // gives 0 and 0.875 gives 0.75, while 0.1251 already gives 0.25. Both halfway values are exact
    // in binary, so rounding cannot tip them over.
    for (const Case& c : {Case{0.125f, 0.0f}, Case{0.1251f, 0.25f}, Case{0.6f, 0.5f}, Case{0.875f, 0.75f},
                          Case{0.9f, 1.0f}}) {
        SCOPED_TRACE(c.value);
        // Placed without notifying, so that the release on the next line is what starts the move.
        bar->SetValueWithoutNotify(c.value);
        snap->OnPointerUp({});
        km::FrameLoop::Step(120);
        EXPECT_FALSE(snap->moving);
        // Compared exactly, so a finished move has to land on the stop itself and not merely come
        // close to it.
        EXPECT_EQ(bar->GetValue(), c.stop);
    }
    // A press stops the move where it is.
    snap->OnButtonClick(1);
    // The last case left the bar at 1, and button 1 sends it towards 0. Two frames are too few to
    // arrive, so the press catches it on the way, which is why the held value must still be above
    // 0.
    km::FrameLoop::Step(2);
    snap->OnPointerDown({});
    const float held = bar->GetValue();
    km::FrameLoop::Step(30);
    EXPECT_EQ(bar->GetValue(), held);
    EXPECT_GT(held, 0.0f);
    // An unknown button logs and goes back to the old target.
    snap->OnButtonClick(0);
    EXPECT_EQ(CountLog("!!!!!", km::LogLevel::Error), 1);
    // The target is still the 0 that button 1 set, because neither the press nor the unknown
    // button replaced it. The frames that follow finish the interrupted move down to it.
    EXPECT_EQ(snap->targetValue, 0.0f);
    km::FrameLoop::Step(120);
    EXPECT_EQ(bar->GetValue(), 0.0f);
}

TEST_F(SmallToolsTest, TheLineDrawerRecordsOneBatchPerSegmentAndClearsLater) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<km::Camera>();
    GLDrawLines* lines = GameObject::Create("lines")->AddComponent<GLDrawLines>();
    EXPECT_EQ(lines->lineMat->GetShaderName(), "Lines/Colored_Blended");
    // Neither of these two points is stored: one is the origin itself, the other lies 0.005 from
    // it on x and y. The three points added next are far from the origin and 10 or 20 units apart,
    // and all are kept.
    lines->addPoint({0, 0, 0});
    lines->addPoint({0.005f, 0.005f, 0});
    EXPECT_TRUE(lines->points.empty());
    for (glm::vec3 p : {glm::vec3(10, 10, 0), glm::vec3(20, 10, 0), glm::vec3(20, 30, 0)})
        lines->addPoint(p);
    EXPECT_EQ(lines->gizmosPoints.size(), 3u);
    km::FrameLoop::Step(1);
    const auto& batches = km::GlLines::LastFrame();
    // Three points make two segments, (10,10) to (20,10) and (20,10) to (20,30). This has to be an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].vertices.size(), 2u);
    EXPECT_EQ(batches[0].color, km::GlLines::kRed);
    // Segments share their joints: batch i starts at points[i], where the batch before it ended.
    EXPECT_EQ(batches[1].vertices[0], lines->points[1]);
    // The call only sets the clearing going. All three points are still there 170 frames later and
    // gone after 190, and the gizmo list is emptied as well.
    lines->clearPoint();
    km::FrameLoop::Step(170);
    EXPECT_EQ(lines->points.size(), 3u);
    km::FrameLoop::Step(20);
    EXPECT_TRUE(lines->points.empty());
    EXPECT_TRUE(lines->gizmosPoints.empty());
}

TEST_F(SmallToolsTest, TheFrameRateSamplerAveragesItsHalfSecondRates) {
    // The sampler is one shared instance, so its state carries over from one step of this test to
    // the next. The order of the Start and End calls therefore matters.
    ShootFps& fps = ShootFps::Instance();
    EXPECT_EQ(fps.End(), 0) << "without Start";
    fps.Start();
    // A run with no samples has nothing to average and must give 0.
    EXPECT_EQ(fps.End(), 0) << "no Update yet";
    fps.Start();
    // 25 frames of 1/60 s are about 0.42 s, short of the first half-second period. Each Update
    // still adds a sample, and it is 0 as long as no period has been completed.
    for (int i = 0; i < 25; ++i) {
        km::FrameLoop::Step(1, 1.0 / 60);
        fps.Update();
    }
    EXPECT_EQ(fps.allFps, std::vector<int>(25, 0)) << "the first half second";
    // 31 frames make the first period's rate 62; 44 samples of 62 after 25 of 0 average 39.5.
    for (int i = 0; i < 44; ++i) {
        km::FrameLoop::Step(1, 1.0 / 60);
        fps.Update();
    }
    // One sample for each Update: 25 from the first loop and 44 from the second.
    ASSERT_EQ(fps.allFps.size(), 69u);
    double sum = 0;
    for (int f : fps.allFps)
        sum += f;
    // The mean is taken from the recorded samples themselves, so the check holds whichever frame
    // the period ended on. Adding 0.5 before the floor rounds to the nearest whole number, with
    // halves going up.
    const int expected = static_cast<int>(std::floor(sum / 69 + 0.5));
    EXPECT_EQ(fps.End(), expected);
    EXPECT_FALSE(fps.inited);
    // End closes the run, so asking again without a new Start gives 0 and not the old average.
    EXPECT_EQ(fps.End(), 0);
    // Halves round up.
    fps.Start();
    // The samples are put in by hand, without an Update. Their mean is 1.5, and floor(1.5 + 0.5)
    // is 2, where cutting off the fraction would give 1.
    fps.allFps = {1, 2};
    EXPECT_EQ(fps.End(), 2);
}

TEST_F(SmallToolsTest, LastLevelOnFieldOneAsksForFieldZero) {
    Publish();
    // The proxy is fetched through this global pointer, so it has to point at the store before the
    // next line.
    QelCore::Core::DCore = &Qel::Data::DataCore::Instance();
    auto* proxy = QelCore::Core::DCore->getNetworkProxy<Qel::Data::PlayerProxy>();
    ASSERT_NE(proxy, nullptr);
    // The proxy starts in Watch mode, so the Play mode found below must have been written by
    // LastLevel.
    proxy->create(81, 2, 3, 4, 1, Hand::RightHand, GameMode::Watch, GameType::TargetPractice, 5);
    std::vector<std::string> trace;
    // The sink writes into a local vector by reference, so tracing has to be disabled before that
    // vector goes out of scope. It is on only around the LastLevel call, and each line is copied
    // because a string_view does not own its text.
    km::Trace::Enable([&trace](std::string_view line) { trace.emplace_back(line); });
    // Called on an object that is never activated: the method does its work without the component
    // having been woken.
    Make<TempSwitchLevel>("switch")->LastLevel();
    km::Trace::Disable();
    const Qel::Data::PlayerParameter p = proxy->param();
    EXPECT_EQ(p.choosenFieldID, 0);
    EXPECT_EQ(p.arm_id, 1);
    EXPECT_EQ(p.bow_id, 100);
    EXPECT_EQ(p.hand, Hand::RightHand);
    EXPECT_EQ(p.mode, GameMode::Play);
    EXPECT_EQ(p.cellIndex, 0);
    // Only the end of a trace line is compared, so whatever stands before the message does not
    // matter.
    bool seen = false;
    for (const std::string& l : trace)
        seen = seen || l.ends_with("battle load 0 0 False");
    EXPECT_TRUE(seen);
}

TEST_F(SmallToolsTest, RotationsAndEasingLines) {
    GameObject* go = nullptr;
    QuaternionTest* q = Make<QuaternionTest>("q", &go);
    go->SetActive(true);
    // A press takes effect in the frame that follows it, so each one gets a frame of its own
    // before its result is read.
    const auto press = [](const char* b) {
        km::Gui::Press(b);
        km::FrameLoop::Step(1);
    };
    press("Rotate to q1");
    // The absolute value is needed because a quaternion and its negative are the same rotation,
    // and their dot product is then -1 instead of 1.
    EXPECT_NEAR(std::abs(glm::dot(go->GetTransform().GetRotation(), q->q1)), 1.0f, 1e-5f);
    press("Rotate by q1");
    // Turning to q1 and then by q1 adds up to 180 degrees about x, so q1 itself is a quarter turn.
    EXPECT_NEAR(std::abs(glm::dot(go->GetTransform().GetRotation(), km::math::Euler(180, 0, 0))), 1.0f,
                1e-5f);
    press("Quaternion Dot");
    // The dot of two rotations is the cosine of half the angle between them; a quarter turn gives
    // cos 45°, 0.7071. Only the leading digits are matched.
    EXPECT_EQ(CountLog("dot = 0.70710"), 1);
    press("Reset");
    // Compared exactly, since Reset leaves the identity and not a rotation turned back step by
    // step. The constructor takes w first.
    EXPECT_EQ(go->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0));

    GameObject::Create("ease")->AddComponent<EaseAimTest>();
    km::FrameLoop::Step(1);
    // The values fit a cubic ease in and out from 0.5 to 2. At 0.25 the share is 4 * 0.25^3 =
    // 0.0625, and 0.0625 * 1.5 + 0.5 = 0.59375. At 0.75 the share mirrors to 0.9375, which gives
    // 1.90625.
    for (const char* line : {"distance =0.1=0.506", "distance =0.25=0.59375", "distance =0.5=1.25",
                             "distance =0.75=1.90625", "distance =1=2"})
        EXPECT_EQ(CountLog(line, km::LogLevel::Info), 1) << line;
}

TEST_F(SmallToolsTest, FollowingKeepsTheTargetsLocalPlace) {
    GameObject* target = GameObject::Create("target");
    target->GetTransform().SetPosition({1, 0, 0});
    GameObject* go = nullptr;
    FollowingTest* f = Make<FollowingTest>("follower", &go);
    go->GetTransform().SetPosition({0, 0, 5});
    f->m_target = target->GetHandle();
    // The follower takes the target's local place on activation, so its own position and m_target
    // must both be set by now. With no rotation that place is (1,0,0) - (0,0,5) = (1,0,-5).
    go->SetActive(true);
    EXPECT_EQ(f->m_localTargetPosition, glm::vec3(1, 0, -5));
    target->GetTransform().SetPosition({3, 2, 0});
    km::FrameLoop::Step(1);
    // The follower moves so that the target keeps that local place: (3,2,0) - (1,0,-5) = (2,2,5).
    EXPECT_EQ(go->GetTransform().GetPosition(), glm::vec3(2, 2, 5));
}

TEST_F(SmallToolsTest, ForceAndResetKeepGravityOffUntilAContact) {
    GameObject* go = GameObject::Create("ball");
    go->GetTransform().SetPosition({0, 10, 0});
    go->AddComponent<km::SphereCollider>();
    km::Rigidbody* body = go->AddComponent<km::Rigidbody>();
    ForceTest* force = go->AddComponent<ForceTest>();
    // A velocity change does not depend on the mass, so the distance checked below needs no mass
    // to be set.
    force->fm = km::ForceMode::VelocityChange;
    km::FrameLoop::Step(1);
    EXPECT_FALSE(body->GetUseGravity());
    km::Gui::Press("Force");
    km::FrameLoop::Step(10);
    EXPECT_GT(go->GetTransform().GetPosition().z, 0.5f);
    EXPECT_NEAR(go->GetTransform().GetPosition().y, 10.0f, 1e-4f) << "no gravity";
    km::Gui::Press("Reset");
    km::FrameLoop::Step(1);
    // Reset puts the ball back but leaves its speed, so it has already moved on a little within
    // the same frame. That is why z is checked against a bound and not against 0.
    EXPECT_LT(go->GetTransform().GetPosition().z, 0.5f);
    EXPECT_GT(body->GetVelocity().z, 1.0f) << "the velocity stays";
    EXPECT_FALSE(body->GetUseGravity());
    // The contact is reported by a direct call, so no second body has to be placed for the ball to
    // hit.
    force->OnContactEnter({});
    EXPECT_TRUE(body->GetUseGravity());
}

TEST_F(SmallToolsTest, TogglesActOnTheSelectedLabel) {
    GameObject* rootGo = GameObject::Create("root");
    for (const char* n : {"Stands", "Track"}) {
        GameObject* c = GameObject::Create(n);
        c->GetTransform().SetParent(&rootGo->GetTransform(), false);
        // Each child gets a renderer so that the batching call checked below has two to count.
        c->AddComponent<km::MeshRenderer>();
    }
    GameObject* panel = GameObject::Create("panel");
    GameObject* toggleGo = GameObject::Create("toggle");
    toggleGo->GetTransform().SetParent(&panel->GetTransform(), false);
    km::Toggle* tmpl = toggleGo->AddComponent<km::Toggle>();
    GameObject* label = GameObject::Create("Label");
    label->GetTransform().SetParent(&toggleGo->GetTransform(), false);
    label->AddComponent<km::Text>();
    km::MeshRenderer* ground = GameObject::Create("ground")->AddComponent<km::MeshRenderer>();
    ground->SetSharedMaterial(std::make_shared<km::Material>(km::Shader::Find("Std"), "g"));
    ground->GetSharedMaterial()->SetTexture("_RTex", "red");

    StatuimProfilerTest* tool = Make<StatuimProfilerTest>("profiler");
    tool->root = rootGo->GetHandle();
    tool->goToggle = tmpl->GetHandleAs<km::Toggle>();
    tool->ground = ground->GetHandleAs<km::Renderer>();
    tool->GetGameObject()->SetActive(true);
    km::FrameLoop::Step(1);
    // The toggle in the scene only serves as a template for the copies and is hidden once they are
    // made. The label loop below therefore skips inactive children.
    EXPECT_FALSE(toggleGo->IsActiveSelf());
    ASSERT_EQ(km::StaticBatching::Calls().size(), 1u);
    EXPECT_EQ(km::StaticBatching::Calls()[0].renderers, 2);
    std::vector<std::string> labels;
    for (int i = 0; i < panel->GetTransform().GetChildCount(); ++i) {
        GameObject* c = panel->GetTransform().GetChild(i)->GetGameObject();
        if (c->IsActiveSelf()) labels.push_back(c->GetComponentInChildren<km::Text>()->GetText());
    }
    // The order is part of the check: the texture slots first, then a separator row, then the
    // children of the root in their own order.
    EXPECT_EQ(labels, (std::vector<std::string>{"_MainTex", "_RTex", "_GTex", "_BTex", "_ATex", "_MaskTex",
                                                "=================", "Stands", "Track"}));
    const auto toggle = [&](const std::string& name, bool on) {
        km::Toggle* t = panel->GetTransform().Find(name)->GetGameObject()->GetComponent<km::Toggle>();
        // The handler works out which row it was called for from the selected object, so the
        // selection must be set before the toggle changes.
        km::SelectedObject::Set(t->GetGameObject());
        t->SetIsOn(on);
    };
    toggle("Track", false);
    EXPECT_FALSE(rootGo->GetTransform().Find("Track")->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(rootGo->GetTransform().Find("Stands")->GetGameObject()->IsActiveSelf());
    toggle("_RTex", false);
    EXPECT_EQ(ground->GetMaterial()->GetTexture("_RTex"), "");
    // Switching on brings back "red", so the tool must have remembered the texture it took out
    // when the same row was switched off.
    toggle("_RTex", true);
    EXPECT_EQ(ground->GetMaterial()->GetTexture("_RTex"), "red");
    tool->onDeleteBtnClick();
    EXPECT_EQ(ground->GetMaterial()->GetTexture("_MainTex"), "");
}

TEST_F(SmallToolsTest, TheProjectorTargetsTheCueAndGizmosRemoveThemselves) {
    // The projector is built from the project's own resources, so the root has to point there
    // before the plugin wakes.
    km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
    GameObject* cue = GameObject::Create("cue");
    PluginTest* plugin = Make<PluginTest>("plugin");
    plugin->cue = cue->GetHandle();
    plugin->GetGameObject()->SetActive(true);
    km::FrameLoop::Step(1);
    GameObject* projector = GameObject::Find("HardShadowProjector(Clone)");
    ASSERT_NE(projector, nullptr);
    // The argument true includes inactive children in the search.
    auto* target = projector->GetComponentInChildren<km::ShadowDrawTarget>(true);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->target.Get(), cue);

    GameObject* g = GameObject::Create("gizmos");
    g->AddComponent<TestDrawGizmos>();
    km::FrameLoop::Step(1);
    // The component is gone after one frame, while the object that carried it remains and can
    // still be asked.
    EXPECT_EQ(g->GetComponent<TestDrawGizmos>(), nullptr);
}

TEST_F(SmallToolsTest, UnzipRunsOnlyIntoTheConfiguredFolder) {
    using km::test::MakeZip;
    // The first entry is an ordinary file under StreamingAssets. The second uses ".." to climb out
    // of the target folder.
    const std::vector<uint8_t> zip = MakeZip(
        {{"StreamingAssets/Config/a.txt", "A"}, {"StreamingAssets/../../out.txt", "B"}}, TempDir() / "s.zip");
    km::test::WriteBytes(TempDir() / "ReadWritePath.zip", zip);
    Make<UnzipTest>("unzip")->GetGameObject()->SetActive(true);
    km::FrameLoop::Step(1);
    // No folder has been configured yet, so this first run only reports that and stops.
    EXPECT_EQ(CountLog("UnzipTest: no target folder", km::LogLevel::Error), 1);

    const fs::path folder = TempDir() / "unzipped";
    km::SettingsFile::Set("tools.unzipFolder", folder.string());
    // A second object is needed, because the first one has already had its run. The setting must
    // be stored before this one is activated.
    Make<UnzipTest>("unzip")->GetGameObject()->SetActive(true);
    km::FrameLoop::Step(1);
    // The leading StreamingAssets part is dropped from the path, so the file lands directly under
    // Config.
    EXPECT_TRUE(fs::exists(folder / "Config/a.txt"));
    EXPECT_FALSE(fs::exists(TempDir() / "out.txt"));
    EXPECT_EQ(CountLog("refused entry", km::LogLevel::Error), 1);
}

}  // namespace
