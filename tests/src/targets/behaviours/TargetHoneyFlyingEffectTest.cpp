// The bee hive: a hit bursts it without a swarm; its death sends the swarm to the round's living
// figure, which is stung to death after the arrival, or fades out when there is none to sting.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/events/Messenger.h"
#include "engine/render/ParticleSystem.h"
#include "src/targets/behaviours/burst/BurstFixture.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/behaviours/TargetHoneyFlyingEffect.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetController.h"
#include "targets/model/TargetData.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

using Type = corvane::TargetController::ObstacleType;

// Places a hive and figures in round 0 of a target manager and follows hits and deaths through the
// flight, the sting and the timed clean-up. Target() builds and registers each object, with
// Figure() and Hive() adding the parts their behaviours look for. A hive's death searches the
// round for a living figure, so figures are registered and marked dead or alive before the frames
// that depend on them. Kills come back through the TARGET_DEAD message, whose IDs collect in
// `deaths`.
class TargetHoneyFlyingEffectTest : public BurstTest {
protected:
    std::shared_ptr<TargetManager> mgr;
    // Owns the targets; the manager's round list and the behaviours hold plain pointers to them.
    std::vector<std::unique_ptr<TargetObject>> targets;
    std::vector<int> deaths;
    km::Subscription deadSub;

    void SetUp() override {
        BurstTest::SetUp();
        mgr = TargetManager::Instance(nullptr);
        // The listener captures this fixture, so the subscription must end before the fixture
        // does; TearDown cancels it first.
        deadSub = km::Subscription(km::Messenger::AddListener<TargetObject*, const ShootResult*>(
            "TARGET_DEAD",
            [this](TargetObject* t, const ShootResult*) { deaths.push_back(t->m_targetData.ID); }));
    }
    void TearDown() override {
        deadSub.Cancel();
        // The round list is emptied while the targets still exist, so the manager isn't left with
        // pointers to destroyed ones.
        mgr->roundTargets.clear();
        for (auto& t : targets) {
            // The targets outlive this function, since members are destroyed after TearDown. Their
            // links to the scene and the manager are cut before the base class cleans up.
            t->aniPlayer = {};
            t->mTargetMgr = nullptr;
        }
        BurstTest::TearDown();
    }
    // playOnAwake is off, so a playing swarm proves that the hive started it.
    static km::TemplateRef Effect(const char* name) {
        nlohmann::json root = {
            {"name", name},
            {"components", {{{"type", "ParticleSystem"}, {"fields", {{"main", {{"playOnAwake", false}}}}}}}}};
        return km::Template::FromJson({{"type", "template"}, {"root", root}}, name, "Fixture.json",
                                      [](std::string_view) -> km::AssetRef { return nullptr; });
    }
    static km::AudioSource* Sound(km::GameObject* on) {
        auto* s = on->AddComponent<km::AudioSource>();
        // Ten seconds is longer than any of these tests lets a sound run, so a source that is
        // silent was stopped and didn't run out.
        s->SetClip(std::make_shared<km::AudioClip>(on->GetName(), 10.0f));
        return s;
    }
    // A target of round 0 bound to a new object carrying `behaviour`.
    template <class B>
    TargetObject* Target(int id, Type type, const char* name, B*& behaviour, glm::vec3 at, int life) {
        auto t = std::make_unique<TargetObject>();
        km::GameObject* go = Node(name);
        go->GetTransform().SetPosition(at);
        behaviour = go->AddComponent<B>();
        auto* ctrl = go->AddComponent<corvane::TargetController>();
        ctrl->TcType = type;
        ctrl->colliders.push_back({go->AddComponent<km::BoxCollider>()->GetHandleAs<km::Collider>(), 0});
        auto* data = go->AddComponent<TargetData>();
        data->shape.aniPlayer = behaviour->template GetHandleAs<AnimationPlayer>();
        t->m_targetData = Row(id, 2, life);
        t->m_life = t->MaxLife = life;
        t->m_objShape = go->GetHandle();
        t->m_shape = data->GetHandleAs<TargetData>();
        t->targetCtrl = ctrl->GetHandleAs<corvane::TargetController>();
        t->aniPlayer = behaviour->template GetHandleAs<AnimationPlayer>();
        behaviour->targetObj = t.get();
        t->mTargetMgr = mgr.get();
        // The raw pointer stays valid after the move below, because moving the unique_ptr doesn't
        // move the target itself.
        mgr->roundTargets[0].push_back(t.get());
        targets.push_back(std::move(t));
        return targets.back().get();
    }
    TargetObject* Figure(int id, glm::vec3 at, int life, TargetExplodEffect*& figure) {
        TargetObject* t = Target(id, Type::Woman, "Woman", figure, at, life);
        figure->head = Node("Head", figure->GetGameObject())->GetHandle();
        // The swarm aims at the head, so its end position is the figure's position plus 2 in y:
        // (0, 0, 4) gives (0, 2, 4).
        figure->head.Get()->GetTransform().SetLocalPosition({0, 2, 0});
        figure->BeePos = Node("BeePos", figure->GetGameObject())->GetHandle();
        return t;
    }
    // A hive at the origin with two pieces, a splash sound, a buzz, a surrounding swarm and effects.
    TargetHoneyFlyingEffect* Hive() {
        TargetHoneyFlyingEffect* hive = nullptr;
        Target(1606, Type::Bee, "Hive", hive, {0, 0, 0}, 1);
        km::GameObject* root = hive->GetGameObject();
        // The two groups are the intact and the burst look. The inner one starts inactive, and the
        // burst swaps them and frees the inner pieces.
        Piece("Parts outer", root);
        km::GameObject* inner = Node("Parts inner", root);
        Piece("P1", inner);
        Piece("P2", inner, {0, 1, 0});
        inner->SetActive(false);
        Sound(Node("Splash", root));
        km::GameObject* explode = Node("Explode", root);
        hive->ExplodeEffect = explode->GetHandle();
        hive->BeeFlying = Sound(Node("Buzz", hive->GetGameObject()))->GetHandleAs<km::AudioSource>();
        hive->SurroundEffect = Node("Surround", hive->GetGameObject())->GetHandle();
        hive->SurroundEffect.Get()->AddComponent<km::ParticleSystem>();
        // The three names differ so that each instance can be found by its own "(Clone)" name.
        hive->HoneyAttackEffect = Effect("Swarm");
        hive->AttackDisappear_long = Effect("Sting");
        hive->AttackDisappear_short = Effect("Fade");
        hive->Awake();  // again, now that its parts are in place (it ran when the component was added)
        return hive;
    }
    static ShootResult HitAt(glm::vec3 p) {
        return ShootResult::GetData(1, {0, 0, 1}, p, 0.0f, -1, 5, nullptr);
    }
    static ShootData Shot() {
        return ShootData::GetData({}, {}, {}, {}, 0.0f, EnvMaterials::None, HitObjectType::None, 0);
    }
    static km::GameObject* Find(const char* name) { return km::GameObject::Find(name); }
};

TEST_F(TargetHoneyFlyingEffectTest, AHitBurstsTheHiveOnceWithoutASwarm) {
    TargetExplodEffect* figure = nullptr;
    // A living figure stands in the round, so the missing swarm is due to the hit and not to a
    // lack of someone to sting.
    Figure(1601, {0, 0, 4}, 3, figure);
    TargetHoneyFlyingEffect* hive = Hive();
    km::FrameLoop::Step(1, 0.02);
    ASSERT_TRUE(hive->BeeFlying.Get()->IsPlaying());
    // Silenced first, because the buzz is among the splash sounds and would otherwise be counted
    // as one started by the burst.
    hive->BeeFlying.Get()->Stop();
    ShootResult sr = HitAt({0, 0, 0});
    ShootData data = Shot();
    EXPECT_EQ(hive->hit(&sr, &data, 0), 10.0f);
    EXPECT_TRUE(hive->hasExploded);
    EXPECT_FALSE(Child(hive->GetGameObject(), "Parts outer")->IsActiveSelf());
    EXPECT_TRUE(Child(hive->GetGameObject(), "Parts inner")->IsActiveSelf());
    EXPECT_FALSE(Body(Child(hive->GetGameObject(), "Parts inner/P2"))->IsKinematic());
    auto playing = [&] {
        int n = 0;
        for (const auto& h : hive->splashSounds)
            n += h.Get()->IsPlaying() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(playing(), 1);  // one of them (the buzz among them, which was stopped)
    EXPECT_TRUE(hive->SurroundEffect.Get()->GetComponent<km::ParticleSystem>()->IsStopped());
    EXPECT_EQ(Find("Swarm(Clone)"), nullptr);
    EXPECT_FALSE(figure->IsAttackedByBee);
    // With everything silent again, any sound after the next hit would reveal a second burst.
    for (const auto& h : hive->splashSounds)
        h.Get()->Stop();
    hive->hit(&sr, &data, 0);
    EXPECT_EQ(playing(), 0);  // no second burst
}

TEST_F(TargetHoneyFlyingEffectTest, TheSwarmFliesToTheLivingFigureAndStingsItToDeathAfterTheHiveIsGone) {
    TargetExplodEffect* dead = nullptr;
    TargetObject* first = Figure(1600, {5, 0, 0}, 3, dead);
    // The dead figure is registered first, so the search has to pass over it and not simply take
    // the first figure of the round.
    first->IsDead = true;
    TargetExplodEffect* figure = nullptr;
    TargetObject* woman = Figure(1601, {0, 0, 4}, 3, figure);
    TargetHoneyFlyingEffect* hive = Hive();
    km::FrameLoop::Step(1, 0.02);
    ShootResult sr = HitAt({0, 2, 0});
    ShootData data = Shot();
    EXPECT_EQ(hive->death(&sr, &data), 10.0f);
    EXPECT_TRUE(figure->IsAttackedByBee);  // at once
    EXPECT_FALSE(dead->IsAttackedByBee);
    EXPECT_TRUE(hive->Flying);
    // Start (0, 2, 0) and end (0, 2, 4) differ in z alone, so the distance is 4 and the progress
    // can be read from z.
    EXPECT_EQ(hive->FlyingEndPos, glm::vec3(0, 2, 4));
    EXPECT_TRUE(hive->ExplodeEffect.Get()->IsActiveSelf());
    km::GameObject* swarm = Find("Swarm(Clone)");
    ASSERT_NE(swarm, nullptr);
    EXPECT_EQ(swarm->GetTransform().GetPosition(), glm::vec3(0, 2, 0));
    EXPECT_TRUE(swarm->GetComponent<km::ParticleSystem>()->IsPlaying());

    km::FrameLoop::Step(25, 0.02);  // 5 units a second
    // 0.5 s at 5 units a second is 2.5; the tolerance is about one frame's travel of 0.1.
    EXPECT_NEAR(swarm->GetTransform().GetPosition().z, 2.5f, 0.11f);
    EXPECT_TRUE(hive->Flying);
    // Brings the flight to 41 frames or 0.82 s, just past the 0.8 s it needs.
    km::FrameLoop::Step(16, 0.02);  // 4 units in 0.8 s
    EXPECT_FALSE(hive->Flying);
    EXPECT_LE(glm::distance(swarm->GetTransform().GetPosition(), hive->FlyingEndPos), 0.1f);
    EXPECT_EQ(figure->state, ObstacleAnimState::none);  // the bee reaction
    km::GameObject* sting = Find("Sting(Clone)");
    ASSERT_NE(sting, nullptr);
    // The sting hangs on the figure's BeePos and so doesn't depend on the hive, which is destroyed
    // next.
    EXPECT_EQ(sting->GetTransform().GetParent(), &figure->BeePos.Get()->GetTransform());

    km::GameObject* explode = hive->ExplodeEffect.Get();
    explode->GetTransform().SetParent(nullptr, true);  // outlives the hive, to be watched
    km::GameObject::Destroy(hive->GetGameObject());    // its timers go on without it
    // 51 frames or 1.02 s since the death.
    km::FrameLoop::Step(10, 0.02);                     // 1 s after the death: the explosion effect goes
    EXPECT_FALSE(explode->IsActiveSelf());
    // 181 frames after the death are 3.62 s, about 2.8 s after the arrival, so the figure must
    // still be alive. The next 15 frames pass the 3 s mark.
    km::FrameLoop::Step(130, 0.02);
    EXPECT_FALSE(woman->IsDead);
    km::FrameLoop::Step(15, 0.02);  // 3 s after the arrival, from life 3
    EXPECT_TRUE(woman->IsDead);
    // Exactly one message, for the stung figure; the one marked dead by hand sends none.
    EXPECT_EQ(deaths, std::vector<int>{1601});
    EXPECT_EQ(Find("Swarm(Clone)"), nullptr);
    EXPECT_NE(Find("Sting(Clone)"), nullptr);
    // 3.6 s more bring the time since the arrival to about 6.7 s, past the 6.5 s at which the
    // sting effect goes.
    km::FrameLoop::Step(180, 0.02);  // 6.5 s after the arrival
    EXPECT_EQ(Find("Sting(Clone)"), nullptr);
}

TEST_F(TargetHoneyFlyingEffectTest, WithoutALivingFigureTheSwarmFadesOrNeverStarts) {
    // The figure dies while the swarm is on its way: the fade-out where it arrives.
    TargetExplodEffect* figure = nullptr;
    TargetObject* woman = Figure(1601, {0, 0, 1}, 3, figure);
    TargetHoneyFlyingEffect* hive = Hive();
    km::FrameLoop::Step(1, 0.02);
    ShootResult sr = HitAt({0, 2, 0});
    ShootData data = Shot();
    hive->death(&sr, &data);
    // Set after death() has picked its target, so the swarm is already flying and must find out on
    // arrival that there is no one to sting.
    woman->IsDead = true;
    // One unit at 5 units a second takes 0.2 s, or ten frames; twelve leave a small margin.
    km::FrameLoop::Step(12, 0.02);
    EXPECT_FALSE(hive->Flying);
    km::GameObject* fade = Find("Fade(Clone)");
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetTransform().GetPosition(), glm::vec3(0, 2, 1));
    EXPECT_EQ(Find("Sting(Clone)"), nullptr);
    // About 2.06 s after the arrival, between the two limits. The 25 frames further down add 0.5 s
    // and pass the second one.
    km::FrameLoop::Step(101, 0.02);  // 2 s: the swarm goes; 2.5 s: the fade and the buzz
    EXPECT_EQ(Find("Swarm(Clone)"), nullptr);
    EXPECT_NE(Find("Fade(Clone)"), nullptr);
    EXPECT_TRUE(hive->BeeFlying.Get()->IsPlaying());
    km::FrameLoop::Step(25, 0.02);
    EXPECT_EQ(Find("Fade(Clone)"), nullptr);
    EXPECT_FALSE(hive->BeeFlying.Get()->IsPlaying());
    // The figure's flag was set directly and no sting followed, so no death was announced.
    EXPECT_TRUE(deaths.empty());

    // No living figure at all: the explosion shows for 1 s, no swarm, the buzz stops.
    TargetHoneyFlyingEffect* second = Hive();
    // The figure from above is still in the round but dead, so the second hive finds no one to
    // send a swarm to.
    km::FrameLoop::Step(1, 0.02);
    second->death(&sr, &data);
    EXPECT_FALSE(second->Flying);
    EXPECT_EQ(Find("Swarm(Clone)"), nullptr);
    EXPECT_FALSE(second->BeeFlying.Get()->IsPlaying());
    EXPECT_TRUE(second->ExplodeEffect.Get()->IsActiveSelf());
    // 51 frames are 1.02 s, just past the second for which the explosion shows.
    km::FrameLoop::Step(51, 0.02);
    EXPECT_FALSE(second->ExplodeEffect.Get()->IsActiveSelf());
}

}  // namespace
}  // namespace targettest
