/*
 * Runs zombies through whole engine frames and then reads positions, playing clips, rigidbody
 * flags and traced sound lines to check how they walk, attack, groan, take hits and die. The
 * fixtures build each zombie on an inactive object and switch it on once its target record is
 * linked, while `targets` owns the records that components reach by raw pointer. A test that wants
 * a route calls Field first, then Make, then idle, which starts the walk. Random choices come from
 * one global generator, so tests that predict a draw seed a second generator alike and repeat its
 * draws in the same order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/StaticObjectManager.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/events/Messenger.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/sound/SoundLoader.h"
#include "src/targets/TargetsFixture.h"
#include "targets/fields/FactoryPlugin.h"
#include "targets/model/ColliderInfo.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetObject.h"
#include "targets/monsters/MonsterAnimController.h"
#include "targets/monsters/SkillController.h"
#include "targets/monsters/Zombie.h"
#include "targets/monsters/ZombieAniEvent.h"
#include "targets/monsters/ZombieBeAttackContrl.h"

namespace zombietest {
namespace {

using Tag = ZombieBeAttackContrl::ColliderTag;

// Counts the calls instead of firing, so a test can tell one call per controller from none or
// several.
class CountingSkills : public SkillController {
public:
    int emitted = 0;
    void EmitBullet() override { ++emitted; }
};

class ZombieTest : public targettest::TargetsTest {
protected:
    // Components hold plain pointers into these records, so a record has to outlive the zombie
    // that uses it.
    std::vector<std::unique_ptr<TargetObject>> targets;

    void SetUp() override {
        TargetsTest::SetUp();
        // A fixed step of 1000 s is far longer than a test runs, which keeps fixed updates from
        // mixing with the frames a test counts.
        km::Time::SetFixedDeltaTime(1000.0);
        km::Random::Global().Seed(5);
        // The clip is named after the last path segment, so "a/b/SE_X" gives "SE_X". Without a
        // slash, rfind returns npos, npos + 1 wraps to 0 and the whole path is kept. Sounds relies
        // on these names.
        Qel::Sound::SoundLoader::SetClipSource([](const std::string& path) -> km::AudioClipRef {
            return std::make_shared<km::AudioClip>(path.substr(path.rfind('/') + 1), 0.2f);
        });
        // Only the gold effect can be loaded; another path gets null. Finding its clone in the
        // scene therefore shows that a death asked for exactly this effect.
        TemplateLoader::SetLoader([](std::string_view path) -> TemplateRef {
            if (path != "Prefabs/Effect/GoldExplodEffect") return nullptr;
            return ObjectTemplate::FromBuilder("GoldExplodEffect", [] {
                km::GameObject* o = km::GameObject::Create("GoldExplodEffect");
                o->AddComponent<km::ParticleSystem>()->main.duration = 1.0f;
                return o;
            });
        });
        CaptureTrace();
    }
    void TearDown() override {
        // The field handle is static and would otherwise carry this test's field into the next
        // one.
        StaticObjectManager::goField() = {};
        TargetsTest::TearDown();
        // The records go last, because anything that runs during the base teardown may still
        // follow a component's pointer to its record.
        targets.clear();
    }

    // The field object with its plugin and the routes given (each a list of node positions).
    void Field(const std::vector<std::vector<glm::vec3>>& routes) {
        // Builds field, routes root, routes and nodes as nested children, in the order given, so
        // the first position of a route becomes node 0. An empty list still makes a root, just
        // without children, which differs from having no field at all.
        km::GameObject* field = km::GameObject::Create("GoField");
        km::GameObject* root = km::GameObject::Create("EnemyRoutes");
        root->GetTransform().SetParent(&field->GetTransform());
        for (const auto& r : routes) {
            km::GameObject* route = km::GameObject::Create("Route");
            route->GetTransform().SetParent(&root->GetTransform());
            for (const glm::vec3& p : r) {
                km::GameObject* node = km::GameObject::Create("node");
                node->GetTransform().SetParent(&route->GetTransform());
                node->GetTransform().SetPosition(p);
            }
        }
        // The plugin is created by hand only after the node tree is complete and its root is set,
        // and the field is published last, so a zombie never meets a half-built route.
        auto* plugin = field->AddComponent<FactoryPlugin>();
        plugin->EnemyRoutesRoot = root->GetHandle();
        plugin->OnCreate();
        StaticObjectManager::goField() = field->GetHandle();
    }
    // A zombie with a clip player holding every clip (lengths 1 s, the hit clips 0.6 s, the death
    // clips 1.4 s) unless `clips` is false; its row's scale and move start delay.
    Zombie* Make(bool clips = true, float delay = 0.0f, float scale = 1.0f) {
        // The name is checked too: the hit test counts a sound line that starts with it.
        km::GameObject* obj = km::GameObject::Create("zombie_walk(Clone)");
        // Kept inactive until the clips and the target record are in place, so code that runs on
        // activation finds them.
        obj->SetActive(false);
        auto* z = obj->AddComponent<Zombie>();
        if (clips) {
            km::GameObject* model = km::GameObject::Create("model");
            model->GetTransform().SetParent(&obj->GetTransform());
            auto* player = model->AddComponent<km::ClipPlayer>();
            // With automatic play off, a playing clip is one that the zombie started.
            player->SetPlayAutomatically(false);
            auto add = [&](const char* name, float length) {
                // Hit and death clips loop as well, so they do not stop at their end. When idle
                // follows a hit, the zombie itself made the change.
                player->AddClip(std::make_shared<km::AnimationClip>(name, length, km::WrapMode::Loop));
            };
            for (const char* n : Zombie::WalkAniNames)
                add(n, 1.0f);
            for (const char* n : Zombie::HitAniNames)
                add(n, 0.6f);
            // The hit and death lengths differ from each other and from the 1 s of the rest, so a
            // returned length shows which group it came from.
            for (const char* n : Zombie::DeathAniNames)
                add(n, 1.4f);
            for (const char* n : Zombie::AttackAniNames)
                add(n, 1.0f);
            add(Zombie::IdleAniName, 1.0f);
            z->ctrlAni = player->GetHandleAs<km::ClipPlayer>();
        }
        auto t = std::make_unique<TargetObject>();
        t->m_targetData.Scale = scale;
        t->m_targetData.CtrlAniStartDelay = delay;
        // The pointer is taken before the move below; moving the unique_ptr leaves the record at
        // the same address.
        z->targetObj = t.get();
        targets.push_back(std::move(t));
        obj->SetActive(true);
        return z;
    }
    // Counts the trace lines whose sound name begins with `prefix`. The leading " sound " ties the
    // match to the start of the name, so "SE_ZOMBIE_ATTACK" also counts "SE_ZOMBIE_ATTACK01". Each
    // line adds at most one.
    size_t Sounds(const std::string& prefix) const {
        size_t n = 0;
        for (const auto& l : TraceLines("sound"))
            n += l.find(" sound " + prefix) != std::string::npos;
        return n;
    }
    // Needs a zombie made with clips, since the player handle is followed without a check.
    static bool Playing(Zombie* z, const std::string& clip) { return z->ctrlAni.Get()->IsPlaying(clip); }
    static glm::vec3 Pos(Zombie* z) { return z->GetTransform().GetPosition(); }
};

// The names are shared by the class, so the second zombie's draws replace the first's. Each
// creation draws three times, for walk, hit and death in that order. The skipping loop uses one
// range for all three, which works as long as an integer draw advances the generator equally
// whatever its bounds.
TEST_F(ZombieTest, EveryCreationDrawsTheClassWideNamesAnew) {
    km::Random::Global().Seed(11);
    km::Random script(11);
    for (int i = 0; i < 3; ++i)
        script.Range(0, 5);  // the first zombie's three draws
    const std::string walk = Zombie::WalkAniNames[static_cast<size_t>(script.Range(0, 5))];
    const std::string hit = Zombie::HitAniNames[static_cast<size_t>(script.Range(0, 2))];
    const std::string death = Zombie::DeathAniNames[static_cast<size_t>(script.Range(0, 2))];
    Make();
    Make();
    EXPECT_EQ(Zombie::WalkAniName(), walk);
    EXPECT_EQ(Zombie::HitAniName(), hit);
    EXPECT_EQ(Zombie::DeathAniName(), death);
}

TEST_F(ZombieTest, ARouteWalksAtTwoUnitsASecondTurningInAFifthOfASecond) {
    Field({{{0, 0, 10}, {0, 0, 14}, {4, 0, 14}}});
    Zombie* z = Make(true, 0.0f, 1.5f);
    EXPECT_FLOAT_EQ(z->idle(), z->ctrlAni.Get()->GetStateLength(Zombie::WalkAniName()));
    EXPECT_EQ(Pos(z), glm::vec3(0, 0, 10));  // placed on node 0
    EXPECT_EQ(z->GetTransform().GetLocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(z->routeNodeIdx, 1);
    // At 2 units a second this leads from z 10 to z 12. The tolerance of 0.25 leaves room for one
    // frame of travel, 0.2 units.
    km::FrameLoop::Step(10, 0.1);  // 1 s
    EXPECT_NEAR(Pos(z).z, 12.0f, 0.25f);
    // Now 2.2 s in: the first leg of 4 units takes 2 s, so node 1 is behind and the turn is under
    // way.
    km::FrameLoop::Step(12, 0.1);  // past node 1, then turning toward node 2
    EXPECT_EQ(z->routeNodeIdx, 2);
    km::FrameLoop::Step(2, 0.1);
    // The second leg runs along +x, which is a yaw of 90 degrees from the +z direction of the
    // first.
    EXPECT_NEAR(km::math::EulerAngles(z->GetTransform().GetRotation()).y, 90.0f, 0.5f);
    km::FrameLoop::Step(20, 0.1);  // node 2 reached: attacking, walking no more
    EXPECT_NEAR(glm::distance(Pos(z), glm::vec3(4, 0, 14)), 0.0f, 1e-3f);
    // Any of the attack clips will do, as the test does not fix which one is chosen.
    bool attacking = false;
    for (const char* a : Zombie::AttackAniNames)
        attacking = attacking || Playing(z, a);
    EXPECT_TRUE(attacking);
    EXPECT_GE(Sounds("SE_ZOMBIE_ATTACK"), 1u);
    // The attack loop never ends by itself.
    const size_t attacks = Sounds("SE_ZOMBIE_ATTACK");
    // 5 s of attack clips lasting 1 s each bring about five more sounds; asking for four allows
    // for where in a clip the count began.
    km::FrameLoop::Step(50, 0.1);
    EXPECT_GE(Sounds("SE_ZOMBIE_ATTACK"), attacks + 4);
}

TEST_F(ZombieTest, WithoutARouteToWalkTheZombieAttacksWhereItStands) {
    struct Case {
        const char* name;
        bool field;
        std::vector<std::vector<glm::vec3>> routes;
        glm::vec3 at;
    } cases[] = {{"no plugin", false, {}, {1, 0, 20}},
                 {"no routes", true, {}, {1, 0, 20}},
                 {"one node", true, {{{3, 0, 9}}}, {3, 0, 9}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the field of the previous case, so that the "no plugin" answer does not depend on
        // the order of the cases.
        StaticObjectManager::goField() = {};
        if (c.field) Field(c.routes);
        Zombie* z = Make();
        // Set before idle, because idle moves a zombie that has a route onto node 0. That is why
        // the one-node case ends at (3, 0, 9) while the others stay at (1, 0, 20).
        z->GetTransform().SetPosition({1, 0, 20});
        z->idle();
        km::FrameLoop::Step(3, 0.1);
        EXPECT_EQ(Pos(z), c.at);
        bool attacking = false;
        for (const char* a : Zombie::AttackAniNames)
            attacking = attacking || Playing(z, a);
        EXPECT_TRUE(attacking);
        km::GameObject::Destroy(z->GetGameObject());
        // Destroy is not the immediate form, so a frame is run to let the zombie go before the
        // next case.
        km::FrameLoop::Step(1, 0.1);
    }
}

TEST_F(ZombieTest, APauseBeforeTheFirstWalkDoesNotStopItsDelayedStartButLaterPausesStopTheWalk) {
    Field({{{0, 0, 0}, {0, 0, 20}}});
    Zombie* z = Make(true, 1.0f);
    z->idle();
    EXPECT_FALSE(z->PauseAnimation());
    // 2 s less the 1 s delay leaves about 1 s of walking, so z should be near 2. The 20 unit route
    // takes 10 s, so its end cannot be what stops the zombie later.
    km::FrameLoop::Step(20, 0.1);  // the move starts at 1 s regardless
    EXPECT_GT(Pos(z).z, 1.0f);
    EXPECT_FALSE(z->StopAnimation());
    const glm::vec3 stopped = Pos(z);
    km::FrameLoop::Step(10, 0.1);
    EXPECT_EQ(Pos(z), stopped);

    // The delayed starts hold the zombie by handle: a zombie gone before them is left alone.
    Zombie* gone = Make(true, 0.5f);
    gone->idle();
    km::GameObject::Destroy(gone->GetGameObject());
    // 1 s passes the 0.5 s delay, so the pending start comes due after its zombie is gone. Getting
    // through these frames is the whole check.
    km::FrameLoop::Step(10, 0.1);
}

TEST_F(ZombieTest, HitsAndDeathsPlayTheirClipsAndSoundsAndAnswerTheirLengths) {
    Field({{{0, 0, 0}, {0, 0, 40}}});
    Zombie* z = Make();
    z->idle();
    km::FrameLoop::Step(2, 0.1);
    const float hit = z->hit(nullptr, nullptr, 2);
    EXPECT_FLOAT_EQ(hit, 0.6f);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_TRUE(Playing(z, Zombie::HitAniName()));
    EXPECT_EQ(Sounds("SE_ZOMBIE_HIT"), 1u);
    EXPECT_EQ(Sounds("zombie_walk(Clone)"), 1u);
    const float zBefore = Pos(z).z;
    // 1 s outlasts the 0.6 s hit, so idle has taken over, and the 40 unit route is still far from
    // its end.
    km::FrameLoop::Step(10, 0.1);
    EXPECT_TRUE(Playing(z, Zombie::IdleAniName));
    EXPECT_GT(Pos(z).z, zBefore);  // the walk goes on

    EXPECT_FLOAT_EQ(z->death(nullptr, nullptr), 1.4f);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_TRUE(Playing(z, Zombie::DeathAniName()));
    EXPECT_EQ(Sounds("SE_ZOMBIE_DEATH"), 1u);
    EXPECT_FLOAT_EQ(z->reaction(), 0.0f);
}

TEST_F(ZombieTest, WithoutAClipPlayerEveryReactionIsInstantButTheZombieStillWalks) {
    Field({{{0, 0, 0}, {0, 0, 40}}});
    Zombie* z = Make(false);
    EXPECT_EQ(z->idle(), 0.0f);
    EXPECT_EQ(z->hit(nullptr, nullptr, 1), 0.0f);
    EXPECT_EQ(z->death(nullptr, nullptr), 0.0f);
    // With no start delay, 1 s of walking should give z near 2, so the walk does not depend on a
    // clip length.
    km::FrameLoop::Step(10, 0.1);
    EXPECT_GT(Pos(z).z, 1.0f);
    EXPECT_EQ(Sounds("SE_ZOMBIE_HIT") + Sounds("SE_ZOMBIE_DEATH"), 0u);
}

// The event sits on one zombie's model, yet the call travels to each controller, through its
// record, to that record's skill controller. Three separate records show that the reach is not
// limited to the caller's own target.
TEST_F(ZombieTest, OneZombiesEmitReachesEveryBoundAnimationController) {
    Zombie* z = Make();
    auto* events = z->ctrlAni.Get()->GetGameObject()->AddComponent<ZombieAniEvent>();
    std::vector<CountingSkills*> skills;
    for (int i = 0; i < 3; ++i) {
        km::GameObject* other = km::GameObject::Create("monster");
        auto* anim = other->AddComponent<MonsterAnimController>();
        auto* s = other->AddComponent<CountingSkills>();
        auto t = std::make_unique<TargetObject>();
        t->SkillCtrl = s->GetHandleAs<SkillController>();
        anim->Monster = t.get();
        targets.push_back(std::move(t));
        skills.push_back(s);
    }
    events->ZombieEmitBullet();
    for (CountingSkills* s : skills)
        EXPECT_EQ(s->emitted, 1);

    // The attack sound needs a source with a clip.
    events->PlayAttackSound();
    auto* audio = events->GetGameObject()->AddComponent<km::AudioSource>();
    audio->SetPlayOnAwake(false);
    events->mAttackAudio = audio->GetHandleAs<km::AudioSource>();
    events->PlayAttackSound();
    EXPECT_FALSE(audio->IsPlaying());
    audio->SetClip(std::make_shared<km::AudioClip>("SE_ZOMBIE_ATTACK01", 1.0f));
    events->PlayAttackSound();
    EXPECT_TRUE(audio->IsPlaying());
}

class ZombieBodyTest : public ZombieTest {
protected:
    ZombieBeAttackContrl* Body(Global::MonsterType kind = Global::MonsterType::Zombie,
                               float timeLimit = 5.0f) {
        // Built inactive like the walking zombie, so the interval, the sound source and the record
        // are set before the component first runs.
        km::GameObject* obj = km::GameObject::Create("zombie_stand(Clone)");
        obj->SetActive(false);
        auto* body = obj->AddComponent<ZombieBeAttackContrl>();
        body->timeLimit = timeLimit;
        auto* yell = obj->AddComponent<km::AudioSource>();
        yell->SetPlayOnAwake(false);
        body->zombieYell = yell->GetHandleAs<km::AudioSource>();
        // A single clip makes the groan's name certain, whatever the draw.
        body->mAudioClips = {std::make_shared<km::AudioClip>("SE_ZOMBIE_YELL01", 0.5f)};
        auto t = std::make_unique<TargetObject>();
        t->mMonsterType = kind;
        t->m_life = 2;
        body->targetObj = t.get();
        targets.push_back(std::move(t));
        obj->SetActive(true);
        return body;
    }
    // A limb collider with its body part and a kinematic body.
    km::BoxCollider* Limb(ZombieBeAttackContrl* body, Tag tag) {
        km::GameObject* limb = km::GameObject::Create("limb");
        limb->GetTransform().SetParent(&body->GetTransform());
        limb->AddComponent<ColliderInfo>()->mCollider = tag;
        // Kinematic means still attached; the tests read a drop from this flag being cleared.
        limb->AddComponent<km::Rigidbody>()->SetKinematic(true);
        return limb->AddComponent<km::BoxCollider>();
    }
};

TEST_F(ZombieBodyTest, GroansComeEveryIntervalAfterTheRandomStartWhileTheTargetLives) {
    // A seed whose start, drawn in [0, 8], leaves 1 to 4 s before the first groan.
    uint32_t seed = 1;
    float start = 0.0f;
    for (;; ++seed) {
        km::Random script(seed);
        start = script.Range(0.0f, 8.0f);
        if (start > 1.0f && start < 4.0f) break;
    }
    // Seeded directly before the body is made, so its first draw repeats `start`. Another draw in
    // between would break the prediction.
    km::Random::Global().Seed(seed);
    ZombieBeAttackContrl* body = Body();
    // A frame of zero length triggers the first run without adding time, so the timer can be
    // compared with the drawn start itself.
    km::FrameLoop::Step(1, 0.0);  // first run: the random start
    EXPECT_FLOAT_EQ(body->timer, start);
    // Frames until the timer reaches 5 s. With a start of 2.35 the quotient is 26.5, giving 27:
    // after 26 frames the timer is at 4.95, after 27 at 5.05. The small subtraction keeps rounding
    // noise from lifting a whole quotient to the next number.
    const int first = static_cast<int>(std::ceil((5.0f - start) / 0.1f - 1e-3f));
    km::FrameLoop::Step(first - 1, 0.1);
    EXPECT_EQ(Sounds("SE_ZOMBIE_YELL01"), 0u);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(Sounds("SE_ZOMBIE_YELL01"), 1u);
    km::FrameLoop::Step(51, 0.1);  // timeLimit later (50 sums of 0.1 fall just short of 5)
    EXPECT_EQ(Sounds("SE_ZOMBIE_YELL01"), 2u);
    body->targetObj->IsDead = true;
    // 6 s is longer than the interval, so the silence comes from the death and not from timing.
    km::FrameLoop::Step(60, 0.1);
    EXPECT_EQ(Sounds("SE_ZOMBIE_YELL01"), 2u);
}

TEST_F(ZombieBodyTest, ADeathLastsAFifthOfASecondLessThanOneAndBurstsGoldOnlyForAMonster) {
    ZombieBeAttackContrl* plain = Body();
    km::GameObject* ctrlHost = km::GameObject::Create("ctrl");
    auto* ctrl = ctrlHost->AddComponent<corvane::TargetController>();
    plain->targetObj->targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
    EXPECT_FLOAT_EQ(plain->death(nullptr, nullptr), 0.8f);
    EXPECT_EQ(km::GameObject::Find("GoldExplodEffect(Clone)"), nullptr);
    // The first death, with the default type, left no gold; only the type and the skill controller
    // change before the second.
    ctrl->TcType = corvane::TargetController::ObstacleType::CSMonster;
    auto* skills = ctrlHost->AddComponent<SkillController>();
    // Switched on first, so that finding it off afterwards proves the death cleared it.
    skills->mUpdateCheck = true;
    plain->targetObj->SkillCtrl = skills->GetHandleAs<SkillController>();
    EXPECT_FLOAT_EQ(plain->death(nullptr, nullptr), 0.8f);
    EXPECT_NE(km::GameObject::Find("GoldExplodEffect(Clone)"), nullptr);
    EXPECT_FALSE(skills->mUpdateCheck);
    EXPECT_FLOAT_EQ(plain->hit(nullptr, nullptr, 1), 0.0f);
}

TEST_F(ZombieBodyTest, ALimbDropsAtItsLimitAndEveryHitAfterIt) {
    struct Case {
        Global::MonsterType kind;
        int dropsAt;
    } cases[] = {{Global::MonsterType::Zombie, 1}, {Global::MonsterType::ZombieBoss, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        ZombieBeAttackContrl* body = Body(c.kind);
        km::FrameLoop::Step(1, 0.0);
        km::BoxCollider* arm = Limb(body, Tag::ArmLeft);
        km::BoxCollider* head = Limb(body, Tag::Head);
        auto* armBody = arm->GetGameObject()->GetComponent<km::Rigidbody>();
        // Goes one hit past the limit: a Zombie arm drops on hits 1 and 2, a ZombieBoss arm holds
        // for hits 1 to 3 and drops on 4 and 5.
        for (int hit = 1; hit <= c.dropsAt + 1; ++hit) {
            // Restored before each hit, so a cleared flag belongs to this hit and not to an
            // earlier one.
            armBody->SetKinematic(true);
            ShootResult sr;
            sr.hitCollider = arm->GetHandleAs<km::Collider>();
            body->StaticAtkCount(&sr);
            EXPECT_EQ(armBody->IsKinematic(), hit < c.dropsAt) << "hit " << hit;
        }
        EXPECT_EQ(body->beAttackedCount[Tag::ArmLeft], c.dropsAt + 1);
        // The head has no limit; a collider without a body part is not counted.
        for (int i = 0; i < 5; ++i)
            body->SetAttackCount(Tag::Head, head);
        EXPECT_TRUE(head->GetGameObject()->GetComponent<km::Rigidbody>()->IsKinematic());
        ShootResult none;
        body->StaticAtkCount(&none);
        km::FrameLoop::Step(11, 0.1);  // a dropped limb hides 1 s later
        EXPECT_FALSE(arm->GetGameObject()->IsActiveSelf());
        EXPECT_TRUE(head->GetGameObject()->IsActiveSelf());
    }
}

TEST_F(ZombieBodyTest, TheKillBookkeepingPlaysTheDeathAndAsksForTheMatchEndAndShieldsKillNothing) {
    ZombieBeAttackContrl* body = Body();
    km::GameObject* host = km::GameObject::Create("anim");
    auto* anim = host->AddComponent<MonsterAnimController>();
    body->targetObj->AnimCtrl = anim->GetHandleAs<MonsterAnimController>();
    int ends = 0;
    // The listener captures the local `ends` by reference, so it is removed again before the test
    // returns.
    const km::ListenerHandle l = km::Messenger::AddListener("CHECK_MATCHEND", [&ends] { ++ends; });
    body->MonsterDeadByType(nullptr, nullptr);
    EXPECT_EQ(ends, 1);
    // The controller sits on another object and is reached only through the record's AnimCtrl
    // handle.
    EXPECT_EQ(anim->mCurType, MonsterAnimController::MonsterAnimType::Death);
    km::Messenger::RemoveListener(l);
    body->DestroyChildShield(0);
    // Still false after both calls, so neither the kill bookkeeping nor the shield call marks the
    // record dead by itself.
    EXPECT_FALSE(body->targetObj->IsDead);
    EXPECT_FALSE(body->CheckBoomInHand(nullptr, 1, true));
}

}  // namespace
}  // namespace zombietest
