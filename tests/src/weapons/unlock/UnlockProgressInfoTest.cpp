// The reward track: milestones and progress per block (10 levels up to 20, 20 above), the cover
// up to level 80 and the box above, and the open clips' lengths; on the track's template, the
// milestone buttons (hidden above the last level, a box where the level's challenge is timed,
// passed or not) and the band pictures.
#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "battle/screens/WinOrLosePanel.h"
#include "engine/anim/ClipPlayer.h"
#include "frame/res/UnPackTemplates.h"
#include "src/weapons/WeaponFixture.h"
#include "support/EngineTest.h"
#include "weapons/unlock/UnlockProgressInfo.h"

namespace {

// Builds a bare track without a template: only the cover and the box, each a child object with its
// own clip player. Levels, progress and clips can then be checked apart from the milestone buttons
// and pictures, which this fixture leaves unset.
class UnlockProgressInfoTest : public km::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        km::GameObject* obj = km::GameObject::Create("Track");
        track = obj->AddComponent<UnlockProgressInfo>();
        // Each tuple holds pointers to two of the track's handles, so one loop body can build a
        // part and then fill the matching fields.
        for (auto [player, go, name, idle, open] :
             {std::tuple{&track->coverAni, &track->goCover, "Cover", "CoverIdleAni", "CoverOpenAni"},
              std::tuple{&track->boxAni, &track->goBox, "Box", "BoxIdleAni", "BoxOpenAni"}}) {
            km::GameObject* part = km::GameObject::Create(name);
            part->GetTransform().SetParent(&obj->GetTransform(), false);
            auto* p = part->AddComponent<km::ClipPlayer>();
            p->SetPlayAutomatically(false);
            // The idle clip lasts 2 s and the open clip 0.75 s, so the length PlayAni returns
            // tells which of them it started.
            p->AddClip(std::make_shared<km::AnimationClip>(idle, 2.0f, km::WrapMode::Loop));
            p->AddClip(std::make_shared<km::AnimationClip>(open, 0.75f, km::WrapMode::Once));
            *player = p->GetHandleAs<km::ClipPlayer>();
            *go = part->GetHandle();
        }
    }
    UnlockProgressInfo* track = nullptr;
};

// Progress is 7 for each level past the first of its block: level 7 gives 6 * 7 = 42, and level
// 35, in the block 21 to 40, gives 14 * 7 = 98. Milestones lie 2, 5 and 8 above the first level in
// a block of 10, and 5, 10 and 15 above it in a block of 20, so 81 gives 86, 91 and 96.
TEST_F(UnlockProgressInfoTest, MilestonesAndProgressFollowTheLevelsBlock) {
    struct Row {
        int level, progress;
        std::array<int32_t, 3> milestones;
        bool box;
    };
    // The rows stand on both sides of the block edges (10 and 11, 20 and 21, 80 and 81). One track
    // takes them all in this order, so 13 after 95 also proves that the cover comes back in place
    // of the box.
    const Row rows[] = {
        {1, 0, {3, 6, 9}, false},     {7, 42, {3, 6, 9}, false},      {9, 56, {3, 6, 9}, false},
        {10, 63, {3, 6, 9}, false},   {11, 0, {13, 16, 19}, false},   {35, 98, {26, 31, 36}, false},
        {95, 98, {86, 91, 96}, true}, {13, 14, {13, 16, 19}, false},  {20, 63, {13, 16, 19}, false},
        {21, 0, {26, 31, 36}, false}, {40, 133, {26, 31, 36}, false}, {80, 133, {66, 71, 76}, false},
        {81, 0, {86, 91, 96}, true},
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
    // Level 13 shows the cover and starts its idle clip, which gives PlayAni a playing clip to
    // stop.
    track->SetButtonInfo(13);
    EXPECT_FLOAT_EQ(track->PlayAni(TreasureBoxAni::CoverOpen), 0.75f);
    EXPECT_FALSE(track->coverAni.Get()->IsPlaying("CoverIdleAni"));
    EXPECT_TRUE(track->coverAni.Get()->IsPlaying("CoverOpenAni"));
    // The box is hidden at level 13, yet its open clip still reports its length.
    EXPECT_FLOAT_EQ(track->PlayAni(TreasureBoxAni::BoxOpen), 0.75f);
    // A value with no clip behind it gives a length of 0, and so does a part whose player handle
    // is empty, as below.
    EXPECT_FLOAT_EQ(track->PlayAni(static_cast<TreasureBoxAni>(9)), 0.0f);
    track->boxAni = {};
    EXPECT_FLOAT_EQ(track->PlayAni(TreasureBoxAni::BoxIdle), 0.0f);
}

// The second track of the test result panel: its milestone buttons and pictures.
class UnlockTrackTemplateTest : public weapontest::WeaponTest {
protected:
    UnlockProgressInfo* Track() {
        km::GameObject* obj = UnPackTemplates::Instantiate("UnPack/UnlockTestResult");
        EXPECT_NE(obj, nullptr);
        WinOrLosePanel* panel = obj ? obj->GetComponent<WinOrLosePanel>() : nullptr;
        return panel ? panel->sliderSecond.Get() : nullptr;
    }
};

TEST_F(UnlockTrackTemplateTest, MilestoneButtonsFollowTheirLevelsChallengeAndTheBestLevel) {
    // With 31 as the best level, milestones 26 and 31 count as passed and 36 does not; 31 shows
    // that the best level itself is included.
    BestLevel(31);
    // Milestone 26 of level 35 is timed; 31 and 36 are common.
    Tables().GetChallengeDataByID(26)->ConstraintType = UnlockLevelInfo::kBoxConstraint;
    // The challenge types are set before SetButtonInfo runs, since that call chooses between the
    // box and the common button.
    Tables().GetChallengeDataByID(31)->ConstraintType = 0;
    Tables().GetChallengeDataByID(36)->ConstraintType = 0;
    UnlockProgressInfo* track = Track();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->SetButtonInfo(35), 98);
    struct Row {
        km::Handle<UnlockLevelInfo> button;
        bool box;
        bool passed;
    };
    for (const Row& r : {Row{track->level_1, true, true}, Row{track->level_2, false, true},
                         Row{track->level_3, false, false}}) {
        UnlockLevelInfo* b = r.button.Get();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->box_btn.Get()->IsActiveSelf(), r.box) << b->text_common.Get()->GetText();
        EXPECT_EQ(b->common_btn.Get()->IsActiveSelf(), !r.box);
        // The label is the same on all three texts, whichever of them is visible.
        for (const auto& t : {b->text_common, b->text_box_open, b->text_box_close})
            EXPECT_EQ(t.Get()->GetText(), b->text_common.Get()->GetText());
        if (r.box) {
            EXPECT_EQ(b->btn_box.Get()->GetSprite(), r.passed ? b->box_pass : b->box_later);
            EXPECT_EQ(b->text_box_open.Get()->GetGameObject()->IsActiveSelf(), r.passed);
            EXPECT_EQ(b->text_box_close.Get()->GetGameObject()->IsActiveSelf(), !r.passed);
        } else {
            EXPECT_EQ(b->btn_common.Get()->GetSprite(), r.passed ? b->btn_pass : b->btn_later);
        }
    }
    EXPECT_EQ(track->level_1.Get()->text_common.Get()->GetText(), "26");
    EXPECT_EQ(track->level_3.Get()->text_common.Get()->GetText(), "36");
    // If the two pictures were the same, the sprite checks in the loop above would pass whatever
    // the track chose.
    EXPECT_NE(track->level_1.Get()->box_later, track->level_1.Get()->box_pass);
    EXPECT_NE(track->level_2.Get()->btn_later, track->level_2.Get()->btn_pass);

    // Level 430: milestones 426, 431 and 436; the last lies above 433 and hides.
    track->SetButtonInfo(430);
    EXPECT_TRUE(track->level_1.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_TRUE(track->level_2.Get()->GetGameObject()->IsActiveSelf());
    EXPECT_FALSE(track->level_3.Get()->GetGameObject()->IsActiveSelf());
}

TEST_F(UnlockTrackTemplateTest, ThePicturesTakeTheLevelsBand) {
    UnlockProgressInfo* track = Track();
    ASSERT_NE(track, nullptr);
    // The loop below indexes both lists up to band 4, so a shorter list has to end the test here.
    ASSERT_EQ(track->spritLock.size(), 5u);
    ASSERT_EQ(track->spritOpen.size(), 5u);
    // The pairs sit on the band edges: up to 10 is band 0, 11 to 20 band 1, 21 to 40 band 2, 41 to
    // 60 band 3, and 61 starts band 4. The first entry names std::pair so that the others can be
    // plain braces.
    for (auto [level, band] :
         {std::pair{10, 0}, {11, 1}, {20, 1}, {21, 2}, {40, 2}, {41, 3}, {60, 3}, {61, 4}}) {
        track->SetButtonInfo(level);
        EXPECT_EQ(track->gunLock.Get()->GetSprite(), track->spritLock[static_cast<size_t>(band)]) << level;
        EXPECT_EQ(track->gunOpen.Get()->GetSprite(), track->spritOpen[static_cast<size_t>(band)]) << level;
    }
}

}  // namespace
