/*
 * Tests the enemy's state machine on its own with recording states, then EnemyCtrl on a live
 * object whose animator has a small controller built from text. SetUp binds the animator before
 * the first step, since that step builds the machine, and notes the frame number at each entry
 * into Fire, so attacks are measured as gaps between frames. EnterAttack, death, hit,
 * SetNextPathPoint and AttackDetection act on the same machine, and the tests read its current
 * state index to see which branch was taken.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Math.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "shooting/record/ShootData.h"
#include "src/targets/TargetsFixture.h"
#include "targets/monsters/EnemyCtrl.h"
#include "targets/monsters/FSM.h"

namespace monstertest {
namespace {

// An eighth of a second is exact in binary, so four steps make exactly the 0.5 s of a Fire state
// and the frame gaps do not drift.
constexpr double kDt = 0.125;

// Idle and Fire last 0.5 s; every "Attack" trigger enters Fire again; "StateIndex" is an int.
constexpr const char* kEnemyController = R"({
    "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "StateIndex", "type": "int", "default": 0}],
    "states": [{"name": "Idle", "length": 0.5, "loop": true}, {"name": "Fire", "length": 0.5, "loop": true}],
    "transitions": [{"from": "any", "to": "Fire", "conditions": [{"parameter": "Attack", "mode": "if"}],
                     "duration": 0, "canTransitionToSelf": true}]
})";

class EnemyCtrlTest : public targettest::TargetsTest {
protected:
    km::GameObject* obj = nullptr;
    EnemyCtrl* enemy = nullptr;
    km::Animator* animator = nullptr;
    std::vector<int64_t> fireFrames;

    void SetUp() override {
        TargetsTest::SetUp();
        km::Time::SetFixedDeltaTime(1000.0);
        obj = km::GameObject::Create("enemy");
        obj->AddComponent<km::NavMeshAgent>();
        animator = obj->AddComponent<km::Animator>();
        animator->SetController(km::AnimatorController::FromJsonText(kEnemyController, "Enemy"));
        animator->AddStateEnterListener([this](km::Animator&, const km::AnimatorStateInfo& s) {
            if (s.IsName("Fire")) fireFrames.push_back(km::Time::FrameCount());
        });
        enemy = obj->AddComponent<EnemyCtrl>();
        enemy->mAnimator = animator->GetHandleAs<km::Animator>();
        Step(1);  // first run: the machine is built
    }
    static void Step(int n) { km::FrameLoop::Step(n, kDt); }
    static ShootResult Shot(int zone) {
        ShootResult sr;
        sr.hitScore = zone;
        return sr;
    }
    // Builds gear as it is while carried: collider off and body kinematic, on a part below the
    // returned holder. FreeFall works on the holder's child, so the holder is what the tests pass.
    km::GameObject* Held(const char* name) {
        km::GameObject* holder = km::GameObject::Create(name);
        holder->GetTransform().SetParent(&obj->GetTransform());
        km::GameObject* part = km::GameObject::Create("part");
        part->GetTransform().SetParent(&holder->GetTransform());
        part->GetTransform().SetLocalPosition({0, 1, 0});
        part->AddComponent<km::BoxCollider>()->SetEnabled(false);
        part->AddComponent<km::Rigidbody>()->SetKinematic(true);
        return holder;
    }
};

// Runs an action inside the next frame's update phase, as a hit or a clip event would.
class InFrame : public km::Component {
public:
    std::function<void()> action;
    void Update() override {
        // The action is taken out before it runs, so it runs once even though the component stays
        // and updates on later frames.
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

// Records its hooks.
class Recording : public FSMStateBase {
public:
    Recording(std::vector<std::string>* log, std::string name)
        : FSMStateBase(nullptr, nullptr), log_(log), name_(std::move(name)) {}
    void OnEnter(std::function<void()> cb) override { log_->push_back(name_ + ".enter"); }
    void OnExit() override { log_->push_back(name_ + ".exit"); }

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST_F(EnemyCtrlTest, TheMachineIgnoresExtraStatesReentersTheCurrentOneAndRefusesAnEmptyIndex) {
    std::vector<std::string> log;
    FSMManager fsm(3);
    fsm.AddState(std::make_unique<Recording>(&log, "a"));
    fsm.AddState(std::make_unique<Recording>(&log, "b"));
    fsm.OnStay();  // nothing current yet
    EXPECT_EQ(fsm.curStateIndex, -1);

    fsm.ChangeState(1);
    fsm.ChangeState(1);
    // The first change has no state to leave, so the log starts with an enter; changing to the
    // current state runs its exit and enter again.
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "b.exit", "b.enter"}));

    // Index 2 holds no state, 3 and -1 are outside: one line each, nothing changes.
    log.clear();
    ClearLog();
    for (int index : {2, 3, -1})
        fsm.ChangeState(index);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(fsm.curStateIndex, 1);
    EXPECT_EQ(CountLog("FSMManager ChangeState"), 3);

    fsm.AddState(std::make_unique<Recording>(&log, "c"));
    fsm.AddState(std::make_unique<Recording>(&log, "d"));  // beyond the array: ignored
    // After three stored states the value is 2: it is the index of the last filled slot, not the
    // number of states.
    EXPECT_EQ(fsm.curStateCount, 2);
    fsm.ChangeState(2);
    EXPECT_EQ(log, (std::vector<std::string>{"b.exit", "c.enter"}));
}

TEST_F(EnemyCtrlTest, AnAttackSeriesFiresRepeatCountTriggersOneLengthApart) {
    // A repeat count of 0 still fires once. Fire lasts 0.5 s, four frames of 0.125 s, so a count
    // of 3 triggers at frames 0, 4 and 8 after the first.
    struct Case {
        int repeat;
        std::vector<int64_t> gaps;  // frames after the first trigger
    } cases[] = {{0, {0}}, {2, {0, 4}}, {3, {0, 4, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.repeat);
        fireFrames.clear();
        enemy->repeatCount = c.repeat;
        obj->AddComponent<InFrame>()->action = [this] { enemy->EnterAttack(); };
        Step(30);
        ASSERT_EQ(fireFrames.size(), c.gaps.size());
        for (size_t i = 0; i < c.gaps.size(); ++i)
            EXPECT_EQ(fireFrames[i] - fireFrames[0], c.gaps[i]);
        EXPECT_EQ(enemy->fsmManager->curStateIndex, static_cast<int>(EnemyCtrl::EnemyStateAni::Attack));
        enemy->SetNextPathPoint();  // back to Move
    }
}

TEST_F(EnemyCtrlTest, DeathByZoneChoosesTheAnimationOrLogsAndAlwaysDropsTheGear) {
    // Zones 1 and 2 set StateIndex to 14 and 13 and move the machine to state 3. Zone 0 has no
    // animation: StateIndex keeps its default 0 and the machine stays in state 1, the attack.
    struct Case {
        int zone;
        int stateIndex;
        int currentState;
    } cases[] = {{1, 14, 3}, {2, 13, 3}, {0, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // death leaves isDie set and the machine stopped, so each case needs a new enemy.
        TearDown();
        SetUp();
        km::GameObject* weapon = Held("weapon");
        km::GameObject* shield = Held("shield");
        enemy->weaponTrans = weapon->GetHandle();
        enemy->defenseTrans = shield->GetHandle();
        // Five repeats would give triggers up to frame 16, so the 20 steps after death would show
        // more of them if the machine still ran.
        enemy->repeatCount = 5;
        enemy->EnterAttack();
        Step(1);
        const size_t fired = fireFrames.size();
        ClearLog();
        ShootResult sr = Shot(c.zone);
        EXPECT_FLOAT_EQ(enemy->death(&sr, nullptr), 5.0f);
        EXPECT_EQ(animator->GetInteger("StateIndex"), c.stateIndex);
        EXPECT_EQ(enemy->fsmManager->curStateIndex, c.currentState);
        EXPECT_EQ(CountLog("shoot data error+Score:0"), c.zone == 0 ? 1 : 0);
        EXPECT_TRUE(enemy->isDie);
        EXPECT_EQ(weapon->GetTransform().GetChildCount(), 0);
        EXPECT_EQ(shield->GetTransform().GetChildCount(), 0);
        Step(20);  // the machine is no longer stepped: the series stops
        EXPECT_EQ(fireFrames.size(), fired);
    }
    ShootResult* none = nullptr;
    EXPECT_FLOAT_EQ(enemy->death(none, nullptr), 0.0f);
}

TEST_F(EnemyCtrlTest, FreeFallKeepsTheWorldPose) {
    obj->GetTransform().SetPosition({2, 3, 4});
    obj->GetTransform().SetRotation(km::math::Euler({0, 45, 0}));
    km::GameObject* weapon = Held("weapon");
    km::Transform* part = weapon->GetTransform().GetChild(0);
    const glm::vec3 pos = part->GetPosition();
    const glm::quat rot = part->GetRotation();
    EnemyCtrl::FreeFall(weapon);
    EXPECT_EQ(part->GetParent(), nullptr);
    EXPECT_LT(glm::distance(part->GetPosition(), pos), 1e-5f);
    EXPECT_LT(km::math::Angle(part->GetRotation(), rot), 1e-3f);
    EXPECT_TRUE(part->GetGameObject()->GetComponent<km::BoxCollider>()->IsEnabled());
    EXPECT_FALSE(part->GetGameObject()->GetComponent<km::Rigidbody>()->IsKinematic());
    EnemyCtrl::FreeFall(weapon);  // no child left: nothing
    EnemyCtrl::FreeFall(nullptr);
}

TEST_F(EnemyCtrlTest, CheckObstacleIsClearPastMonsterAndMissColliders) {
    auto wall = [](const char* tag, float z) {
        km::GameObject* o = km::GameObject::Create("wall");
        o->GetTransform().SetPosition({0, 0, z});
        o->AddComponent<km::BoxCollider>()->SetSize({4, 4, 0.2f});
        if (tag) o->SetTag(tag);
        return o;
    };
    const glm::vec3 ahead(0, 0, 1);
    Step(1);
    EXPECT_TRUE(enemy->CheckObstacle(ahead, 20.0f));  // nothing
    // Both tagged walls stand before the untagged one, so the check must pass through the two and
    // go on to what lies behind them.
    wall("Monster", 3);
    wall("miss", 5);
    Step(1);
    EXPECT_TRUE(enemy->CheckObstacle(ahead, 20.0f));
    wall(nullptr, 8);
    Step(1);
    EXPECT_FALSE(enemy->CheckObstacle(ahead, 20.0f));
    // The wall at z 8 is 0.2 thick, so its near face at 7.9 is out of reach of 6.
    EXPECT_TRUE(enemy->CheckObstacle(ahead, 6.0f));  // the wall lies beyond the distance
}

TEST_F(EnemyCtrlTest, GetAttackAtThirtyDegreesAndOnEitherSide) {
    // Angles run from +z, the way the enemy faces, toward +x, so positive ones lie on its right.
    auto at = [](float degrees) {
        const float r = glm::radians(degrees);
        return glm::vec3(10 * std::sin(r), 0, 10 * std::cos(r));
    };
    using A = EnemyCtrl::AttackState;
    // 30 degrees still counts as the front on both sides. A player nearly behind, at 170, gets the
    // same side attack as one at 31.
    struct Case {
        float degrees;
        A expect;
    } cases[] = {{0, A::StandAttackFront},      {30, A::StandAttackFront},
                 {-30, A::StandAttackFront},    {31, A::StandAttackSideRight},
                 {-31, A::StandAttackSideLeft}, {170, A::StandAttackSideRight}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        // Counted in, the height of 5 would widen the 30 degree case to about 39 degrees and make
        // it a side attack.
        enemy->playerPos = at(c.degrees) + glm::vec3(0, 5, 0);  // height does not count
        EXPECT_EQ(enemy->GetAttack(), c.expect);
    }
}

TEST_F(EnemyCtrlTest, LookAtPointTurnsOnePercentACall) {
    enemy->playerPos = {10, 0, 0};
    enemy->lookAtPoint = true;
    // The player is 90 degrees off to the right, so one call turns 0.9 degrees.
    enemy->LookAtPoint();
    const glm::vec3 f = obj->GetTransform().Forward();
    EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 0.9f, 1e-3f);
    // Steps that cover a share of the remaining angle would shrink without end, so the flag has to
    // clear within some tolerance. The limit of 2000 ends the loop if it does not.
    for (int i = 0; i < 2000 && enemy->lookAtPoint; ++i)
        enemy->LookAtPoint();
    EXPECT_FALSE(enemy->lookAtPoint);
}

TEST_F(EnemyCtrlTest, SightChecksStartOnTheThirdWalkStepAndAHitWhileWalkingAttacks) {
    // The player stands straight ahead with nothing between, so the step index alone decides
    // whether detection attacks.
    enemy->playerPos = {0, 0, 10};
    enemy->SetNextPathPoint();
    enemy->SetNextPathPoint();
    enemy->AttackDetection();
    EXPECT_TRUE(enemy->isFindingPath);  // index 1: no sight check yet
    enemy->SetNextPathPoint();
    EXPECT_TRUE(enemy->attackEnable);
    enemy->AttackDetection();
    EXPECT_FALSE(enemy->isFindingPath);
    EXPECT_EQ(enemy->fsmManager->curStateIndex, static_cast<int>(EnemyCtrl::EnemyStateAni::Attack));

    // Not walking: a hit changes nothing; walking: a hit with a clear line attacks.
    ShootResult sr = Shot(2);
    // State 0 stands for not walking. The line to the player is as clear as before, so the
    // unchanged state shows that a hit needs the walk in order to attack.
    enemy->fsmManager->ChangeState(0);
    EXPECT_FLOAT_EQ(enemy->hit(&sr, nullptr, 3), 0.0f);
    EXPECT_EQ(enemy->fsmManager->curStateIndex, 0);
    enemy->SetNextPathPoint();
    EXPECT_FLOAT_EQ(enemy->hit(&sr, nullptr, 3), 0.0f);
    EXPECT_EQ(enemy->fsmManager->curStateIndex, 1);
}

}  // namespace
}  // namespace monstertest
