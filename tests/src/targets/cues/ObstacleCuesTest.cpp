// The obstacle cue panel (clip by prompt type, the model's placement, closing, the figure's heart)
// and the door's clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "battle/view/ShootView.h"
#include "engine/anim/AnimationClip.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/ui/Image.h"
#include "frame/res/ResLoaderMgr.h"
#include "src/targets/TargetsFixture.h"
#include "targets/cues/FenceObstacleContrl.h"
#include "targets/cues/ObstacleInfo.h"

namespace targettest {
namespace {

using Prompt = corvane::TargetController::TargetPromptType;
using Kind = corvane::TargetController::ObstacleType;

// Runs an obstacle cue panel through its whole life: showing a model after a cue clip, closing
// early or late, and the heart that flies when the figure is closed. MakePanel builds the scene
// around the panel and leaves it in view and info. Show starts a cue with a callback that counts
// into jobs. The tests then advance FrameLoop by fixed steps and compare what is visible, placed,
// playing or destroyed with the clip lengths set up here. The door test uses only the base
// fixture's engine and builds its own object.
class ObstacleCuesTest : public TargetsTest {
protected:
    km::GameObject* view = nullptr;
    ObstacleInfo* info = nullptr;
    // Completions counted over a whole test. MakePanel does not reset it, so the closing test
    // expects 1 after one panel and 2 after the next.
    int jobs = 0;

    void SetUp() override {
        TargetsTest::SetUp();
        const std::filesystem::path root = TempDir() / "res";
        Write(root / "Clips/HeartAniShow.json", R"({"type": "clip", "name": "HeartAniShow", "length": 0.4})");
        Write(root / "Clips/HearAniMiss.json", R"({"type": "clip", "name": "HearAniMiss", "length": 0.6})");
        // HeartStart sits off the model's origin, so a heart that started at the root instead
        // would fail the distance check.
        Write(root / "Prefabs/Obstacle/Woman_Warrior.json",
              R"({"type": "template", "root": {"name": "Woman_Warrior", "children": [
                 {"name": "HeartStart", "transform": {"position": [1, 1, 1]}}]}})");
        Write(root / "Prefabs/Obstacle/hive.json", R"({"type": "template", "root": {"name": "hive"}})");
        // With playAutomatically off, a clip found playing on the heart must have been started by
        // the panel.
        Write(root / "Prefabs/Heart.json",
              R"({"type": "template", "root": {"name": "Heart", "components": [{"type": "Animation", "fields":
                 {"clips": ["Clips/HeartAniShow", "Clips/HearAniMiss"], "playAutomatically": false}}]}})");
        // Has to come before MakePanel, which loads Prefabs/Heart from this root.
        km::Resources::SetRoot(root);
        MakePanel();
    }
    // A shooting view holding a fresh panel.
    void MakePanel() {
        view = km::GameObject::Create("View");
        auto* shootView = view->AddComponent<ShootView>();
        km::GameObject* targets = km::GameObject::Create("Targets");
        // A turn other than the identity lets the first test see that the model's rotation comes
        // from transTarget, because TransPoint is never rotated.
        targets->GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        shootView->transTarget = targets->GetHandle();
        km::GameObject* panel = km::GameObject::Create("ObstacleInfo");
        panel->GetTransform().SetParent(&view->GetTransform(), false);
        auto* clips = panel->AddComponent<km::ClipPlayer>();
        // The frame counts in the tests depend on these lengths, 0.5 s and 0.8 s. Change them
        // together.
        clips->SetClips({std::make_shared<km::AnimationClip>("ObstacleCueAni", 0.5f),
                         std::make_shared<km::AnimationClip>("ObstacleCanAttackAni", 0.8f)});
        km::GameObject* button = km::GameObject::Create("btn");
        button->GetTransform().SetParent(&panel->GetTransform(), false);
        button->AddComponent<km::Image>();
        auto* btn = button->AddComponent<km::Button>();
        info = panel->AddComponent<ObstacleInfo>();
        info->animation = clips->GetHandleAs<km::ClipPlayer>();
        info->btn = btn->GetHandleAs<km::Button>();
        // The model must end up at TransPoint and the heart at TransPos. Their different
        // coordinates keep the two from being mistaken for each other.
        info->mTransPoint = km::GameObject::Create("TransPoint")->GetHandle();
        info->mTransPoint.Get()->GetTransform().SetPosition({0, 0, 10});
        info->mTransPos = km::GameObject::Create("TransPos")->GetHandle();
        info->mTransPos.Get()->GetTransform().SetPosition({5, 5, 5});
        info->heart3D =
            std::dynamic_pointer_cast<const km::Template>(Qel::Loader::ResLoaderMgr::Instance().Load(
                "Prefabs/Heart", "", Qel::Loader::ResCacheMode::Template));
        // A failure returns from MakePanel only. During SetUp gtest then skips the test body, but
        // a test that calls MakePanel itself carries on.
        ASSERT_NE(info->heart3D, nullptr);
        km::FrameLoop::Step(1, 0.02);  // the panel's first run wires the button
    }
    void TearDown() override {
        // The root is static, so without this the next test would still resolve resources in this
        // test's directory.
        km::Resources::SetRoot({});
        TargetsTest::TearDown();
    }
    // An ofstream does not create directories, so they are made first. The stream is a temporary,
    // which closes the file at the end of the statement.
    static void Write(const std::filesystem::path& p, const char* text) {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    corvane::TargetController* Ctrl(Kind kind, Prompt prompt) {
        auto* c = km::GameObject::Create("Target")->AddComponent<corvane::TargetController>();
        c->TcType = kind;
        c->promptType = prompt;
        return c;
    }
    void Show(const char* name, corvane::TargetController* c) {
        info->ShowObstacleCue(name, c, [this] { ++jobs; });
    }
    static km::GameObject* Find(const char* name) { return km::GameObject::Find(name); }
};

TEST_F(ObstacleCuesTest, TheCueClipFollowsThePromptTypeAndThenTheModelIsPlaced) {
    struct Case {
        Prompt prompt;
        const char* clip;  // nullptr: none
        int framesBefore;  // frames at 0.05 s in which the model is still hidden
    } cases[] = {{Prompt::ForbidAttack, "ObstacleCueAni", 9},
                 {Prompt::CanAttack, "ObstacleCanAttackAni", 15},
                 {Prompt::None, nullptr, 0}};
    for (const Case& c : cases) {
        // On the first pass the panel from SetUp still exists; view and info now point at the new
        // one.
        MakePanel();
        Show("hive", Ctrl(Kind::Bee, c.prompt));
        km::GameObject* model = info->go_Obstacle.Get();
        ASSERT_NE(model, nullptr);
        EXPECT_FALSE(model->IsActiveSelf());
        const km::ClipPlayer* clips = info->animation.Get();
        EXPECT_EQ(c.clip != nullptr, clips->IsPlaying()) << static_cast<int>(c.prompt);
        if (c.clip) {
            EXPECT_TRUE(clips->IsPlaying(c.clip));
        }
        // For None this is zero frames, so the model must stay hidden after Show itself and appear
        // within the next two frames.
        km::FrameLoop::Step(c.framesBefore, 0.05);
        EXPECT_FALSE(model->IsActiveSelf());
        // Two more frames cross the clip's end: 11 make 0.55 s against 0.5 s, and 17 make 0.85 s
        // against 0.8 s.
        km::FrameLoop::Step(2, 0.05);
        EXPECT_TRUE(model->IsActiveSelf()) << static_cast<int>(c.prompt);
        EXPECT_EQ(model->GetTransform().GetPosition(), glm::vec3(0, 0, 10));
        // The dot product of equal unit quaternions is 1, and the tolerance absorbs rounding.
        EXPECT_NEAR(glm::dot(model->GetTransform().GetRotation(),
                             glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0))),
                    1.0f, 1e-5f);
        // Showing the model completes nothing; the callback waits for the panel to be closed.
        EXPECT_EQ(jobs, 0);
        km::GameObject::Destroy(model);
        km::GameObject::Destroy(view);
        km::FrameLoop::Step(1, 0.05);
    }
}

TEST_F(ObstacleCuesTest, ClosingEarlyCompletesAtOnceAndAMissingModelStillCompletes) {
    // This callback must not run either, or the count after the next close would be 2.
    info->ShowObstacleCue("hive", nullptr, [this] { ++jobs; });
    EXPECT_EQ(info->go_Obstacle.Get(), nullptr);  // no controller: nothing

    Show("hive", Ctrl(Kind::Bee, Prompt::CanAttack));
    // A handle reads as null once its object is destroyed, where a raw pointer would dangle.
    const km::Handle<km::GameObject> early = info->go_Obstacle;
    ASSERT_NE(early.Get(), nullptr);
    km::FrameLoop::Step(3, 0.05);
    // Clicking, rather than calling OnCloseExhibition, also covers the wiring done in MakePanel's
    // frame.
    info->btn.Get()->OnClick().Invoke();  // during the clip
    EXPECT_EQ(jobs, 1);
    // 1.5 s runs well past the 0.8 s clip, so a late placement or a second completion would show
    // up.
    km::FrameLoop::Step(30, 0.05);
    EXPECT_EQ(early.Get(), nullptr);  // destroyed before it was ever shown
    EXPECT_EQ(Find("ObstacleInfo"), nullptr);
    EXPECT_EQ(jobs, 1);

    MakePanel();
    Show("nothing_there", Ctrl(Kind::CSObstacle, Prompt::ForbidAttack));
    EXPECT_EQ(CountLog("LoadObstacleModel:name=nothing_there", km::LogLevel::Error), 1);
    // 0.6 s outlasts the 0.5 s clip, so the panel closes after the moment when a model would have
    // been placed.
    km::FrameLoop::Step(12, 0.05);
    info->OnCloseExhibition();
    EXPECT_EQ(jobs, 2);
}

TEST_F(ObstacleCuesTest, TheFigureLoadsItsOwnModelAndItsHeartFliesBeforeTheShotIsReadied) {
    // No prefab called Mate_Warrior_2 exists under this root; the figure is still loaded, from
    // Woman_Warrior.
    Show("Mate_Warrior_2", Ctrl(Kind::Woman, Prompt::ForbidAttack));
    km::GameObject* model = info->go_Obstacle.Get();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->GetName(), "Woman_Warrior(Clone)");
    const km::Handle<km::GameObject> modelHandle = model->GetHandle();
    ASSERT_NE(model, nullptr);
    km::FrameLoop::Step(11, 0.05);
    ASSERT_TRUE(model->IsActiveSelf());
    // Child 0 is HeartStart. It is read after placement because it moves with the model.
    const glm::vec3 start = model->GetTransform().GetChild(0)->GetPosition();
    info->OnCloseExhibition();
    // Without raycasts the button takes no further clicks while the heart is under way.
    EXPECT_FALSE(info->btn.Get()->GetGameObject()->GetComponent<km::Image>()->raycastTarget);
    km::GameObject* heart = Find("Heart(Clone)");
    ASSERT_NE(heart, nullptr);
    EXPECT_NEAR(glm::distance(heart->GetTransform().GetPosition(), start), 0.0f, 1e-4f);
    EXPECT_EQ(heart->GetTransform().GetLocalScale(), glm::vec3(0.0f));
    EXPECT_TRUE(heart->GetComponent<km::ClipPlayer>()->IsPlaying("HeartAniShow"));
    km::FrameLoop::Step(8, 0.1);  // the show clip (0.4 s) and the 0.5 s pause are not over
    EXPECT_NEAR(glm::distance(heart->GetTransform().GetPosition(), start), 0.0f, 1e-4f);
    // 1.3 s since closing. The flight ends at about 0.4 + 0.5 + 0.3 = 1.2 s, so the miss clip has
    // just begun.
    km::FrameLoop::Step(5, 0.1);  // 0.3 s flight
    EXPECT_NEAR(glm::distance(heart->GetTransform().GetPosition(), glm::vec3(5, 5, 5)), 0.0f, 1e-3f);
    EXPECT_NEAR(heart->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(heart->GetComponent<km::ClipPlayer>()->IsPlaying("HearAniMiss"));
    EXPECT_EQ(jobs, 0);
    // 2.0 s in all, past the miss clip's end at about 1.8 s.
    km::FrameLoop::Step(7, 0.1);  // the miss clip (0.6 s)
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(Find("Heart(Clone)"), nullptr);
    EXPECT_EQ(modelHandle.Get(), nullptr);
    EXPECT_EQ(Find("ObstacleInfo"), nullptr);
}

TEST_F(ObstacleCuesTest, TheDoorIgnoresAHitWhileEitherClipPlaysButAlwaysDies) {
    auto* clips = km::GameObject::Create("Door")->AddComponent<km::ClipPlayer>();
    clips->SetClips({std::make_shared<km::AnimationClip>("Door_Hit", 0.5f),
                     std::make_shared<km::AnimationClip>("Door_Die", 0.5f)});
    auto* door = clips->GetGameObject()->AddComponent<FenceObstacleContrl>();
    door->mAnimation = clips->GetHandleAs<km::ClipPlayer>();
    door->OnAttacked();
    EXPECT_TRUE(clips->IsPlaying("Door_Hit"));
    km::FrameLoop::Step(2, 0.1);
    door->OnAttacked();  // still playing: ignored, not restarted
    // Five frames make 0.5 s, the clip's length. Had the second hit restarted it, the clip would
    // be only 0.3 s in and still playing.
    km::FrameLoop::Step(3, 0.1);
    EXPECT_FALSE(clips->IsPlaying("Door_Hit"));
    door->OnDie();
    EXPECT_TRUE(clips->IsPlaying("Door_Die"));
    door->OnAttacked();
    EXPECT_TRUE(clips->IsPlaying("Door_Die"));
    door->OnDie();  // whatever plays
    EXPECT_TRUE(clips->IsPlaying("Door_Die"));
}

}  // namespace
}  // namespace targettest
