// The reward track: milestones and progress per block (10 levels up to 20, 20 above), the cover
// up to level 80 and the box above, and the open clips' lengths.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "engine/anim/ClipPlayer.h"
#include "support/EngineTest.h"
#include "weapons/unlock/UnlockProgressInfo.h"

namespace {

class UnlockProgressInfoTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        km::GameObject* obj = km::GameObject::Create("Track");
        track = obj->AddComponent<UnlockProgressInfo>();
        for (auto [player, go, name, idle, open] :
             {std::tuple{&track->coverAni, &track->goCover, "Cover", "CoverIdleAni", "CoverOpenAni"},
              std::tuple{&track->boxAni, &track->goBox, "Box", "BoxIdleAni", "BoxOpenAni"}}) {
            km::GameObject* part = km::GameObject::Create(name);
            part->GetTransform().SetParent(&obj->GetTransform(), false);
            auto* p = part->AddComponent<km::ClipPlayer>();
            p->SetPlayAutomatically(false);
            p->AddClip(std::make_shared<km::AnimationClip>(idle, 2.0f, km::WrapMode::Loop));
            p->AddClip(std::make_shared<km::AnimationClip>(open, 0.75f, km::WrapMode::Once));
            *player = p->GetHandleAs<km::ClipPlayer>();
            *go = part->GetHandle();
        }
    }
    UnlockProgressInfo* track = nullptr;
};

TEST_F(UnlockProgressInfoTest, MilestonesAndProgressFollowTheLevelsBlock) {
    struct Row {
        int level, progress;
        std::array<int32_t, 3> milestones;
        bool box;
    };
    const Row rows[] = {
        {1, 0, {3, 6, 9}, false},       {9, 56, {3, 6, 9}, false},      {10, 63, {3, 6, 9}, false},
        {13, 14, {13, 16, 19}, false},  {20, 63, {13, 16, 19}, false},  {21, 0, {26, 31, 36}, false},
        {40, 133, {26, 31, 36}, false}, {80, 133, {66, 71, 76}, false}, {81, 0, {86, 91, 96}, true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(track->SetButtonInfo(r.level), r.progress) << r.level;
        EXPECT_EQ(track->level, r.level);
        EXPECT_EQ(track->milestones, r.milestones) << r.level;
        EXPECT_EQ(track->goBox.Get()->IsActiveSelf(), r.box) << r.level;
        EXPECT_EQ(track->goCover.Get()->IsActiveSelf(), !r.box) << r.level;
        EXPECT_TRUE(r.box ? track->boxAni.Get()->IsPlaying("BoxIdleAni")
                          : track->coverAni.Get()->IsPlaying("CoverIdleAni"))
            << r.level;
    }
}

TEST_F(UnlockProgressInfoTest, PlayAniStopsThePlayingClipAndReturnsTheLength) {
    track->SetButtonInfo(13);
    EXPECT_FLOAT_EQ(track->PlayAni(TreasureBoxAni::CoverOpen), 0.75f);
    EXPECT_FALSE(track->coverAni.Get()->IsPlaying("CoverIdleAni"));
    EXPECT_TRUE(track->coverAni.Get()->IsPlaying("CoverOpenAni"));
    EXPECT_FLOAT_EQ(track->PlayAni(TreasureBoxAni::BoxOpen), 0.75f);
    EXPECT_FLOAT_EQ(track->PlayAni(static_cast<TreasureBoxAni>(9)), 0.0f);
    track->boxAni = {};
    EXPECT_FLOAT_EQ(track->PlayAni(TreasureBoxAni::BoxIdle), 0.0f);
}

}  // namespace
