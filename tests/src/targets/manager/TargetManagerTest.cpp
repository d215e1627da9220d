// The target registry by round as the shooting side uses it: lookups by collider and id, the
// colliders a shot switches, the round's pause and the depths of the registered targets.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Colliders.h"
#include "src/targets/TargetsFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

class TargetManagerTest : public TargetsTest {
protected:
    // A target object at `pos` whose child "1" holds its collider (a score zone), registered in
    // `round` with a row made in code.
    TargetObject* Add(TargetManager& mgr, int round, const glm::vec3& pos, TargetAttribs attrib, int id) {
        km::GameObject* obj = Make(R"({"type": "template", "root": {"name": "Box", "children": [
            {"name": "1", "components": [{"type": "BoxCollider"}]}]}})");
        obj->GetTransform().SetPosition(pos);
        auto t = std::make_unique<TargetObject>();
        t->InitInfo(Row(id, static_cast<int>(attrib)), obj, &mgr, round, {}, {});
        t->InitData(nullptr);  // switches the zone's collider off
        return mgr.AddTarget(round, std::move(t));
    }
    static km::Collider* ColliderOf(TargetObject* t) {
        return t->m_objShape->GetTransform().Find("1")->GetGameObject()->GetComponent<km::BoxCollider>();
    }
};

TEST_F(TargetManagerTest, TheCurrentManagerAndOneMadeForAMatch) {
    std::shared_ptr<TargetManager> first = TargetManager::Instance();
    EXPECT_EQ(first, TargetManager::Instance());
    EXPECT_EQ(first->mediator, nullptr);
    std::shared_ptr<TargetManager> made = TargetManager::Instance(nullptr);
    EXPECT_NE(made, first);
    EXPECT_EQ(TargetManager::Instance(), made);
    EXPECT_EQ(first->AddTarget(-1, std::make_unique<TargetObject>()), nullptr);
    EXPECT_EQ(CountLog("round -1 below 0", km::LogLevel::Error), 1);
}

TEST_F(TargetManagerTest, LookupsByColliderAndIdStayInTheirRound) {
    TargetManager mgr;
    TargetObject* a = Add(mgr, 0, {0, 0, 10}, TargetAttribs::ExistByRound, 9001);
    TargetObject* b = Add(mgr, 1, {0, 0, 20}, TargetAttribs::ExistByRound, 9002);
    EXPECT_EQ(a->mTargetMgr, &mgr);
    EXPECT_EQ(mgr.foundTarget(0, ColliderOf(a)), a) << "a child's collider belongs to its target";
    EXPECT_EQ(mgr.foundTarget(0, ColliderOf(b)), nullptr) << "another round's";
    EXPECT_EQ(mgr.foundTarget(1, ColliderOf(b)), b);
    EXPECT_EQ(mgr.foundTarget(5, ColliderOf(b)), nullptr);
    EXPECT_EQ(mgr.FindObject(1, b->ID()), b);
    EXPECT_EQ(mgr.FindObject(0, b->ID()), nullptr);
    a->isRealTarget = true;
    b->isRealTarget = true;
    EXPECT_EQ(mgr.foundRealTarget(0), std::vector<TargetObject*>({a}));
    a->IsDead = true;
    EXPECT_TRUE(mgr.foundRealTarget(0).empty());
    EXPECT_TRUE(mgr.foundRealTarget(3).empty());
}

TEST_F(TargetManagerTest, SwitchingOffARoundsCollidersLeavesThemOnAndPenetrableOnesSwitchBothWays) {
    TargetManager mgr;
    TargetObject* stop = Add(mgr, 0, {0, 0, 10}, TargetAttribs::ExistByRound, 9001);
    TargetObject* pen = Add(mgr, 0, {0, 0, 12}, TargetAttribs::IsPenetrative, 9002);
    TargetObject* other = Add(mgr, 1, {0, 0, 14}, TargetAttribs::ExistByRound, 9003);
    ASSERT_FALSE(ColliderOf(stop)->IsEnabled()) << "a score zone starts off";
    EXPECT_TRUE(mgr.isInteractive(0));
    EXPECT_FALSE(mgr.isInteractive(1));
    mgr.roundCollision(0, true);
    EXPECT_TRUE(ColliderOf(stop)->IsEnabled());
    EXPECT_TRUE(ColliderOf(pen)->IsEnabled());
    EXPECT_FALSE(ColliderOf(other)->IsEnabled()) << "round 1 untouched";
    mgr.roundCollision(0, false);
    EXPECT_TRUE(ColliderOf(stop)->IsEnabled()) << "false does nothing";
    mgr.roundInteractiveCollision(0, false);
    EXPECT_TRUE(ColliderOf(stop)->IsEnabled());
    EXPECT_FALSE(ColliderOf(pen)->IsEnabled());
    mgr.roundInteractiveCollision(0, true);
    EXPECT_TRUE(ColliderOf(pen)->IsEnabled());
}

TEST_F(TargetManagerTest, PauseStopsTheLivingTargetsAnimatorsAndDepthsComeFromTheTargets) {
    TargetManager mgr;
    EXPECT_EQ(mgr.Max_Target_Z(), 0.0f);
    EXPECT_EQ(mgr.Min_Target_Z(), 0.0f);
    TargetObject* near = Add(mgr, 0, {0, 0, 10}, TargetAttribs::ExistByRound, 9001);
    TargetObject* far = Add(mgr, 1, {3, 0, 42}, TargetAttribs::ExistByRound, 9002);
    TargetObject* dead = Add(mgr, 0, {0, 0, 5}, TargetAttribs::ExistByRound, 9003);
    far->isRealTarget = true;
    EXPECT_EQ(mgr.Max_Target_Z(), 42.0f);
    EXPECT_EQ(mgr.Max_Tractor_Z(), 62.0f);
    EXPECT_EQ(mgr.Min_Target_Z(), 42.0f) << "the nearest real target";
    for (TargetObject* t : {near, dead})
        t->animator = t->m_objShape->AddComponent<km::Animator>()->GetHandleAs<km::Animator>();
    dead->IsDead = true;
    mgr.PauseRoundAnim(0);
    EXPECT_EQ(near->animator->GetSpeed(), 0.0f);
    EXPECT_EQ(dead->animator->GetSpeed(), 1.0f);
}

}  // namespace
}  // namespace targettest
