// The targets of the first three levels and of level 11, spawned from the built table file and the content's
// templates and clips.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "data/TableData.h"
#include "data/tables/DataManager.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/res/Resources.h"
#include "src/frame/FrameFixture.h"
#include "src/targets/TargetsFixture.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

// Checks the shipped content rather than small samples, so a failure here can come from a table
// row, a template or a clip as well as from the spawn code. The fixture owns the targets it spawns
// and hands out plain pointers to them.
class TargetContentTest : public TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
        frametest::PublishBuiltTables();
    }
    void TearDown() override {
        // Releases the targets before the base fixture's teardown. Left alone, they would live
        // until the fixture's destructor, which runs after it.
        spawned_.clear();
        TargetsTest::TearDown();
    }
    // Gives null when the table has no such row or when the spawn fails, so callers check before
    // use. The pointer stays good until TearDown: when the vector grows it moves the owning
    // pointers and not the targets themselves.
    TargetObject* Spawn(int id, std::string_view markable = "") {
        const corvane::TargetDataDefine* row = DataManager::Instance().csvData->GetTargetDataByID(id);
        if (!row) return nullptr;
        km::GameObject* go = nullptr;
        auto target = TargetObject::GetTarget(nullptr, 0, nullptr, *row, nullptr, markable, nullptr, go);
        if (!target) return nullptr;
        spawned_.push_back(std::move(target));
        return spawned_.back().get();
    }
    std::vector<std::unique_ptr<TargetObject>> spawned_;
};

// The last four ids are the distance signs; all the others are real targets. A row added here is
// held to the same checks.
constexpr int kRows[] = {101, 102,  103,  201,  202,  203,  204,  205,  301, 302, 303, 304,
                         306, 1101, 1102, 1103, 1104, 1105, 1106, 1107, -30, 30,  -50, 50};

TEST_F(TargetContentTest, EveryRowSpawnsHiddenWithItsZonesOffExceptTheSigns) {
    for (int id : kRows) {
        // The same mark list goes to each row, which shows that it is the row and not the list
        // that makes a sign.
        TargetObject* t = Spawn(id, "30|50");
        ASSERT_NE(t, nullptr) << id;
        const bool sign = t->isDistanceMark;
        EXPECT_EQ(sign, id == 30 || id == -30 || id == 50 || id == -50) << id;
        EXPECT_EQ(t->m_objShape.Get()->IsActiveSelf(), sign) << id;
        EXPECT_EQ(t->isRealTarget, !sign) << id;
        corvane::TargetController* ctrl = t->targetCtrl.Get();
        EXPECT_EQ(ctrl != nullptr, !sign) << id;
        // Signs have no controller. The jump also spares a null access when a real target lacks
        // one, which the check above has then already reported.
        if (!ctrl) continue;
        // Without this an empty list would pass the loop below unnoticed.
        EXPECT_FALSE(ctrl->colliders.empty()) << id;
        for (const auto& zone : ctrl->colliders) {
            ASSERT_NE(zone.collider.Get(), nullptr) << id;
            EXPECT_FALSE(zone.collider.Get()->IsEnabled()) << id;
            EXPECT_EQ(zone.collider.Get()->GetGameObject()->GetTag(), "Target") << id;
        }
        ASSERT_NE(t->ModelCenter.Get(), nullptr) << id;
        EXPECT_EQ(t->ModelCenter.Get()->GetTransform().GetLocalPosition(), glm::vec3(0, 1.5f, 0)) << id;
    }
    // Another instance of a row that the loop has already spawned, hence no null check.
    EXPECT_EQ(Spawn(304)->targetCtrl.Get()->TcType, corvane::TargetController::ObstacleType::OilDrum);
}

// No frame runs between activating the flyby and reading its countdown, so the full 6 s must still
// be there.
TEST_F(TargetContentTest, TheFlybyArmsItsCountdownWithItsWholeClip) {
    TargetObject* flyby = Spawn(203);
    ASSERT_NE(flyby, nullptr);
    flyby->Activate();
    corvane::TargetController* ctrl = flyby->targetCtrl.Get();
    EXPECT_TRUE(ctrl->destoryTimerEnable);
    EXPECT_FLOAT_EQ(ctrl->_destoryCD, 6.0f);

    // The sliding ring moves along x and never counts down.
    TargetObject* slide = Spawn(202);
    slide->Activate();
    EXPECT_FALSE(slide->targetCtrl.Get()->destoryTimerEnable);
    // Sixty frames make 1 s, half of the 2 s run, so the ring should be midway between -4 and 4,
    // at 0.
    km::FrameLoop::Step(60, 1.0 / 60.0);
    km::GameObject* mover = Child(slide->m_objShape.Get(), "mover");
    EXPECT_NEAR(mover->GetTransform().GetLocalPosition().x, 0.0f, 1e-3f);  // from -4 to 4 in 2 s
}

// Each pair is tried in both directions. The hit has to belong to the target aimed at, so a ring
// of the starting target in the way of the ray fails the case just as a miss does.
TEST_F(TargetContentTest, AHorizontalRayBetweenTwoModelCentresCrossesARing) {
    TargetObject* a = Spawn(301);
    TargetObject* b = Spawn(302);
    TargetObject* drum = Spawn(304);
    TargetObject* c = Spawn(303);
    for (TargetObject* t : {a, b, drum, c}) {
        t->Activate();
        // Zones are off after a spawn, and being shown isn't enough to make them solid to a ray.
        t->ActivateCollider(true);
    }
    km::FrameLoop::Step(1, 1.0 / 60.0);
    struct Case {
        TargetObject* from;
        TargetObject* to;
    };
    for (const Case& k : {Case{a, b}, Case{b, a}, Case{c, drum}, Case{drum, c}}) {
        const glm::vec3 from = k.from->ModelCenter.Get()->GetTransform().GetPosition();
        const glm::vec3 to = k.to->ModelCenter.Get()->GetTransform().GetPosition();
        // Equal heights make the ray horizontal, the condition the test depends on.
        ASSERT_FLOAT_EQ(from.y, to.y);
        km::PhysicsHit hit;
        // The length stops the ray at the far centre, so a ring standing wholly behind it doesn't
        // count.
        ASSERT_TRUE(km::Physics::Raycast(from, glm::normalize(to - from), hit, glm::length(to - from)));
        EXPECT_TRUE(k.to->FindCollider(hit.GetCollider()))
            << k.from->m_targetData.ID << " to " << k.to->m_targetData.ID;
    }
}

}  // namespace
}  // namespace targettest
