// The target registry by round, filled by hand: lookups by collider and id, the colliders a shot
// switches, the round checks, the random-one showing, moving survivors between rounds, pause,
// and the depth range.
#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.h"
#include "engine/physics/Colliders.h"
#include "src/targets/TargetsFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetAttribs.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

using Type = corvane::TargetController::ObstacleType;

// These tests skip the table load: Add and Real build a target by hand and hand it to a manager
// through AddTarget. Ownership passes to the manager, and the raw pointers the helpers return are
// for checks while that manager lives. Tests then set fields such as IsDead or isRealTarget
// directly and call the round methods.
class TargetManagerTest : public TargetsTest {
protected:
    // A target object at `pos` whose child "1" holds its collider (a score zone), registered in
    // `round` with a row made in code.
    TargetObject* Add(TargetManager& mgr, int round, const glm::vec3& pos, int attrib, int id = 9000) {
        km::GameObject* obj = Make(R"({"type": "template", "root": {"name": "Box", "children": [
            {"name": "1", "components": [{"type": "BoxCollider"}]}]}})");
        // The object is placed before AddTarget, so the target is registered with its depth
        // already in place.
        obj->GetTransform().SetPosition(pos);
        auto t = std::make_unique<TargetObject>();
        // InitInfo supplies the row, the object, the manager and the round, so it comes before
        // InitData and the registration.
        t->InitInfo(Row(id, attrib), obj, &mgr, round, {}, {});
        t->InitData(nullptr);  // switches the zone's collider off
        return mgr.AddTarget(round, std::move(t));
    }
    // Takes a single flag; a combination of flags is cast and passed to the int form above.
    TargetObject* Add(TargetManager& mgr, int round, const glm::vec3& pos, TargetAttribs attrib,
                      int id = 9000) {
        return Add(mgr, round, pos, static_cast<int>(attrib), id);
    }
    // A living real target of round `round` with a controller of `type` (none for Type(-1)).
    TargetObject* Real(TargetManager& mgr, int round, int type = -1) {
        TargetObject* t = Add(mgr, round, {0, 0, 10}, TargetAttribs::DeadNextRound);
        // A box made by Add does not count as real, and checkRoundTarget passes over targets that
        // are not real, so the flag is set by hand.
        t->isRealTarget = true;
        // A negative type leaves targetCtrl empty. That differs from Type::None, where a
        // controller exists and has that type.
        if (type >= 0) {
            auto* ctrl = t->m_objShape->AddComponent<corvane::TargetController>();
            ctrl->TcType = static_cast<Type>(type);
            t->targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
        }
        return t;
    }
    // Works for targets made by Add, whose object has the child "1"; the result of Find is used
    // without a check.
    static km::Collider* ColliderOf(TargetObject* t) {
        return t->m_objShape->GetTransform().Find("1")->GetGameObject()->GetComponent<km::BoxCollider>();
    }
};

TEST_F(TargetManagerTest, TheCurrentManagerAndOneMadeWithoutAMatch) {
    std::shared_ptr<TargetManager> first = TargetManager::Instance();
    // Without an argument, Instance returns the current manager and makes one if there is none.
    // Passing a match, even null, makes a new manager that becomes the current one.
    EXPECT_EQ(first, TargetManager::Instance());
    EXPECT_EQ(first->mediator, nullptr);
    std::shared_ptr<TargetManager> made = TargetManager::Instance(nullptr);
    EXPECT_NE(made, first);
    EXPECT_EQ(TargetManager::Instance(), made);
    // AddTarget refuses a negative round with null and an error line, although the load keeps
    // distance marks under round -1.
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
    // foundRealTarget wants targets that are both real and alive, so marking `a` dead empties the
    // result for round 0.
    a->IsDead = true;
    EXPECT_TRUE(mgr.foundRealTarget(0).empty());
    EXPECT_TRUE(mgr.foundRealTarget(3).empty());
    std::vector<TargetObject*> kept{a, a, a};
    mgr.foundRealTarget(1, kept);
    EXPECT_EQ(kept, std::vector<TargetObject*>({b})) << "the caller's list is emptied first";
    // Round 0 holds only the dead `a`, so `b` from the call before must be gone even though
    // nothing new is found.
    mgr.foundRealTarget(0, kept);
    EXPECT_TRUE(kept.empty());
    // `targets` spans the rounds in the order of adding and keeps the dead.
    EXPECT_EQ(mgr.targets, std::vector<TargetObject*>({a, b}));
}

TEST_F(TargetManagerTest, GetRoundTargetsIsTheRegistrysOwnListOrAFreshEmptyOne) {
    TargetManager mgr;
    TargetObject* a = Add(mgr, 0, {0, 0, 10}, TargetAttribs::ExistByRound);
    // Round 3 has no entry, so the push goes to a list that is not part of the registry, and the
    // next call gives an empty one again.
    mgr.GetRoundTargets(3).push_back(a);
    EXPECT_TRUE(mgr.GetRoundTargets(3).empty());
    // Asked with contains, since indexing with [] would itself add the entry.
    EXPECT_FALSE(mgr.roundTargets.contains(3));
    mgr.GetRoundTargets(0).clear();
    EXPECT_TRUE(mgr.roundTargets[0].empty()) << "the caller changed the registry";
}

TEST_F(TargetManagerTest, SwitchingOffARoundsCollidersLeavesThemOnAndPenetrableOnesSwitchBothWays) {
    TargetManager mgr;
    TargetObject* stop = Add(mgr, 0, {0, 0, 10}, TargetAttribs::ExistByRound, 9001);
    TargetObject* pen = Add(mgr, 0, {0, 0, 12}, TargetAttribs::IsPenetrative, 9002);
    TargetObject* other = Add(mgr, 1, {0, 0, 14}, TargetAttribs::ExistByRound, 9003);
    ASSERT_FALSE(ColliderOf(stop)->IsEnabled()) << "a score zone starts off";
    // One penetrable target is enough to make the round interactive, even beside one that stops
    // arrows.
    EXPECT_TRUE(mgr.isInteractive(0));
    EXPECT_FALSE(mgr.isInteractive(1)) << "every target there stops arrows";
    EXPECT_FALSE(mgr.isInteractive(7)) << "no entry";
    // Switching on reaches the whole round, penetrable or not.
    mgr.roundCollision(0, true);
    EXPECT_TRUE(ColliderOf(stop)->IsEnabled());
    EXPECT_TRUE(ColliderOf(pen)->IsEnabled());
    EXPECT_FALSE(ColliderOf(other)->IsEnabled()) << "round 1 untouched";
    mgr.roundCollision(0, false);
    EXPECT_TRUE(ColliderOf(stop)->IsEnabled()) << "false does nothing";
    // This call touches penetrable targets alone, so `stop` stays on from the roundCollision call
    // before.
    mgr.roundInteractiveCollision(0, false);
    EXPECT_TRUE(ColliderOf(stop)->IsEnabled());
    EXPECT_FALSE(ColliderOf(pen)->IsEnabled());
    mgr.roundInteractiveCollision(0, true);
    EXPECT_TRUE(ColliderOf(pen)->IsEnabled());
}

TEST_F(TargetManagerTest, WhatHoldsARoundOpen) {
    struct Case {
        const char* name;
        int type;  // controller type, -1 for none
        bool dead;
        int dieRule;
        int reId;
        bool real;
        bool cleared;
    };
    // A living real target holds the round unless its controller is a Woman, OilDrum or
    // CSMonsterBullet. A dead one holds it only when DieRule is 4 and ReID is not 0: 4 with 42
    // holds, while 4 with 0 and 2 with 42 do not.
    const Case cases[] = {
        {"a living plain target", -1, false, 0, 0, true, false},
        {"a dead plain target", -1, true, 0, 0, true, true},
        {"a living target that is not real", -1, false, 0, 0, false, true},
        {"a living None controller", static_cast<int>(Type::None), false, 0, 0, true, false},
        {"a living monster", static_cast<int>(Type::CSMonster), false, 0, 0, true, false},
        {"a living Woman obstacle", static_cast<int>(Type::Woman), false, 0, 0, true, true},
        {"a dead Woman obstacle", static_cast<int>(Type::Woman), true, 0, 0, true, true},
        {"a living oil drum", static_cast<int>(Type::OilDrum), false, 0, 0, true, true},
        {"a living monster bullet", static_cast<int>(Type::CSMonsterBullet), false, 0, 0, true, true},
        {"a dead DieRule-4 target with a successor", -1, true, 4, 42, true, false},
        {"a dead DieRule-4 target without one", -1, true, 4, 0, true, true},
        {"a dead DieRule-2 target with a successor", -1, true, 2, 42, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetManager mgr;
        TargetObject* t = Real(mgr, 0, c.type);
        // These fields are changed after the registration, which works because checkRoundTarget
        // reads them at the time of the call.
        t->isRealTarget = c.real;
        t->IsDead = c.dead;
        t->m_targetData.DieRule = c.dieRule;
        t->m_targetData.ReID = c.reId;
        EXPECT_EQ(mgr.checkRoundTarget(0), c.cleared);
    }
    // A round with no entry counts as cleared in all three checks.
    TargetManager empty;
    EXPECT_TRUE(empty.checkRoundTarget(0));
    EXPECT_TRUE(empty.CheckRoundEnemy(0));
    EXPECT_TRUE(empty.CheckAllMonsterAndBullets(0));
}

TEST_F(TargetManagerTest, EachShowingPicksTheNextRandomOneTargetAcrossRounds) {
    TargetManager mgr;
    // ShowRandomOne is the flag that makes AddTarget enter the target in roundRandomTargets as
    // well.
    const int attrib =
        static_cast<int>(TargetAttribs::DeadNextRound) | static_cast<int>(TargetAttribs::ShowRandomOne);
    std::vector<TargetObject*> three;
    for (int i = 0; i < 3; ++i)
        three.push_back(Add(mgr, 0, {0, 0, 10}, attrib, 9100 + i));
    TargetObject* other = Add(mgr, 1, {0, 0, 10}, attrib, 9200);
    EXPECT_EQ(mgr.roundRandomTargets[0], three);
    const auto shown = [&] {
        // The waiting flags are reset first, because the last showing left them set on the targets
        // it passed over. Afterwards the one target that is not waiting is the one picked.
        for (TargetObject* t : three)
            t->IsWait = false;
        mgr.showRoundTarget(0);
        std::vector<int> free;
        for (int i = 0; i < 3; ++i)
            if (!three[static_cast<size_t>(i)]->IsWait) free.push_back(i);
        return free;
    };
    // The index moves on before the pick: (0 + 1) mod 3 = 1, then 2, then 3 mod 3 = 0.
    EXPECT_EQ(shown(), std::vector<int>({1}));
    EXPECT_EQ(shown(), std::vector<int>({2}));
    EXPECT_EQ(shown(), std::vector<int>({0}));
    // Another round's showing moves the shared index on: from 0 to (0 + 1) mod 1 = 0, then round 0
    // goes on from there.
    mgr.showRoundTarget(1);
    EXPECT_FALSE(other->IsDead);
    EXPECT_EQ(mgr.mCurRandomIdx, 0);
    EXPECT_EQ(shown(), std::vector<int>({1}));
}

TEST_F(TargetManagerTest, ResetRoundTargetsMovesEarlierSurvivorsBehindTheRoundsOwn) {
    TargetManager mgr;
    TargetObject* dead0 = Add(mgr, 0, {0, 0, 10}, TargetAttribs::DeadNextRound, 1);
    TargetObject* live0 = Add(mgr, 0, {0, 0, 10}, TargetAttribs::DeadNextRound, 2);
    TargetObject* live1 = Add(mgr, 1, {0, 0, 10}, TargetAttribs::DeadNextRound, 3);
    TargetObject* own2 = Add(mgr, 2, {0, 0, 10}, TargetAttribs::DeadNextRound, 4);
    dead0->IsDead = true;
    // No round comes before round 0, so there are no survivors to move.
    mgr.ResetRoundTargets(0);
    EXPECT_EQ(mgr.roundTargets[0], std::vector<TargetObject*>({dead0, live0})) << "round 0 changes nothing";
    // The living targets of rounds 0 and 1 move behind the round's own in round order, giving ids
    // 4, 2, 3. The dead target 1 stays in round 0.
    mgr.ResetRoundTargets(2);
    EXPECT_EQ(mgr.roundTargets[2], std::vector<TargetObject*>({own2, live0, live1}));
    EXPECT_EQ(mgr.roundTargets[0], std::vector<TargetObject*>({dead0}));
    EXPECT_TRUE(mgr.roundTargets[1].empty());
    // A round without an entry changes nothing here but the log, which names the round.
    mgr.ResetRoundTargets(5);
    EXPECT_EQ(CountLog("ResetRoundTargets round not find:5", km::LogLevel::Error), 1);
}

TEST_F(TargetManagerTest, PauseAndResumeLeaveTheRoundsCountdownsOff) {
    TargetManager mgr;
    // Both targets need a controller, because the countdown flag lives there.
    TargetObject* real = Real(mgr, 0, static_cast<int>(Type::None));
    TargetObject* dead = Real(mgr, 0, static_cast<int>(Type::None));
    dead->IsDead = true;
    for (TargetObject* t : {real, dead})
        t->targetCtrl->destoryTimerEnable = true;
    // The second argument is 0 for a pause and 1 for a resume; both switch the flag off on living
    // targets.
    mgr.OnPauseOrStart(0, 0.0f);
    EXPECT_FALSE(real->targetCtrl->destoryTimerEnable);
    // Switched on again by hand, as otherwise the resume call would find it off already and show
    // nothing.
    real->targetCtrl->destoryTimerEnable = true;
    mgr.OnPauseOrStart(0, 1.0f);
    EXPECT_FALSE(real->targetCtrl->destoryTimerEnable) << "only the HUD markers switch them back on";
    EXPECT_TRUE(dead->targetCtrl->destoryTimerEnable) << "the dead are left alone";
}

TEST_F(TargetManagerTest, PauseStopsTheLivingTargetsControlClips) {
    TargetManager mgr;
    TargetObject* live = Add(mgr, 0, {0, 0, 10}, TargetAttribs::DeadNextRound);
    TargetObject* dead = Add(mgr, 0, {0, 0, 10}, TargetAttribs::DeadNextRound);
    km::ClipRef clip = std::make_shared<const km::AnimationClip>("slide", 4.0f);
    for (TargetObject* t : {live, dead}) {
        auto* player = t->m_objShape->AddComponent<km::ClipPlayer>();
        player->AddClip(clip);
        // The clip has to be playing before the pause, so that there is a state whose speed can be
        // compared.
        player->Play("slide");
        t->m_aniEventCtrl = player->GetHandleAs<km::ClipPlayer>();
    }
    dead->IsDead = true;
    // The pause sets the speed to 0 and keeps the state, so the clip is held and not removed. The
    // dead target's clip runs on at speed 1.
    mgr.PauseRoundAnim(0);
    EXPECT_EQ(live->m_aniEventCtrl->GetState("slide")->Speed(), 0.0f);
    EXPECT_EQ(dead->m_aniEventCtrl->GetState("slide")->Speed(), 1.0f);
}

TEST_F(TargetManagerTest, TheDepthRangeOnlyRisesAndCountsRealTargetsForItsNearEnd) {
    TargetManager mgr;
    EXPECT_EQ(mgr.Max_Target_Z(), 0.0f);
    EXPECT_EQ(mgr.Min_Target_Z(), 0.0f);
    // The near end follows real targets alone, so it stays at 0 with this target at depth 10.
    Add(mgr, 0, {0, 0, 10}, TargetAttribs::ExistByRound);
    EXPECT_EQ(mgr.Min_Target_Z(), 0.0f) << "not a real target";
    Add(mgr, 1, {3, 0, 42}, TargetAttribs::ExistByRound);
    EXPECT_EQ(mgr.Max_Target_Z(), 42.0f);
    // The tractor limit lies 20 beyond the farthest target: 42 + 20 = 62.
    EXPECT_EQ(mgr.Max_Tractor_Z(), 62.0f);
    Add(mgr, 0, {0, 0, 5}, TargetAttribs::ExistByRound);
    EXPECT_EQ(mgr.Max_Target_Z(), 42.0f) << "a nearer target lowers nothing";
    auto near = std::make_unique<TargetObject>();
    // The flag and the object are set before AddTarget, so the target counts as real when it is
    // registered. InitInfo is not needed for the depth.
    near->isRealTarget = true;
    km::GameObject* obj = km::GameObject::Create("near");
    obj->GetTransform().SetPosition({0, 0, 30});
    near->m_objShape = obj->GetHandle();
    mgr.AddTarget(0, std::move(near));
    // The near end is the depth of the one real target; those at 10, 42 and 5 have no say in it.
    EXPECT_EQ(mgr.Min_Target_Z(), 30.0f);
}

}  // namespace
}  // namespace targettest
