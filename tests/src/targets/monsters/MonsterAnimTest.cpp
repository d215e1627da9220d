/*
 * Covers what surrounds a monster's walk: its animation, sounds and effects, skill effects,
 * bullets and the gas cloud. Make builds a rig that links a target with its anim controller, and
 * messenger broadcasts then reach the skill controller bound to a living target. SetUp replaces
 * the sources of clips and effect templates, so names resolve to test data with known lengths, and
 * sounds are counted from captured trace lines. Destroyed objects are looked for after at least
 * one more frame, since destruction takes effect with the frame loop. Effect lifetimes are checked
 * shortly before and shortly after the expected moment.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "frame/async/CorvaneGame.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundLoader.h"
#include "modes/rooms/BuffManager.h"
#include "src/targets/TargetsFixture.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/MonsterAnimController.h"
#include "targets/monsters/N2Controller.h"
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

// Records the order in which objects carrying it go.
std::vector<std::string>* gGone = nullptr;
class GoneRecorder : public km::Component {
public:
    // The name is taken while the object still exists. The null test covers objects destroyed
    // after TearDown has cleared the pointer.
    void OnDestroy() override {
        if (gGone) gGone->push_back(GetGameObject()->GetName());
    }
};

// An effect template whose root carries one particle system lasting `duration` seconds.
TemplateRef EffectTemplate(const std::string& name, float duration) {
    // Name and duration are captured by value because the builder can be run after this function
    // has returned.
    return ObjectTemplate::FromBuilder(name, [name, duration] {
        km::GameObject* root = km::GameObject::Create(name);
        // An inactive root and playOnAwake off mean that a playing effect was started by the code
        // under test.
        root->SetActive(false);
        auto* ps = root->AddComponent<km::ParticleSystem>();
        ps->main.duration = duration;
        ps->main.playOnAwake = false;
        root->AddComponent<GoneRecorder>();
        return root;
    });
}

class MonsterAnimTest : public targettest::TargetsTest {
protected:
    // Owns the target; the other pointers refer to objects that belong to the scene. obj is the
    // monster's root and animator sits on its child.
    struct Rig {
        std::unique_ptr<TargetObject> target = std::make_unique<TargetObject>();
        km::GameObject* obj = nullptr;
        km::Animator* animator = nullptr;
        MonsterAnimController* anim = nullptr;
    };
    // Held through unique_ptr so that the references Make returns stay valid when the vector
    // grows; the sound test keeps two at once.
    std::vector<std::unique_ptr<Rig>> rigs;

    std::vector<std::string> gone;
    std::map<std::string, TemplateRef> effects;

    void SetUp() override {
        TargetsTest::SetUp();
        km::Time::SetFixedDeltaTime(1000.0);
        gGone = &gone;
        // Sounds played by name are 10 s clips; effects are the templates put in `effects`.
        Qel::Sound::SoundLoader::SetClipSource([](const std::string& path) -> km::AudioClipRef {
            return std::make_shared<km::AudioClip>(path.substr(path.rfind('/') + 1), 10.0f);
        });
        // A path that is not in the map gives null, which is how tests get a missing template.
        // Keys are full paths such as Prefabs/Effect/Dust, while the tested calls pass just Dust.
        TemplateLoader::SetLoader([this](std::string_view path) -> TemplateRef {
            auto it = effects.find(std::string(path));
            return it == effects.end() ? nullptr : it->second;
        });
        CaptureTrace();
    }
    void TearDown() override {
        rigs.clear();
        TargetsTest::TearDown();
        // Cleared after the base teardown, so objects destroyed there still write to a list that
        // exists; left set, the pointer would outlive the fixture.
        gGone = nullptr;
    }
    // The spaces around the name keep SE_STEP from also counting a longer name such as SE_STEP2.
    size_t SoundsOf(const std::string& clip) const {
        size_t n = 0;
        for (const auto& l : TraceLines("sound"))
            if (l.find(" sound " + clip + " ") != std::string::npos) ++n;
        return n;
    }
    // The top-level objects named `name` in the active scene.
    std::vector<km::GameObject*> Roots(const std::string& name) {
        std::vector<km::GameObject*> out;
        // Children are not searched, so an object found here is known to have no parent.
        for (km::GameObject* o : km::SceneManager::GetActiveScene()->GetRootObjects())
            if (o->GetName() == name) out.push_back(o);
        return out;
    }
    // A monster whose animator sits on a child (found by the controller when it is created).
    Rig& Make(const char* controller, Global::MonsterType kind = Global::MonsterType::Enemy) {
        auto r = std::make_unique<Rig>();
        r->obj = km::GameObject::Create("monster");
        km::GameObject* body = km::GameObject::Create("body");
        body->GetTransform().SetParent(&r->obj->GetTransform());
        r->animator = body->AddComponent<km::Animator>();
        r->animator->SetController(km::AnimatorController::FromJsonText(controller, "Monster"));
        // Added after the body and its animator are in place, since the controller looks for the
        // animator at creation.
        r->anim = r->obj->AddComponent<MonsterAnimController>();
        r->target->mMonsterType = kind;
        // The links run both ways: the target holds a handle to the controller, the controller a
        // plain pointer to the target, which the rig owns.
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
    // The type changes to Move even when PlayMove fails, so mCurType does not tell whether the
    // walk is running.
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
        // Both generators start from the same seed, so script predicts the value PlayMove draws.
        // Seeding comes after Make, so draws during creation cannot shift the sequence.
        km::Random::Global().Seed(42);
        km::Random script(42);
        const float expected = c.random ? script.Range(0.0f, 0.5f) : 0.0f;
        ASSERT_TRUE(r.anim->PlayMove());
        // A frame of zero length puts the state into effect without advancing it, so
        // normalizedTime is still the starting point.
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
    // A second pause that stored the speed again would store 0, and the resume would then leave
    // the animator standing.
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
    // Listeners are counted against the start because others may be registered already. Three
    // monsters add exactly three to each event.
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
    // If each load left one listener behind, the counts would reach 31 instead of 1.
    for (int i = 0; i < 30; ++i) {
        // Loading runs the builder, which calls Make and appends a rig, so the old ones are
        // dropped first.
        rigs.clear();
        km::SceneManager::LoadScene("Monsters");
        km::FrameLoop::Step(1, 0.1);
    }
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_Emit_Bullet"), emit);
    EXPECT_EQ(km::Messenger::ListenerCount("ZOMBIE_READY_TO_ATTACK"), ready);
}

TEST_F(MonsterAnimTest, AnAnimSoundAlreadyPlayingIsNotRestartedNorRemembered) {
    Rig& a = Make(kWithWalk);
    Rig& b = Make(kWithWalk);
    a.anim->PlayAnimSound("SE_STEP");
    // Two frames are 0.2 s of a 10 s clip, so the step sound is still playing when b asks for it.
    km::FrameLoop::Step(2, 0.1);
    ASSERT_EQ(SoundsOf("SE_STEP"), 1u);
    EXPECT_EQ(a.anim->mMoveSoundName, "SE_STEP");
    b.anim->PlayAnimSound("SE_STEP");
    b.anim->PlayAnimSound("");
    km::FrameLoop::Step(2, 0.1);
    EXPECT_EQ(SoundsOf("SE_STEP"), 1u);
    EXPECT_EQ(b.anim->mMoveSoundName, "");
}

TEST_F(MonsterAnimTest, TheMoveEffectLoadsOnceRunsOnceUnderItsAttachAndGoesWithStopMove) {
    effects["Prefabs/Effect/Dust"] = EffectTemplate("Dust", 1.0f);
    Rig& r = Make(kWithWalk);
    km::Transform* feet = &Child(r.obj, "body")->GetTransform();
    // Without an attach point or without a name nothing is created. The two valid calls that
    // follow give one child, because the second finds the effect there.
    r.anim->PlayMoveEffect("Dust", nullptr);
    r.anim->PlayMoveEffect("", feet);
    EXPECT_EQ(feet->GetChildCount(), 0);
    r.anim->PlayMoveEffect("Dust", feet);
    r.anim->PlayMoveEffect("Dust", feet);
    ASSERT_EQ(feet->GetChildCount(), 1);
    km::GameObject* fx = r.anim->mMoveEffect.Get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(&fx->GetTransform(), feet->GetChild(0));
    EXPECT_EQ(fx->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    km::FrameLoop::Step(30, 0.1);  // a move effect outlives its particles
    EXPECT_NE(r.anim->mMoveEffect.Get(), nullptr);
    r.anim->StopMove();
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(feet->GetChildCount(), 0);
    EXPECT_EQ(r.anim->mEffectPrefab, nullptr);
}

TEST_F(MonsterAnimTest, AttackEffectsLastTheirLongerTimeAndDestroyAllTakesThemLastFirst) {
    effects["Prefabs/Effect/Claw"] = EffectTemplate("Claw", 2.0f);
    Rig& r = Make(kWithWalk);
    auto* skills = r.obj->AddComponent<SkillController>();
    km::Transform* hand = &Child(r.obj, "body")->GetTransform();
    skills->PlayAttackEffect("", hand, 1.0f);
    skills->PlayAttackEffect("Missing", hand, 1.0f);
    EXPECT_TRUE(skills->mEffects.empty());
    EXPECT_EQ(CountLog("Missing"), 0);

    // One lasts its particles' 2 s, the other its own 3 s.
    skills->PlayAttackEffect("Claw", hand, 1.0f);
    skills->PlayAttackEffect("Claw", hand, 3.0f);
    ASSERT_EQ(skills->mEffects.size(), 2u);
    ASSERT_EQ(skills->mCalls.size(), 2u);
    km::GameObject* first = skills->mEffects[0].Get();
    EXPECT_EQ(&first->GetTransform().GetParent()->GetGameObject()->GetTransform(), hand);
    EXPECT_TRUE(first->GetComponent<km::ParticleSystem>()->IsPlaying());
    // After 2.1 s the first is gone and the second is alive; 1 s more, at 3.1 s, ends the second.
    // The longer of the two times decides: 2 over 1, then 3 over 2. The entries stay in the list
    // and their handles turn null.
    km::FrameLoop::Step(21, 0.1);
    EXPECT_EQ(skills->mEffects[0].Get(), nullptr);
    EXPECT_NE(skills->mEffects[1].Get(), nullptr);
    km::FrameLoop::Step(10, 0.1);
    EXPECT_EQ(skills->mEffects[1].Get(), nullptr);

    // Remembered effects go from the last to the first, their timers cancelled.
    gone.clear();
    for (const char* name : {"a", "b", "c"}) {
        km::GameObject* fx = km::GameObject::Create(name);
        fx->AddComponent<GoneRecorder>();
        // These come after the two expired entries, so DestroyAll also meets handles that are
        // null. No timers go with them, so the two lists differ in length.
        skills->mEffects.push_back(fx->GetHandle());
    }
    skills->DestroyAll();
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(gone, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(MonsterAnimTest, DestroyAllCancelsAndDestroysTheRememberedEffects) {
    Rig& r = Make(kWithWalk);
    auto* skills = r.obj->AddComponent<SkillController>();
    int fired = 0;
    for (int i = 0; i < 3; ++i) {
        km::GameObject* fx = km::GameObject::Create("fx");
        skills->mEffects.push_back(fx->GetHandle());
        // The calls are due at 1 s and the test runs 2 s, so a call that was not cancelled would
        // raise fired.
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
    // With || the questions are asked in turn until one says yes, so the check reaches the last
    // one when the rest say no.
    EXPECT_FALSE(s->UseBeginSkill() || s->UseEndSkill() || s->UseExceptAttackSkill() ||
                 s->UseAttackSkill(glm::vec3(1.0f)) || s->IsMoveSkill() || s->CheckSceneMonsterCount() ||
                 s->IsInvincible() || s->IsLaunchSkill() || s->IsLaunchingSkill());
    // The ready event passes only with the ready mark, which nothing sets.
    r.anim->PlayMove();
    // The first broadcast comes without the mark and must be ignored; the second comes with it,
    // starts the update check and uses the mark up, so one mark passes one event.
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
    // Collider off and body kinematic are the opposite of what a burst should leave, so each
    // change can be seen.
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
    // Activation shows the first look and hides the second, and records the local position of the
    // one part under the inner root.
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
    // The body was made kinematic again as a probe: a burst that ran would turn it off.
    ctrl->Explode(glm::vec3(0, 0, 50));
    EXPECT_TRUE(body->IsKinematic());

    // Hits and deaths take no time; the death's event has no listener; no bullet defends.
    const size_t listeners = km::Messenger::ListenerCount("CHECK_MATCHEND");
    EXPECT_EQ(listeners, 0u);
    EXPECT_FLOAT_EQ(ctrl->hit(nullptr, nullptr, 1), 0.0f);
    EXPECT_FLOAT_EQ(ctrl->death(nullptr, nullptr), 0.0f);
    EXPECT_FALSE(ctrl->IsDefenceBullet());
}

TEST_F(MonsterAnimTest, BulletEffectsPlayUnparentedAtTheirPointAndGoAfterTheirParticles) {
    effects["Prefabs/Effect/Spark"] = EffectTemplate("Spark", 1.5f);
    km::GameObject* target = km::GameObject::Create("target");
    km::GameObject* arm = km::GameObject::Create("arm");
    arm->GetTransform().SetParent(&target->GetTransform());
    km::GameObject* point = km::GameObject::Create("hitPoint");
    point->GetTransform().SetParent(&arm->GetTransform());
    target->GetTransform().SetPosition({1, 0, 0});
    arm->GetTransform().SetLocalPosition({0, 2, 0});
    point->GetTransform().SetLocalPosition({0, 0, 3});
    // The turn of 1 radian makes the position depend on the rotation: the point lies at about
    // (3.52, 2, 1.62). The effect must appear there but keep an unrotated pose.
    target->GetTransform().SetRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    const glm::vec3 at = point->GetTransform().GetPosition();

    // hitPoint is a grandchild of the target, so the search has to go deeper than direct children.
    SkillBulletController::HiddenBulletEffect("SE_SPLASH", "Spark", "hitPoint", &target->GetTransform());
    // Nothing for a missing name, child or template, and no log.
    SkillBulletController::HiddenBulletEffect("", "", "hitPoint", &target->GetTransform());
    SkillBulletController::HiddenBulletEffect("", "Spark", "elbow", &target->GetTransform());
    SkillBulletController::HiddenBulletEffect("", "Smoke", "hitPoint", &target->GetTransform());
    km::GameObject* bullet = km::GameObject::Create("bullet");
    auto* ctrl = bullet->AddComponent<SkillBulletController>();
    ctrl->PlayHitEffect("Spark", &arm->GetTransform());
    ctrl->PlayHitEffect("Spark", nullptr);

    // Two of the six calls are valid, one at the point and one at the arm, in that order. Both
    // effects must be root objects.
    const std::vector<km::GameObject*> made = Roots("Spark(Clone)");
    ASSERT_EQ(made.size(), 2u);
    EXPECT_NEAR(glm::distance(made[0]->GetTransform().GetPosition(), at), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(made[1]->GetTransform().GetPosition(), arm->GetTransform().GetPosition()), 0.0f,
                1e-5f);
    EXPECT_EQ(made[0]->GetTransform().GetRotation(), glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(made[0]->GetComponent<km::ParticleSystem>()->IsPlaying());
    EXPECT_EQ(CountLog("Smoke") + CountLog("elbow"), 0);
    // The particles last 1.5 s: at 1.4 s both effects are still there, at 1.6 s both are gone.
    km::FrameLoop::Step(14, 0.1);
    EXPECT_EQ(Roots("Spark(Clone)").size(), 2u);
    km::FrameLoop::Step(2, 0.1);
    EXPECT_TRUE(Roots("Spark(Clone)").empty());
    EXPECT_EQ(SoundsOf("SE_SPLASH"), 1u);

    // The fly sound is the bullet's own source.
    auto* fly = bullet->AddComponent<km::AudioSource>();
    fly->SetPlayOnAwake(false);
    fly->SetClip(std::make_shared<km::AudioClip>("SE_FLY", 2.0f));
    ctrl->PlayFlySound();
    EXPECT_FALSE(fly->IsPlaying());  // not bound yet
    ctrl->flySounds = fly->GetHandleAs<km::AudioSource>();
    ctrl->PlayFlySound();
    EXPECT_TRUE(fly->IsPlaying());
}

TEST_F(MonsterAnimTest, ABulletReachesThePlayerNearItsPointOrPastIt) {
    SkillBulletObj obj;
    obj.TargetPlayerPos = {0, 0, 10};
    // The player's point is at z 10, and a bullet has reached it within a distance of 1 or once
    // its z is below 10. (0, 1.01, 10.5) is about 1.13 away and still in front, so it fails; (5,
    // 5, 9.9) is about 7 away but past the point, so it passes.
    struct Case {
        glm::vec3 at;
        bool reached;
    } cases[] = {{{0, 0, 11}, true},
                 {{0, 1, 10}, true},
                 {{0, 1.01f, 10.5f}, false},
                 {{5, 5, 9.9f}, true},
                 {{0, 0, 12}, false}};
    km::GameObject* b = km::GameObject::Create("b");
    for (const Case& c : cases) {
        b->GetTransform().SetPosition(c.at);
        EXPECT_EQ(obj.AttackPlayer(b->GetTransform()), c.reached) << c.at.x << "," << c.at.y << "," << c.at.z;
    }
    EXPECT_EQ(obj.GetMaxDefence(), 0);
    // The result is a sum, 2 + 3 + 4 = 9, not the largest entry, and an empty list gives 0.
    obj.bulletDefanceList = {2, 3, 4};
    EXPECT_EQ(obj.GetMaxDefence(), 9);
}

TEST_F(MonsterAnimTest, TheGasCloudPlaysNeverBuffsAndRemovesItselfAfterItsLongestParticles) {
    // The root lasts 1 s and its child 2.5 s, so a lifetime taken from the root alone would end
    // too early.
    auto tmpl =
        km::Template::FromJson(nlohmann::json::parse(R"({"type": "template", "root": {"name": "Gas",
        "components": [{"type": "ParticleSystem", "fields": {"main": {"duration": 1, "playOnAwake": false}}}],
        "children": [{"name": "Wisps", "components": [{"type": "ParticleSystem",
            "fields": {"main": {"duration": 2.5, "playOnAwake": false}}}]}]}})"),
                               "Gas", "Gas.json", [](std::string_view) -> km::AssetRef { return nullptr; });
    ASSERT_NE(tmpl, nullptr);
    km::GameObject* host = km::GameObject::Create("n2");
    host->GetTransform().SetPosition({3, 0, 4});
    // The sound sits elsewhere, so that its stop shows.
    auto* gas = km::GameObject::Create("gas sound")->AddComponent<km::AudioSource>();
    gas->SetPlayOnAwake(false);
    gas->SetClip(std::make_shared<km::AudioClip>("SE_GAS", 10.0f));
    auto* n2 = host->AddComponent<N2Controller>();
    n2->effectPrefab = tmpl;
    n2->gasSound = gas->GetHandleAs<km::AudioSource>();
    // A living monster with a buff manager, held as if chosen: the cloud still picks none itself.
    TargetObject monster;
    km::GameObject* holder = km::GameObject::Create("monster");
    monster.BuffMgr = holder->AddComponent<BuffManager>()->GetHandleAs<BuffManager>();
    auto manager = TargetManager::Instance();

    n2->InitData(manager.get(), 6.0f, 7, 1);
    EXPECT_TRUE(n2->mUpdate);
    EXPECT_TRUE(gas->IsPlaying());
    const std::vector<km::GameObject*> clouds = Roots("Gas(Clone)");
    ASSERT_EQ(clouds.size(), 1u);
    EXPECT_EQ(clouds[0]->GetTransform().GetPosition(), glm::vec3(3, 0, 4));
    EXPECT_TRUE(clouds[0]->GetComponent<km::ParticleSystem>()->IsPlaying());
    // A handle reads null once the object is destroyed, where the raw pointer would dangle.
    const km::Handle<km::GameObject> self = host->GetHandle();

    // At 2.4 s the child's particles are still running; the two further frames pass 2.5 s, and by
    // then host, sound and cloud have all ended.
    km::FrameLoop::Step(24, 0.1);  // two looks of the remaining enemies
    EXPECT_EQ(n2->mTarget, nullptr);
    EXPECT_TRUE(n2->mUpdate);
    EXPECT_NE(self.Get(), nullptr);
    km::FrameLoop::Step(2, 0.1);  // the longest system, 2.5 s, has run
    EXPECT_EQ(self.Get(), nullptr);
    EXPECT_FALSE(gas->IsPlaying());
    EXPECT_TRUE(Roots("Gas(Clone)").empty());
}

}  // namespace
}  // namespace monstertest
