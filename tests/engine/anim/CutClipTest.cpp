// Cut clips: a frame range of a clip samples like the source over that range, keeps its events
// and plays on a clip player as its own state.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AnimTestSupport.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/anim/CutClip.h"

namespace km::test {
namespace {

class CutClipTest : public AnimTest {};

// A smooth curve, a stepped one and a linear one; every cut must sample as the source at the same
// source time.
TEST_F(CutClipTest, ACutSamplesAsTheSourceOverItsRange) {
    const float inf = std::numeric_limits<float>::infinity();
    const Curve smooth({{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 3.0f, -2.0f, 1.0f}, {2.0f, -1.0f, 0.5f, 0.0f}});
    const Curve stepped({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}, {2.0f, 2.0f, 0.0f, 0.0f}});
    struct Case {
        const char* what;
        Curve curve;
        float from, to;
    };
    const Case cases[] = {
        {"inside two segments", smooth, 0.2f, 1.3f},
        {"from a key", smooth, 0.5f, 1.7f},
        {"to a key", smooth, 0.1f, 0.5f},
        {"the whole curve", smooth, 0.0f, 2.0f},
        {"a step", stepped, 0.4f, 1.6f},
        {"past the keys", Curve::Linear(0.5f, 0.0f, 1.0f, 10.0f), 0.0f, 1.5f},
    };
    for (const Case& c : cases) {
        const Curve cut = CutCurve(c.curve, c.from, c.to);
        EXPECT_NEAR(cut.EndTime(), c.to - c.from, 1e-6f) << c.what;
        for (int i = 0; i <= 20; ++i) {
            const float t = (c.to - c.from) * static_cast<float>(i) / 20.0f;
            EXPECT_NEAR(cut.Evaluate(t), c.curve.Evaluate(c.from + t), 1e-4f) << c.what << " at " << t;
        }
    }
}

TEST_F(CutClipTest, FramesCountAtTheClipsRateAndClampToTheClip) {
    auto source = std::make_shared<AnimationClip>("bar", 2.0f, WrapMode::Once);
    source->SetFrameRate(30.0f);
    source->AddPositionCurve("", 0, Curve::Linear(0.0f, 0.0f, 2.0f, 60.0f));  // one unit a frame
    source->AddEvent(0.5f, "Mid");
    source->AddEvent(1.0f, "AtFrame30");
    source->AddEvent(1.9f, "Late");

    const ClipRef part = CutClip(*source, 15, 30, "cutClip");
    EXPECT_EQ(part->Name(), "cutClip");
    EXPECT_NEAR(part->Length(), 0.5f, 1e-6f);
    EXPECT_EQ(part->FrameRate(), 30.0f);
    EXPECT_EQ(part->Wrap(), WrapMode::Once);
    EXPECT_NEAR(part->Curves().at(0).curve.Evaluate(0.0f), 15.0f, 1e-4f);
    EXPECT_NEAR(part->Curves().at(0).curve.Evaluate(0.5f), 30.0f, 1e-4f);
    ASSERT_EQ(part->Events().size(), 2u);  // both ends of the range count
    EXPECT_EQ(part->Events()[0].function, "Mid");
    EXPECT_NEAR(part->Events()[0].time, 0.0f, 1e-6f);
    EXPECT_EQ(part->Events()[1].function, "AtFrame30");

    auto read = AnimationClip::FromJsonText(R"({"frameRate": 30, "length": 1})", "read");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FrameRate(), 30.0f);
    EXPECT_EQ(AnimationClip::FromJsonText(R"({"length": 1})", "plain")->FrameRate(), 60.0f);
    EXPECT_EQ(AnimationClip::FromJsonText(R"({"frameRate": 0})", "zero"), nullptr);
    EXPECT_EQ(CountLog("\"frameRate\" must be"), 1);

    const ClipRef clamped = CutClip(*source, -5, 500, "all");
    EXPECT_NEAR(clamped->Length(), 2.0f, 1e-6f);
    EXPECT_EQ(clamped->Events().size(), 3u);
    const ClipRef reversed = CutClip(*source, 30, 15, "back");
    EXPECT_NEAR(reversed->Length(), 0.5f, 1e-6f);
    EXPECT_NEAR(reversed->Curves().at(0).curve.Evaluate(0.0f), 15.0f, 1e-4f);
}

// The slider's use: a cut from frame 0 played fast jumps to its end frame; a later cut of the
// next frames replaces nothing of the source state.
TEST_F(CutClipTest, APlayerPlaysACutAsItsOwnState) {
    GameObject* bar = GameObject::Create("Bar");
    auto* player = bar->AddComponent<ClipPlayer>();
    player->SetPlayAutomatically(false);
    auto source = std::make_shared<AnimationClip>("Slide", 2.0f, WrapMode::Once);
    source->AddPositionCurve("", 0, Curve::Linear(0.0f, 0.0f, 2.0f, 120.0f));  // 60 fps: x = frame
    player->SetClip(source);
    EXPECT_EQ(AddCutClip(*player, nullptr, "none", 0, 10), nullptr);

    AnimationState* jump = AddCutClip(*player, player->GetClip(), "cutClip_", 0, 42);
    ASSERT_NE(jump, nullptr);
    jump->SetSpeed(10000.0f);
    ASSERT_TRUE(player->Play("cutClip_"));
    FrameLoop::Step(1, 1.0 / 60.0);
    EXPECT_NEAR(bar->GetTransform().GetLocalPosition().x, 42.0f, 1e-3f);
    EXPECT_FALSE(player->IsPlaying("cutClip_"));

    AnimationState* step = AddCutClip(*player, player->GetClip(), "cutClip", 42, 49);
    ASSERT_NE(step, nullptr);
    ASSERT_TRUE(player->Play("cutClip"));
    FrameLoop::Step(4, 1.0 / 60.0);
    EXPECT_NEAR(bar->GetTransform().GetLocalPosition().x, 46.0f, 1e-3f);
    EXPECT_NEAR(player->GetStateLength("Slide"), 2.0f, 1e-6f);
    EXPECT_NEAR(player->GetStateLength("cutClip"), 7.0f / 60.0f, 1e-6f);
}

}  // namespace
}  // namespace km::test
