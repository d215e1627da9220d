/*
 * Drives a monster's walker frame by frame, from path choice through waypoint walking, stuck
 * detection, pause and resume to the attack phase, and reads the result from the walker's flags
 * and from its agent's destination, speed and stop state. Paths are added to the room and UseRoom
 * is called before a monster is bound, because binding already chooses the path. Activation then
 * starts the walk. Monsters move 10 units a second in frames of 0.1 s, so one unit a frame, unless
 * a test passes another speed or frame length; the expected frame counts follow from this.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/Transform.h"
#include "engine/schedule/Routine.h"
#include "src/targets/monsters/RoomFixture.h"

namespace monstertest {
namespace {

using Kind = Global::MonsterType;

class EnemyControllerTest : public RoomTest {};

// The cases stop the choice at the room, at the path table and at the number in turn. A missing
// room or an empty table must write exactly one InitPathInfo line, while number 0 must write none.
TEST_F(EnemyControllerTest, PathChoiceWithoutARoomATableOrANumberChoosesNothing) {
    struct Case {
        const char* name;
        bool room;
        bool paths;
        int number;
        const char* log;
    } cases[] = {
        {"no room", false, true, 1, "enemyController InitPathInfo BaseRoomInfo is null"},
        {"empty table", true, false, 1, "enemyController InitPathInfo paths.Count is 0"},
        {"path number 0", true, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The table carries over between cases: the first adds a path, the second clears the
        // table, and the third finds it empty and adds one again, so it holds at most one path
        // here.
        if (c.paths && roomInfo->allPaths.empty()) AddPath(1, {{0, 0, 10}});
        if (!c.paths) roomInfo->allPaths.clear();
        BattleRoomManager::Instance().roomInfo = c.room ? roomInfo : nullptr;
        ClearLog();
        Monster& m = Bound(c.number);
        EXPECT_EQ(m.walker->mPath, nullptr);
        EXPECT_TRUE(m.walker->PathPointList().empty());
        EXPECT_EQ(CountLog("InitPathInfo"), c.log ? 1 : 0);
        if (c.log) {
            EXPECT_EQ(CountLog(c.log), 1);
        }
        m.walker->MonsterActive();
        Frames(5);
        EXPECT_EQ(m.Pos(), glm::vec3(0.0f));
    }
}

// The second argument of Init is the key under which the door time is stored on the shared path,
// so key 3 reads 2.5 and the unused key 4 reads 0.
TEST_F(EnemyControllerTest, PathChoiceTakesAPathOfTheNumberAndRecordsTheDoorTime) {
    EnemyPathfinding* one = AddPath(1, {{0, 0, 10}});
    UseRoom();
    Monster& m = AddMonster(1);
    m.target->passDoorTime = 2.5f;
    m.walker->Init(m.target.get(), 3);
    EXPECT_EQ(m.walker->mPath, one);
    EXPECT_EQ(&m.walker->PathPointList(), &one->waypoints);  // shared, not copied
    EXPECT_FLOAT_EQ(one->GetMoveTime(3), 2.5f);
    EXPECT_FLOAT_EQ(one->GetMoveTime(4), 0.0f);

    // An unknown number logs and keeps the path chosen before.
    ClearLog();
    m.target->monsterPathType = 7;
    m.walker->InitPathInfo(m.target.get(), 4);
    EXPECT_EQ(CountLog("EnemyController InitPathInfo pathNum is not exist:7"), 1);
    EXPECT_EQ(m.walker->mPath, one);
    // The failed lookup still records the door time, on the path kept from before: key 4 read 0
    // above and now reads 2.5.
    EXPECT_FLOAT_EQ(one->GetMoveTime(4), 2.5f);
}

// Box and Blast both claim a path for themselves. Two paths share number 1, so the first two
// monsters take one each, in either order, and the third finds none left and logs it.
TEST_F(EnemyControllerTest, BoxMonstersClaimDifferentPathsAndAreOnlyPlaced) {
    EnemyPathfinding* a = AddPath(1, {{5, 0, 0}, {5, 0, 20}});
    EnemyPathfinding* b = AddPath(1, {{-5, 0, 0}, {-5, 0, 20}});
    UseRoom();
    Monster& first = AddMonster(1, 10.0f, Kind::Box);
    Monster& second = AddMonster(1, 10.0f, Kind::Blast);
    Monster& third = AddMonster(1, 10.0f, Kind::Box);
    first.walker->Init(first.target.get(), 1);
    second.walker->Init(second.target.get(), 1);
    ClearLog();
    third.walker->Init(third.target.get(), 1);
    ASSERT_NE(first.walker->mPath, nullptr);
    ASSERT_NE(second.walker->mPath, nullptr);
    EXPECT_NE(first.walker->mPath, second.walker->mPath);
    EXPECT_TRUE((first.walker->mPath == a || first.walker->mPath == b));
    EXPECT_EQ(third.walker->mPath, nullptr);
    EXPECT_EQ(CountLog("EnemyController InitPathInfo no found path for box:1"), 1);
    EXPECT_EQ(a->GetMoveTime(1), 0.0f);  // boxes record no door time

    // BoxActive puts the monster on its path's first waypoint and starts no walk, so 3 s of frames
    // leave it there although the path has a second waypoint 20 units on.
    first.walker->BoxActive();
    const glm::vec3 start = first.walker->PathPointList().front()->postion();
    EXPECT_EQ(first.Pos(), start);
    Frames(30);
    EXPECT_EQ(first.Pos(), start);
    EXPECT_FALSE(first.walker->isPathFinding);
}

TEST_F(EnemyControllerTest, ActivationOpensTheDoorOnceAndWalksTheWaypoints) {
    AddPath(1, {{0, 0, 10}, {0, 0, 20}, {10, 0, 20}}, {}, true);
    UseRoom();
    Monster& m = Bound(1);
    m.walker->MonsterActive();
    EXPECT_EQ(door->mDoorState, BattleRoomDoorCtrl::DoorState::Playing);
    EXPECT_TRUE(m.walker->isInit);
    EXPECT_TRUE(m.walker->isPathFinding);
    EXPECT_EQ(m.agent->destination, glm::vec3(0, 0, 10));
    const glm::vec3 going = m.agent->destination;
    m.walker->MonsterActive();  // once only
    EXPECT_EQ(m.agent->destination, going);

    // Within 4 of waypoint 0 (z 6 after 6 frames) the walk turns to waypoint 1.
    EXPECT_EQ(FramesUntil([&] { return m.walker->index == 1; }), 6);
    EXPECT_EQ(m.agent->destination, glm::vec3(0, 0, 20));
    EXPECT_GT(FramesUntil([&] { return m.walker->isAttendPoint; }), 0);
    EXPECT_EQ(m.walker->index, 2);
    EXPECT_FALSE(m.walker->isPathFinding);
    EXPECT_FALSE(m.walker->enterAttackState);  // no attack points: it stays
    EXPECT_TRUE(m.agent->isStopped);
    const glm::vec3 stood = m.Pos();
    Frames(20);
    EXPECT_EQ(m.Pos(), stood);
}

TEST_F(EnemyControllerTest, OneWaypointStartsTheAttackPhaseOnArrival) {
    AddPath(1, {{0, 0, 5}}, {{20, 0, 5}});
    UseRoom();
    Monster& m = Bound(1);
    m.walker->MonsterActive();
    // From the origin one frame leads to z 1, which is 4 from the waypoint at z 5 and already
    // counts as arrival. A single waypoint is also the last, so the same frame starts the attack
    // phase.
    EXPECT_EQ(FramesUntil([&] { return m.walker->enterAttackState; }), 1);
    EXPECT_TRUE(m.walker->isAttendPoint);
    EXPECT_TRUE(m.walker->isAttackPathfinding);
    EXPECT_EQ(m.walker->attackPointIndex, 0);
    EXPECT_EQ(m.agent->destination, glm::vec3(20, 0, 5));
    EXPECT_FALSE(m.agent->isStopped);
}

// Both monsters run in the same frames. One reaches its point after about 30 units, while two
// needs about 30 and then about 60 for each later leg, so one has stood long enough for a second
// question to show up if it were asked.
TEST_F(EnemyControllerTest, TwoAttackPointsAlternateAndOneIsHeld) {
    AddPath(1, {{0, 0, 1}}, {{30, 0, 0}, {-30, 0, 0}});
    AddPath(2, {{0, 0, 1}}, {{30, 0, 0}});
    UseRoom();
    Monster& two = Bound(1);
    Monster& one = Bound(2);
    ScriptedSkills* twoSkills = GiveSkills(two);
    ScriptedSkills* oneSkills = GiveSkills(one);
    two.walker->MonsterActive();
    one.walker->MonsterActive();
    std::vector<int> visited;
    for (int leg = 0; leg < 4; ++leg) {
        const int before = twoSkills->attackAsked;
        ASSERT_GT(FramesUntil([&] { return twoSkills->attackAsked > before; }), 0);
        visited.push_back(two.walker->attackPointIndex);
    }
    for (size_t i = 1; i < visited.size(); ++i)
        EXPECT_NE(visited[i], visited[i - 1]);
    EXPECT_TRUE(two.walker->isAttackPathfinding);

    EXPECT_EQ(oneSkills->attackAsked, 1);
    EXPECT_FALSE(one.walker->isAttackPathfinding);
    EXPECT_TRUE(one.agent->isStopped);
    EXPECT_EQ(one.walker->attackPointIndex, 0);
}

TEST_F(EnemyControllerTest, SkillQuestionsAtTheWaypoints) {
    // Four waypoints keep index 2 from being the last, so that the stop seen there comes from the
    // skill's yes and not from the end of the path.
    AddPath(1, {{0, 0, 5}, {0, 0, 15}, {0, 0, 25}, {0, 0, 35}});
    UseRoom();
    Monster& m = Bound(1);
    ScriptedSkills* skills = GiveSkills(m);
    m.walker->MonsterActive();
    // Leaving waypoint 0 for 1 asks nothing.
    ASSERT_GT(FramesUntil([&] { return m.walker->index == 1; }), 0);
    EXPECT_EQ(skills->exceptAsked, 0);
    // Leaving waypoint 1 for 2 asks; a yes stops the monster where it stands.
    skills->exceptAnswer = true;
    ASSERT_GT(FramesUntil([&] { return m.walker->index == 2; }), 0);
    EXPECT_EQ(skills->exceptAsked, 1);
    EXPECT_FALSE(m.walker->isPathFinding);
    EXPECT_TRUE(m.agent->isStopped);
    const glm::vec3 stood = m.Pos();
    Frames(20);
    EXPECT_EQ(m.Pos(), stood);
    EXPECT_EQ(skills->exceptAsked, 1);
}

TEST_F(EnemyControllerTest, AMonsterThatCannotMoveCountsAsArrivedAtTheFirstStuckTest) {
    AddPath(1, {{0, 0, 50}, {0, 0, 100}});
    UseRoom();
    // Speed 0 keeps the monster at the origin, 50 units from its waypoint, so distance can never
    // bring the arrival and the stuck test has to.
    Monster& m = Bound(1, 0.0f);
    m.walker->MonsterActive();
    // Quarter-second frames: real time reaches 3 s after 12 frames; the first frame beyond it
    // finds the monster stuck.
    EXPECT_EQ(FramesUntil([&] { return m.walker->index == 1; }, 200, 0.25), 13);
    EXPECT_EQ(m.agent->destination, glm::vec3(0, 0, 100));
    // A fresh window starts there: the next waypoint takes another window.
    EXPECT_EQ(FramesUntil([&] { return m.walker->isAttendPoint; }, 200, 0.25), 13);
}

TEST_F(EnemyControllerTest, PauseLastsHalfASecondOfFrameTime) {
    for (int interrupt : {0, 1}) {
        SCOPED_TRACE(interrupt);
        ClearMonsters();
        roomInfo->allPaths.clear();
        AddPath(1, {{0, 0, 100}});
        UseRoom();
        Monster& m = Bound(1);
        auto* anim = m.obj->AddComponent<MonsterAnimController>();
        m.target->AnimCtrl = anim->GetHandleAs<MonsterAnimController>();
        m.walker->MonsterActive();
        Frames(2);
        // At half scale a frame of 0.1 s counts 0.05 s, so nine frames make 0.45 s and the tenth
        // completes the 0.5 s. A pause timed in real time would end after five frames.
        km::Time::SetTimeScale(0.5);  // frame time is half the real time
        m.walker->PauseMoving(interrupt);
        EXPECT_TRUE(m.agent->isStopped);
        EXPECT_EQ(m.walker->mIsInterrup, interrupt > 0);
        const glm::vec3 paused = m.Pos();
        Frames(9);  // 0.45 s of frame time
        EXPECT_TRUE(m.agent->isStopped);
        EXPECT_EQ(m.Pos(), paused);
        Frames(1);
        EXPECT_FALSE(m.agent->isStopped);
        EXPECT_FALSE(m.walker->mIsPause);
        EXPECT_TRUE(m.walker->isPathFinding);
        Frames(1);
        EXPECT_GT(m.Pos().z, paused.z);
        // The scale is global, so it is put back before the next round walks its first two frames
        // and before other tests run.
        km::Time::SetTimeScale(1.0);
    }
}

TEST_F(EnemyControllerTest, ADeadTargetDoesNothingEvenWithAPausePending) {
    // The waypoint at z 3 is already within the arrival distance of 4, so a living monster would
    // arrive as soon as the pause ended. The 2 s of frames outlast the half-second pause, so the
    // unchanged flags show that neither the pause nor the walk was updated.
    AddPath(1, {{0, 0, 3}}, {{0, 0, 30}});
    UseRoom();
    Monster& m = Bound(1);
    m.walker->MonsterActive();
    m.walker->PauseMoving(0);
    m.target->IsDead = true;
    Frames(20);
    EXPECT_TRUE(m.walker->mIsPause);
    EXPECT_TRUE(m.agent->isStopped);
    EXPECT_TRUE(m.walker->isPathFinding);
    EXPECT_FALSE(m.walker->isAttendPoint);
}

TEST_F(EnemyControllerTest, ResumePathfindingInBothPhases) {
    AddPath(1, {{0, 0, 50}, {0, 0, 60}});
    AddPath(2, {{0, 0, 1}}, {{20, 0, 0}});
    UseRoom();
    // With a speed of 0 the agent ends at 10, its walking speed; 4 replaces it.
    struct Case {
        float speed;
        float expectSpeed;
    } cases[] = {{0.0f, 10.0f}, {4.0f, 4.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        // Walking waypoints: the speed is applied and the walk goes on to waypoint `index`.
        Monster& w = Bound(1);
        w.walker->MonsterActive();
        w.walker->StopPathfinding();
        EXPECT_FALSE(w.walker->isPathFinding);
        w.walker->ResumePathfinding(false, c.speed);
        EXPECT_TRUE(w.walker->isPathFinding);
        EXPECT_FLOAT_EQ(w.agent->speed, c.expectSpeed);
        EXPECT_FALSE(w.agent->isStopped);
        EXPECT_EQ(w.agent->destination, glm::vec3(0, 0, 50));

        // In the attack phase the speed is not applied; one point is walked to again.
        Monster& a = Bound(2);
        a.walker->MonsterActive();
        ASSERT_GT(FramesUntil([&] { return a.walker->enterAttackState; }), 0);
        a.walker->StopPathfinding();
        // 7 differs from both 10 and 4, so a speed applied in this phase would show.
        a.agent->speed = 7.0f;
        a.walker->ResumePathfinding(true, c.speed);
        EXPECT_TRUE(a.walker->isAttackPathfinding);
        EXPECT_FLOAT_EQ(a.agent->speed, 7.0f);
        EXPECT_EQ(a.walker->attackPointIndex, 0);
        EXPECT_EQ(a.agent->destination, glm::vec3(20, 0, 0));
    }
}

TEST_F(EnemyControllerTest, ResumeAfterTheLastWaypointMayDrawTheSameAttackPoint) {
    AddPath(1, {{0, 0, 1}}, {{20, 0, 0}, {-20, 0, 0}});
    UseRoom();
    Monster& m = Bound(1);
    ScriptedSkills* skills = GiveSkills(m);
    skills->endAnswer = true;  // the end skill takes over: attack phase not entered
    m.walker->MonsterActive();
    ASSERT_GT(FramesUntil([&] { return m.walker->isAttendPoint; }), 0);
    EXPECT_FALSE(m.walker->enterAttackState);
    bool repeated = false;
    // Walking between two points must switch to the other one, so a repeat has to come from a draw
    // over both. Forty tries make a missing repeat very unlikely, and an index below 0 does not
    // count as one.
    for (int i = 0; i < 40 && !repeated; ++i) {
        // Clearing the flag puts the walker back before the attack phase, so each call makes a
        // fresh draw.
        m.walker->enterAttackState = false;
        const int before = m.walker->attackPointIndex;
        m.walker->ResumePathfinding(true, 0.0f);
        EXPECT_TRUE(m.walker->enterAttackState);
        repeated = before >= 0 && m.walker->attackPointIndex == before;
    }
    EXPECT_TRUE(repeated);
}

TEST_F(EnemyControllerTest, FaceToPlayerTakesDuration) {
    for (float duration : {1.0f, 2.0f}) {
        SCOPED_TRACE(duration);
        Monster& m = AddMonster(0);
        m.obj->GetTransform().SetPosition({0, 0, 10});
        m.obj->GetTransform().SetRotation(km::math::LookRotation({-1, 0, 0}));
        m.walker->duration = duration;
        km::FrameLoop::Step(1, 0.25);  // started inside play, where a frame time exists
        km::RoutineHandle h = km::Routines::Start(m.obj, m.walker->FaceToPlayer(), "face");
        const int frames = FramesUntil([&] { return !km::Routines::IsRunning(h); }, 200, 0.25);
        // In quarter-second frames, 1 s takes 4 frames and 2 s takes 8, so the routine's length
        // follows duration.
        EXPECT_EQ(frames, static_cast<int>(duration / 0.25f));
        // Turned toward +z (from the player at the origin to the monster), most of the way.
        EXPECT_GT(m.obj->GetTransform().Forward().z, 0.9f);
        EXPECT_FALSE(m.agent->updateRotation);
    }
}

}  // namespace
}  // namespace monstertest
