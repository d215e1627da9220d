// Clip player: playback in the animation phase, events per crossing, sampling, speeds, curves.
#include <gtest/gtest.h>

#include "AnimTestSupport.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Math.h"

namespace km::test {
namespace {

// Runs a clip player through whole simulated frames and checks the pose, the events and the play
// state that result. The fixture puts the player on a root object with one child; clips from the
// helper move that child along x, so its position shows how far playback has come. A test adds
// clips, starts a state by name, then steps the frame loop, which advances time, applies curves
// and fires events. Events, property writes and log lines are read back from the AnimTest base.
// The last test needs no player and only parses clip JSON.
std::shared_ptr<AnimationClip> MoveClip(const char* name, float length, WrapMode wrap) {
    // "Child" moves along x from 0 to 10 over the clip.
    auto c = std::make_shared<AnimationClip>(name, length, wrap);
    // The last key sits at the clip's length, so x is 10 * time / length: 0.25 s into a 1 s clip
    // gives 2.5.
    c->AddPositionCurve("Child", 0, Curve::Linear(0, 0, length, 10));
    return c;
}

// Adds a root with a player and one child to the AnimTest base. gtest builds a new fixture for
// each test, so no state names or times carry over between players.
class ClipPlayerTest : public AnimTest {
protected:
    GameObject* root = nullptr;
    GameObject* child = nullptr;
    ClipPlayer* player = nullptr;

    void SetUp() override {
        AnimTest::SetUp();
        root = GameObject::Create("Root");
        child = GameObject::Create("Child");
        // Curve paths are looked up by name below the player's object, so "Child" is found only
        // once it is parented to the root.
        child->GetTransform().SetParent(&root->GetTransform(), false);
        player = root->AddComponent<ClipPlayer>();
    }
    float ChildX() const { return child->GetTransform().GetLocalPosition().x; }
};

TEST_F(ClipPlayerTest, EventFiresOncePerCrossingAlsoWhenAStepJumpsOverIt) {
    auto once = MoveClip("once", 1.0f, WrapMode::Once);
    once->AddEvent(0.5f, "Hit", EventArg::Int(7));
    player->AddClip(once);
    ASSERT_TRUE(player->Play("once"));
    FrameLoop::Step(4, 0.1);  // t = 0.4: not yet
    EXPECT_EQ(CountCalls("Hit"), 0);
    FrameLoop::Step(1, 0.1);  // t = 0.5: crossed
    ASSERT_EQ(CountCalls("Hit"), 1);
    // The event goes to the object that holds the player, not to the child that the curve moves.
    EXPECT_EQ(calls[0].object, "Root");
    EXPECT_EQ(calls[0].arg, EventArg::Int(7));
    FrameLoop::Step(3, 0.1);
    EXPECT_EQ(CountCalls("Hit"), 1);

    // One frame far longer than the clip: the event still fires, once, and the clip ends.
    calls.clear();
    player->Stop();  // (Play alone would continue from 0.8, past the event)
    player->Play("once");
    // The step asks for time 5.0 on a 1 s clip. The event at 0.5 lies inside the part that is
    // played, and a Once state stops on reaching its end.
    FrameLoop::Step(1, 5.0);
    EXPECT_EQ(CountCalls("Hit"), 1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(ChildX(), 10.0f);  // left at the end pose

    // A looping clip crosses its event once per cycle, even inside one long step.
    calls.clear();
    auto loop = MoveClip("loop", 1.0f, WrapMode::Loop);
    loop->AddEvent(0.5f, "Hit");
    player->AddClip(loop);
    player->Play("loop");
    // Going from 0 to 2.2 passes the event at 0.5 and 1.5; the next crossing, 2.5, is out of
    // reach, hence two calls.
    FrameLoop::Step(1, 2.2);
    EXPECT_EQ(CountCalls("Hit"), 2);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(ClipPlayerTest, SampleFiresNoEventSoResetPlayFiresTheStartEventOnce) {
    auto clip = MoveClip("intro", 1.0f, WrapMode::Once);
    clip->AddEvent(0.0f, "Begin");
    player->AddClip(clip);
    // Starts the child away from the first pose, so that reading 0 after Sample proves the curve
    // was applied.
    child->GetTransform().SetLocalPosition(glm::vec3(3, 0, 0));

    // rewind, play, sample the first frame, stop, play again
    player->Rewind("intro");
    // No frame runs between this Play and the second one, so the event at time 0 must still be
    // pending after Sample and Stop. If sampling fired it, the sequence would report "Begin"
    // twice.
    player->Play("intro");
    player->Sample();
    EXPECT_FLOAT_EQ(ChildX(), 0.0f);  // sampling applied the first pose
    player->Stop();
    player->Play("intro");
    EXPECT_TRUE(calls.empty());

    FrameLoop::Step(3, 0.1);
    EXPECT_EQ(CountCalls("Begin"), 1);
    EXPECT_EQ(calls[0].frame, 1);
}

TEST_F(ClipPlayerTest, SpeedZeroFreezesNegativeSpeedPlaysBackwards) {
    player->AddClip(MoveClip("move", 1.0f, WrapMode::Once));
    player->Play("move");
    FrameLoop::Step(1, 0.25);
    EXPECT_NEAR(ChildX(), 2.5f, 1e-4f);

    // Speed 0 is not the same as stopping: the state still counts as playing, and its time stays
    // at 0.25 over all ten frames.
    player->GetState("move")->SetSpeed(0.0f);
    FrameLoop::Step(10, 0.25);
    EXPECT_NEAR(ChildX(), 2.5f, 1e-4f);
    EXPECT_TRUE(player->IsPlaying("move"));
    EXPECT_DOUBLE_EQ(player->GetState("move")->Time(), 0.25);

    AnimationState* s = player->GetState("move");
    // Backward playback has to begin at the end to have room to run: 1.0 - 0.25 leaves time 0.75
    // and x 7.5, and three more steps reach 0.
    s->SetTime(1.0);
    s->SetSpeed(-1.0f);
    FrameLoop::Step(1, 0.25);
    EXPECT_NEAR(s->Time(), 0.75, 1e-9);
    EXPECT_NEAR(ChildX(), 7.5f, 1e-4f);
    FrameLoop::Step(3, 0.25);  // reaches the start: a Once state ends there
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(ChildX(), 0.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, CurvesMoveRotateScaleActivateAndSetProperties) {
    auto clip = std::make_shared<AnimationClip>("all", 1.0f, WrapMode::ClampForever);
    clip->AddPositionCurve("Child", 1, Curve::Linear(0, 0, 1, 4));
    clip->AddRotationCurve("Child", 1, Curve::Linear(0, 0, 1, 90));
    clip->AddScaleCurve("Child", 0, Curve::Linear(0, 1, 1, 3));
    // The infinite slopes turn this into a step that holds 1 until the key at 0.75, so the child
    // is active at 0.5 and inactive at 1.0.
    clip->AddActiveCurve("Child", Curve({Keyframe{0, 1, 0, INFINITY}, Keyframe{0.75f, 0, INFINITY, 0}}));
    // An empty path addresses the player's own object, which is why the write is recorded under
    // "Root".
    clip->AddFloatCurve("", "CanvasGroup", "alpha", Curve::Linear(0, 0, 1, 1));
    clip->AddFloatCurve("", "Missing", "alpha", Curve::Constant(1));
    clip->AddPositionCurve("NoSuchChild", 0, Curve::Constant(1));  // skipped quietly
    player->AddClip(clip);
    player->Play("all");
    FrameLoop::Step(1, 0.5);
    const Transform& t = child->GetTransform();
    EXPECT_NEAR(t.GetLocalPosition().y, 2.0f, 1e-4f);
    EXPECT_NEAR(math::EulerAngles(t.GetLocalRotation()).y, 45.0f, 1e-3f);
    EXPECT_NEAR(t.GetLocalScale().x, 2.0f, 1e-4f);
    EXPECT_TRUE(child->IsActiveSelf());
    // Two float curves are bound but one write is recorded: the binding to "Missing" is logged
    // instead.
    ASSERT_EQ(propertyWrites.size(), 1u);
    EXPECT_EQ(propertyWrites[0], "Root.CanvasGroup.alpha=0.500000");
    EXPECT_EQ(CountLog("no property Missing.alpha"), 1);

    FrameLoop::Step(1, 0.5);
    EXPECT_FALSE(child->IsActiveSelf());
    EXPECT_TRUE(player->IsPlaying());                     // ClampForever holds the end and keeps playing
    EXPECT_EQ(CountLog("no property Missing.alpha"), 1);  // logged once per binding
}

TEST_F(ClipPlayerTest, ScaledTimeEnabledFlagAndActivation) {
    player->AddClip(MoveClip("move", 1.0f, WrapMode::Once));
    player->Play("move");
    Time::SetTimeScale(0.0);
    FrameLoop::Step(5, 0.1);
    EXPECT_EQ(player->GetState("move")->Time(), 0.0);
    Time::SetTimeScale(0.5);
    // A real step of 0.2 at time scale 0.5 moves the state by 0.1.
    FrameLoop::Step(1, 0.2);
    EXPECT_NEAR(player->GetState("move")->Time(), 0.1, 1e-9);

    player->SetEnabled(false);
    FrameLoop::Step(5, 0.2);
    EXPECT_NEAR(player->GetState("move")->Time(), 0.1, 1e-9);
    player->SetEnabled(true);
    // Playback resumes from 0.1 and adds one scaled step. The frames that passed while disabled
    // are not caught up.
    FrameLoop::Step(1, 0.2);
    EXPECT_NEAR(player->GetState("move")->Time(), 0.2, 1e-9);

    // Play automatically: each activation plays the default clip.
    GameObject* other = GameObject::Create("Other");
    // Deactivated before the player and its clip are added, so that activation comes when a
    // default clip is already set. Nothing here calls Play.
    other->SetActive(false);
    auto* p2 = other->AddComponent<ClipPlayer>();
    p2->SetClip(MoveClip("idle", 1.0f, WrapMode::Loop));
    EXPECT_FALSE(p2->IsPlaying());
    other->SetActive(true);
    EXPECT_TRUE(p2->IsPlaying("idle"));
}

TEST_F(ClipPlayerTest, StatesAliasesStopRewindAndUnknownNames) {
    auto clip = MoveClip("hit_clip", 2.0f, WrapMode::Once);
    // One clip under two aliases makes two states with their own times, yet counts as a single
    // clip. The alias replaces the clip's own name for lookups.
    player->AddClip(clip, "hit");
    player->AddClip(clip, "death");
    EXPECT_TRUE(player->HasState("hit"));
    EXPECT_FALSE(player->HasState("hit_clip"));
    EXPECT_EQ(player->GetStateCount(), 2u);
    EXPECT_EQ(player->GetClipCount(), 1u);
    EXPECT_FLOAT_EQ(player->GetStateLength("death"), 2.0f);
    EXPECT_EQ(player->GetStateLength("none"), 0.0f);

    player->Play("hit");
    FrameLoop::Step(1, 0.5);
    player->Play("death");  // stops (and rewinds) the other state
    EXPECT_FALSE(player->IsPlaying("hit"));
    EXPECT_EQ(player->GetState("hit")->Time(), 0.0);
    FrameLoop::Step(1, 0.5);
    player->Play("death");  // already playing: keeps its time
    EXPECT_DOUBLE_EQ(player->GetState("death")->Time(), 0.5);
    EXPECT_NEAR(player->GetState("death")->NormalizedTime(), 0.25, 1e-9);
    player->Stop("death");
    EXPECT_EQ(player->GetState("death")->Time(), 0.0);

    EXPECT_FALSE(player->Play("nothing"));
    EXPECT_EQ(CountLog("no state named 'nothing'"), 1);
    // Removal goes by the state's alias here, not by the clip's name.
    player->RemoveClip("hit");
    EXPECT_FALSE(player->HasState("hit"));
}

TEST_F(ClipPlayerTest, CrossFadeBlendsThenStopsTheOldState) {
    // Both curves are constant, so x directly shows the weight of "b" times 10. At length 10
    // neither clip wraps during the test.
    auto a = std::make_shared<AnimationClip>("a", 10.0f, WrapMode::Loop);
    a->AddPositionCurve("Child", 0, Curve::Constant(0));
    auto b = std::make_shared<AnimationClip>("b", 10.0f, WrapMode::Loop);
    b->AddPositionCurve("Child", 0, Curve::Constant(10));
    player->AddClip(a);
    player->AddClip(b);
    player->Play("a");
    FrameLoop::Step(1, 0.1);
    ASSERT_TRUE(player->CrossFade("b", 1.0f));
    // Half of the 1 s fade has passed: 0.5 * 0 + 0.5 * 10 = 5.
    FrameLoop::Step(1, 0.5);
    EXPECT_TRUE(player->IsPlaying("a"));
    EXPECT_NEAR(ChildX(), 5.0f, 1e-3f);
    // The fade time is now 1.1, past its 1.0 duration, so "a" is stopped and "b" alone sets the
    // pose.
    FrameLoop::Step(1, 0.6);
    EXPECT_FALSE(player->IsPlaying("a"));
    EXPECT_NEAR(ChildX(), 10.0f, 1e-4f);
}

TEST_F(ClipPlayerTest, AnEventHandlerMayDestroyThePlayersObject) {
    auto clip = MoveClip("c", 1.0f, WrapMode::Once);
    clip->AddEvent(0.2f, "Die");
    clip->AddEvent(0.4f, "After");
    player->AddClip(clip);
    player->Play("c");
    onEvent = [](GameObject& o, std::string_view op) {
        if (op == "Die") GameObject::Destroy(&o);
    };
    // This single step crosses both events. Destroying the object in the first handler must end
    // the walk, or "After" would still be delivered to a destroyed object.
    FrameLoop::Step(1, 0.5);
    EXPECT_EQ(CountCalls("Die"), 1);
    EXPECT_EQ(CountCalls("After"), 0);
    FrameLoop::Step(2, 0.5);
    EXPECT_EQ(AnimationSystem::PlayerCount(), 0u);
}

TEST_F(AnimTest, ClipJsonParsesCurvesEventsAndRejectsBadDocuments) {
    auto clip = AnimationClip::FromJsonText(R"({
        "wrap": "pingpong",
        "curves": [
          {"path": "Panel", "property": "position.y", "keys": [[0, 0, 0, 0], [0.5, 10, 0, 0]]},
          {"path": "", "component": "CanvasGroup", "property": "alpha", "keys": [[0, 0], [0.25, 1]]}
        ],
        "events": [{"time": 0.3, "function": "PlaySound", "string": "SE_STAR"}, {"time": 0.1, "function": "Go"}]
      })",
                                            "LoadingFadeIn");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "LoadingFadeIn");
    // The document gives no length, so it comes from the key at 0.5, which is later than the event
    // at 0.3.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);  // latest key or event
    EXPECT_EQ(clip->Wrap(), WrapMode::PingPong);
    ASSERT_EQ(clip->Curves().size(), 2u);
    EXPECT_EQ(clip->Curves()[0].property, ClipProperty::Position);
    EXPECT_EQ(clip->Curves()[0].axis, 1);
    EXPECT_EQ(clip->Curves()[1].component, "CanvasGroup");
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].function, "Go");  // time order
    EXPECT_EQ(clip->Events()[1].arg, EventArg::String("SE_STAR"));

    // All but the last entry are valid JSON that breaks a rule of the clip format, such as an
    // unknown wrap name or a negative time.
    for (const char* bad :
         {R"([1])", R"({"wrap": "sometimes"})", R"({"curves": [{"property": "position.w", "keys": []}]})",
          R"({"curves": [{"property": "alpha", "keys": []}]})",
          R"({"events": [{"time": -1, "function": "x"}]})",
          R"({"events": [{"time": 1, "function": "x", "int": 1, "string": "y"}]})", R"({"length": -2})",
          R"({not json)"}) {
        EXPECT_EQ(AnimationClip::FromJsonText(bad, "bad"), nullptr) << bad;
    }
    // Eight documents and eight errors: each rejection logs under the name passed to the parser.
    EXPECT_EQ(CountLog("animation clip bad:", LogLevel::Error), 8);
}

}  // namespace
}  // namespace km::test
