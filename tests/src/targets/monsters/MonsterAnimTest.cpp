#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "src/targets/TargetsFixture.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/MonsterAnimController.h"
#include "targets/monsters/SkillBulletController.h"
#include "targets/monsters/SkillController.h"

namespace monstertest {
namespace {

constexpr const char* kWithWalk = R"({"states": [{"name": "Idle", "clip": "Idle", "length": 1},
                                                 {"name": "Walk", "clip": "Walk", "length": 1, "loop": true}]})";
constexpr const char* kWithoutWalk = R"({"states": [{"name": "Idle", "clip": "Idle", "length": 1}]})";

class CountingSkills : public SkillController {
public:
    int emitted = 0;
    void EmitBullet() override { ++emitted; }
};

class MonsterAnimTest : public targettest::TargetsTest {
protected:
    struct Rig {
        std::unique_ptr<TargetObject> target = std::make_unique<TargetObject>();
        km::GameObject* obj = nullptr;
        km::Animator* animator = nullptr;
        MonsterAnimController* anim = nullptr;
    };
    std::vector<std::unique_ptr<Rig>> rigs;

    void SetUp() override {
        TargetsTest::SetUp();
        km::Time::SetFixedDeltaTime(1000.0);
    }
    void TearDown() override {
        rigs.clear();
        TargetsTest::TearDown();
    }
    // A monster whose animator sits on a child (found by the controller when it is created).
    Rig& Make(const char* controller, Global::MonsterType kind = Global::MonsterType::Enemy) {
        auto r = std::make_unique<Rig>();
        r->obj = km::GameObject::Create("monster");
        km::GameObject* body = km::GameObject::Create("body");
        body->GetTransform().SetParent(&r->obj->GetTransform());
        r->animator = body->AddComponent<km::Animator>();
        r->animator->SetController(km::AnimatorController::FromJsonText(controller, "Monster"));
        r->anim = r->obj->AddComponent<MonsterAnimController>();
        r->target->mMonsterType = kind;
        r->target->AnimCtrl = r->anim->GetHandleAs<MonsterAnimController>();
        r->anim->Monster = r->target.get();
        rigs.push_back(std::move(r));
        return *rigs.back();
    }
};

TEST_F(MonsterAnimTest, PlayMoveNeedsAWalkClip) {
    Rig& r = Make(kWithoutWalk);
    EXPECT_EQ(r.anim->mAnimator.Get(), r.animator);  // found in the children
    EXPECT_FALSE(r.anim->PlayMove());
    EXPECT_EQ(r.anim->mCurType, MonsterAnimController::MonsterAnimType::Move);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_TRUE(r.animator->GetCurrentStateInfo().IsName("Idle"));
    r.anim->StopMove();  // harmless
}

TEST_F(MonsterAnimTest, TheWalkStartsAtZeroForZombiesAndAtARandomPointForOthers) {
    using K = Global::MonsterType;
    struct Case {
        K kind;
        bool random;
    } cases[] = {{K::Zombie, false}, {K::ZombieBoss, false}, {K::Enemy, true}, {K::Box, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        Rig& r = Make(kWithWalk, c.kind);
        km::Random::Global().Seed(42);
        km::Random script(42);
        const float expected = c.random ? script.Range(0.0f, 0.5f) : 0.0f;
        ASSERT_TRUE(r.anim->PlayMove());
        km::FrameLoop::Step(1, 0.0);
        const km::AnimatorStateInfo s = r.animator->GetCurrentStateInfo();
        EXPECT_TRUE(s.IsName("Walk"));
        EXPECT_NEAR(s.normalizedTime, expected, 1e-5f);
        EXPECT_LT(s.normalizedTime, 0.5f);
        if (c.random) {
            EXPECT_GT(s.normalizedTime, 0.0f);
        }
    }
}

TEST_F(MonsterAnimTest, PauseTwiceKeepsTheFirstSpeedAndResumeNeedsALivingMonster) {
    Rig& r = Make(kWithWalk);
    r.animator->SetSpeed(1.5f);
    r.anim->PauseAction();
    r.anim->PauseAction();
    EXPECT_EQ(r.animator->GetSpeed(), 0.0f);
    r.anim->ResumeAction();
    EXPECT_FLOAT_EQ(r.animator->GetSpeed(), 1.5f);

    r.anim->PauseAction();
    r.target->IsDead = true;
    r.anim->ResumeAction();
    EXPECT_EQ(r.animator->GetSpeed(), 0.0f);
}

TEST_F(MonsterAnimTest, OneEmitBulletReachesEveryBoundControllerAndListenersGoWithTheirObjects) {
    const size_t before = km::Messenger::ListenerCount("ZOMBIE_Emit_Bullet");
    const size_t readyBefore = km::Messenger::ListenerCount("ZOMBIE_READY_TO_ATTACK");
    std::vector<CountingSkills*> skills;
    for (int i = 0; i < 3; ++i) {
        Rig& r = Make(kWithWalk);
        auto* s = r.obj->AddComponent<CountingSkills>();
        r.target->SkillCtrl = s->GetHandleAs<SkillController>();
        skills.push_back(s);
    }
    rigs[2]->target->IsDead = true;  // a dead monster does not react
    km::Messenger::Broadcast("ZOMBIE_Emit_Bullet");
    EXPECT_EQ(skills[0]->emitted, 1);
    EXPECT_EQ(skills[1]->emitted, 1);
    EXPECT_EQ(skills[2]->emitted, 0);
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_Emit_Bullet"), before + 3);
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_READY_TO_ATTACK"), readyBefore + 3);

    for (auto& r : rigs)
        km::GameObject::Destroy(r->obj);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_Emit_Bullet"), before);
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_READY_TO_ATTACK"), readyBefore);
}

TEST_F(MonsterAnimTest, SceneLoadsKeepThePermanentListenersAndLeaveNoneBehind) {
    km::SceneManager::Register("Monsters", [this](km::Scene&) {
        Make(kWithWalk);
        rigs.back()->obj->AddComponent<SkillController>();
    });
    km::SceneManager::LoadScene("Monsters");
    km::FrameLoop::Step(1, 0.1);
    const size_t emit = km::Messenger::ListenerCount("ZOMBIE_Emit_Bullet");
    const size_t ready = km::Messenger::ListenerCount("ZOMBIE_READY_TO_ATTACK");
    EXPECT_EQ(emit, 1u);
    EXPECT_EQ(ready, 1u);
    for (int i = 0; i < 30; ++i) {
        rigs.clear();
        km::SceneManager::LoadScene("Monsters");
        km::FrameLoop::Step(1, 0.1);
    }
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_Emit_Bullet"), emit);
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_READY_TO_ATTACK"), ready);
}

TEST_F(MonsterAnimTest, DestroyAllCancelsAndDestroysTheRememberedEffects) {
    Rig& r = Make(kWithWalk);
    auto* skills = r.obj->AddComponent<SkillController>();
    int fired = 0;
    for (int i = 0; i < 3; ++i) {
        km::GameObject* fx = km::GameObject::Create("fx");
        skills->mEffects.push_back(fx->GetHandle());
        skills->mCalls.push_back(corvane::Game::DelayedCall([&fired] { ++fired; }, 1.0f));
    }
    skills->mUpdateCheck = true;
    skills->mCoolTimeDelta = 2.0f;
    skills->DestroyAll();
    km::FrameLoop::Step(20, 0.1);
    EXPECT_EQ(fired, 0);
    for (const auto& fx : skills->mEffects)
        EXPECT_EQ(fx.Get(), nullptr);
    EXPECT_EQ(skills->mEffects.size(), 3u);  // the lists keep their entries
    EXPECT_FALSE(skills->mUpdateCheck);
    EXPECT_EQ(skills->mCoolTimeDelta, 0.0f);
    EXPECT_FALSE(skills->IsLaunchSkill());
}

TEST_F(MonsterAnimTest, EverySkillQuestionAnswersNo) {
    Rig& r = Make(kWithWalk);
    auto* s = r.obj->AddComponent<SkillController>();
    s->Init(r.target.get());
    EXPECT_FALSE(s->UseBeginSkill() || s->UseEndSkill() || s->UseExceptAttackSkill() ||
                 s->UseAttackSkill(glm::vec3(1.0f)) || s->IsMoveSkill() || s->CheckSceneMonsterCount() ||
                 s->IsInvincible() || s->IsLaunchSkill() || s->IsLaunchingSkill());
    // The ready event passes only with the ready mark, which nothing sets.
    r.anim->PlayMove();
    km::Messenger::Broadcast("ZOMBIE_READY_TO_ATTACK");
    EXPECT_FALSE(s->mUpdateCheck);
    s->isReadyToAttack = true;
    km::Messenger::Broadcast("ZOMBIE_READY_TO_ATTACK");
    EXPECT_TRUE(s->mUpdateCheck);
    EXPECT_FALSE(s->isReadyToAttack);
}

TEST_F(MonsterAnimTest, ABulletShowsItsFirstLookAndBurstsOnce) {
    km::GameObject* bullet = km::GameObject::Create("bullet");
    bullet->SetActive(false);  // fields are set before it is created
    km::GameObject* outer = km::GameObject::Create("outer");
    km::GameObject* inner = km::GameObject::Create("inner");
    for (km::GameObject* o : {outer, inner})
        o->GetTransform().SetParent(&bullet->GetTransform());
    km::GameObject* part = km::GameObject::Create("part");
    part->GetTransform().SetParent(&inner->GetTransform());
    part->GetTransform().SetLocalPosition({0, 0.5f, 0});
    part->AddComponent<km::BoxCollider>()->SetEnabled(false);
    auto* body = part->AddComponent<km::Rigidbody>();
    body->SetKinematic(true);
    km::GameObject* looks[2] = {km::GameObject::Create("lookA"), km::GameObject::Create("lookB")};
    for (km::GameObject* o : looks)
        o->GetTransform().SetParent(&bullet->GetTransform());
    auto* ctrl = bullet->AddComponent<SkillBulletController>();
    ctrl->partsOuterRoot = outer->GetHandle();
    ctrl->partsInnerRoot = inner->GetHandle();
    ctrl->bulletStats = {looks[0]->GetHandle(), looks[1]->GetHandle()};
    bullet->SetActive(true);
    EXPECT_TRUE(looks[0]->IsActiveSelf());
    EXPECT_FALSE(looks[1]->IsActiveSelf());
    ASSERT_EQ(ctrl->mOrigPositions.size(), 1u);
    EXPECT_EQ(ctrl->mOrigPositions.begin()->second, glm::vec3(0, 0.5f, 0));

    ctrl->Explode();
    EXPECT_TRUE(ctrl->mHasExploded);
    EXPECT_FALSE(outer->IsActiveSelf());
    EXPECT_TRUE(inner->IsActiveSelf());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(part->GetComponent<km::BoxCollider>()->IsEnabled());
    // A second burst does nothing: the part stays where physics left it.
    body->SetKinematic(true);
    ctrl->Explode(glm::vec3(0, 0, 50));
    EXPECT_TRUE(body->IsKinematic());

    // Hits and deaths take no time; the death's event has no listener; no bullet defends.
    const size_t listeners = km::Messenger::ListenerCount("CHECK_MATCHEND");
    EXPECT_EQ(listeners, 0u);
    EXPECT_FLOAT_EQ(ctrl->hit(nullptr, nullptr, 1), 0.0f);
    EXPECT_FLOAT_EQ(ctrl->death(nullptr, nullptr), 0.0f);
    EXPECT_FALSE(ctrl->IsDefenceBullet());
}

}  // namespace
}  // namespace monstertest
