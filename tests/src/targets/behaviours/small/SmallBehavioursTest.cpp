// Shootable limbs, the rotating pick-up, the bursting fruit, the hornet swarm's buff asks and the
// light-probe pulse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/FrameSystems.h"
#include "engine/events/Messenger.h"
#include "engine/input/Input.h"
#include "engine/input/TouchSurface.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "frame/res/ObjectTemplate.h"
#include "modes/rooms/BuffAttachManager.h"
#include "modes/rooms/BuffManager.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/burst/BreakFruit.h"
#include "targets/behaviours/drop/FeituDropArmController.h"
#include "targets/behaviours/small/AutoRotation.h"
#include "targets/behaviours/small/HornetController.h"
#include "targets/behaviours/small/TransformLightProbPower.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"

namespace targettest {
namespace {

class SmallBehavioursTest : public TargetsTest {
protected:
    void SetUp() override {
        TargetsTest::SetUp();
        km::Time::SetFixedDeltaTime(0.02);
        TemplateLoader::SetLoader([this](std::string_view path) -> TemplateRef {
            const std::string p(path);
            const auto it = templates.find(p);
            if (it == templates.end()) return nullptr;
            const std::string name = it->second;
            return ObjectTemplate::FromBuilder(name, [this, name, p] {
                km::GameObject* go = km::GameObject::Create(name + "(Clone)");
                go->AddComponent<km::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
                go->GetComponent<km::BoxCollider>()->SetEnabled(false);
                auto* body = go->AddComponent<km::Rigidbody>();
                body->SetKinematic(true);
                body->SetUseGravity(false);
                made[p].push_back(go->GetHandle());
                return go;
            });
        });
    }
    void TearDown() override {
        TemplateLoader::SetLoader({});
        TargetsTest::TearDown();
    }
    km::GameObject* Node(const char* name, km::GameObject* parent = nullptr) {
        km::GameObject* go = km::GameObject::Create(name);
        if (parent) go->GetTransform().SetParent(&parent->GetTransform(), false);
        return go;
    }
    static void Seconds(double s) { km::FrameLoop::Step(static_cast<int>(s * 50.0 + 0.5), 0.02); }

    // Resource path -> template name; what each path made, in order.
    std::map<std::string, std::string> templates;
    std::map<std::string, std::vector<km::Handle<km::GameObject>>> made;
};

// ---- limbs ----

class LimbTest : public SmallBehavioursTest {
protected:
    void SetUp() override {
        SmallBehavioursTest::SetUp();
        for (const char* n : {"LArm", "LHand", "RArm", "RHand"})
            templates[std::string("Prefabs/Targets/") + n] = n;
        km::GameObject* root = Node("Bandit");
        km::GameObject* model = Node("model", root);
        const auto limb = [&](const char* name, km::GameObject* parent, const glm::vec3& at) {
            km::GameObject* go = Node(name, parent);
            go->GetTransform().SetLocalPosition(at);
            go->AddComponent<km::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
            return go;
        };
        km::GameObject* leftArm = limb("LeftArm", model, {-0.5f, 1.5f, 0});
        leftArm->AddComponent<km::Animator>();
        km::GameObject* leftHand = limb("LeftHand", leftArm, {0, -0.5f, 0});
        km::GameObject* rightArm = limb("RightArm", model, {0.5f, 1.5f, 0});
        rightArm->AddComponent<km::Animator>();
        km::GameObject* rightHand = limb("RightHand", rightArm, {0, -0.5f, 0});
        km::GameObject* gun = limb("Gun", model, {0.6f, 1.0f, 0.3f});
        gun->GetComponent<km::BoxCollider>()->SetEnabled(false);
        limb("Body", model, {0, 1, 0});
        const auto col = [](km::GameObject* go) {
            return go->GetComponent<km::Collider>()->GetHandleAs<km::Collider>();
        };
        root->SetActive(false);
        arms = root->AddComponent<FeituDropArmController>();
        arms->dropLeftArmCol = col(leftArm);
        arms->dropLeftHandCol = col(leftHand);
        arms->dropRightArmCol = col(rightArm);
        arms->dropRightHandCol = col(rightHand);
        arms->gunHitCol = col(gun);
        arms->leftArmPrefab = "LArm";
        arms->leftHandPrefab = "LHand";
        arms->rightArmPrefab = "RArm";
        arms->rightHandPrefab = "RHand";
        root->SetActive(true);
    }
    km::GameObject* Part(const char* path) {
        return Child(arms->GetGameObject(), std::string("model/") + path);
    }
    float Hit(const char* path) {
        ShootResult sr;
        sr.hitCollider = Part(path)->GetComponent<km::Collider>()->GetHandleAs<km::Collider>();
        return arms->hit(&sr, nullptr, 2);
    }
    // What was dropped, as "LHand LArm".
    std::string Dropped() const {
        std::string out;
        for (const char* n : {"LHand", "LArm", "RHand", "RArm"}) {
            const auto it = made.find(std::string("Prefabs/Targets/") + n);
            for (size_t i = 0; it != made.end() && i < it->second.size(); ++i)
                out += (out.empty() ? "" : " ") + std::string(n);
        }
        return out;
    }

    FeituDropArmController* arms = nullptr;
};

TEST_F(LimbTest, EachDropColliderDropsItsLimbsAndHidesItsPart) {
    struct Case {
        const char* hit;
        bool leftAnimOn, rightAnimOn;
        const char* dropped;
        const char* hidden;
    };
    const Case cases[] = {
        {"LeftArm", false, true, "LHand LArm", "LeftArm"},
        {"LeftArm/LeftHand", false, true, "LHand", "LeftArm/LeftHand"},
        {"RightArm", true, false, "RHand RArm", "RightArm"},
        {"RightArm/RightHand", true, false, "RHand", "RightArm/RightHand"},
        {"Gun", true, false, "RHand", "RightArm/RightHand"},
        {"Body", true, true, "", nullptr},
    };
    ASSERT_TRUE(Part("Gun")->GetComponent<km::Collider>()->IsEnabled())
        << "the gun is switched on at creation";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        made.clear();
        for (const char* p : {"LeftArm", "LeftArm/LeftHand", "RightArm", "RightArm/RightHand"})
            Part(p)->SetActive(true);
        arms->mLeftArmAnim->SetEnabled(true);
        arms->mRightArmAnim->SetEnabled(true);
        EXPECT_FLOAT_EQ(Hit(c.hit), 2.0f);
        EXPECT_EQ(arms->mLeftArmAnim->IsEnabled(), c.leftAnimOn);
        EXPECT_EQ(arms->mRightArmAnim->IsEnabled(), c.rightAnimOn);
        EXPECT_EQ(Dropped(), c.dropped);
        for (const char* p : {"LeftArm", "LeftArm/LeftHand", "RightArm", "RightArm/RightHand"})
            EXPECT_EQ(Part(p)->IsActiveSelf(), !(c.hidden && std::string(c.hidden) == p)) << p;
    }
}

TEST_F(LimbTest, LooseLimbsFallFromTheirPlaceAndGoThreeSecondsLater) {
    // The hand first, then the arm: the arm drops alone.
    Hit("LeftArm/LeftHand");
    Hit("LeftArm");
    EXPECT_EQ(Dropped(), "LHand LArm");
    // The gun drops a copy of the right hand on every hit.
    Hit("Gun");
    Hit("Gun");
    EXPECT_EQ(made["Prefabs/Targets/RHand"].size(), 2u);
    km::GameObject* arm = made["Prefabs/Targets/LArm"][0].Get();
    ASSERT_NE(arm, nullptr);
    const glm::vec3 from = Part("LeftArm")->GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(arm->GetTransform().GetPosition(), from), 0.0f, 1e-4f);
    EXPECT_TRUE(arm->GetComponent<km::BoxCollider>()->IsEnabled());
    Seconds(2.9);
    EXPECT_LT(arm->GetTransform().GetPosition().y, from.y - 1.0f) << "it falls";
    EXPECT_GT(arm->GetTransform().GetPosition().z, from.z) << "pushed along the model's forward";
    Seconds(0.2);
    for (const auto& [path, list] : made)
        for (const auto& h : list)
            EXPECT_EQ(h.Get(), nullptr) << path;

    // A limb without a template drops nothing; its part still goes.
    made.clear();
    arms->rightArmPrefab = "NoSuchArm";
    Hit("RightArm");
    EXPECT_EQ(Dropped(), "");
    EXPECT_FALSE(Part("RightArm")->IsActiveSelf());
    EXPECT_FLOAT_EQ(arms->hit(nullptr, nullptr, 1), 2.0f) << "no hit record: nothing";
}

TEST_F(LimbTest, ADropPartIsKnownByItsName) {
    km::GameObject* twin = Node("LeftArm");
    auto* twinCol = twin->AddComponent<km::BoxCollider>();
    const struct {
        const km::Collider* col;
        bool drop;
    } cases[] = {
        {Part("LeftArm")->GetComponent<km::Collider>(), true},
        {Part("LeftArm/LeftHand")->GetComponent<km::Collider>(), true},
        {Part("RightArm")->GetComponent<km::Collider>(), true},
        {Part("RightArm/RightHand")->GetComponent<km::Collider>(), true},
        {Part("Gun")->GetComponent<km::Collider>(), true},
        {twinCol, true},
        {Part("Body")->GetComponent<km::Collider>(), false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(arms->IsHitDropPart(c.col), c.drop) << (c.col ? c.col->GetGameObject()->GetName() : "none");
}

// ---- the pick-up ----

TEST_F(SmallBehavioursTest, APickUpGrowsSpinsAndIsCollectedAfterFiveSeconds) {
    templates["Prefabs/Effect/diaoluo_wupin"] = "Glow";
    std::vector<int32_t> buffs;
    km::Subscription listen(km::Messenger::AddListener<int32_t>(
        AutoRotation::kAddPlayerBuff, [&buffs](int32_t id) { buffs.push_back(id); }));
    auto mgr = TargetManager::Instance(nullptr);
    km::GameObject* item = Node("Item");
    item->GetTransform().SetPosition({1, 0, 5});
    auto* pick = item->AddComponent<AutoRotation>();
    pick->InitData(7, 2.0f, nullptr, {9, 9, 9}, mgr.get(), {0, 10, 0});
    mgr->AddDropItem(pick);
    Seconds(1.0);
    ASSERT_EQ(made["Prefabs/Effect/diaoluo_wupin"].size(), 1u);
    km::GameObject* glow = made["Prefabs/Effect/diaoluo_wupin"][0].Get();
    EXPECT_NEAR(glm::distance(glow->GetTransform().GetPosition(), glm::vec3(1, 0, 5)), 0.0f, 1e-4f);
    EXPECT_NEAR(item->GetTransform().GetLocalScale().x, 1.0f, 0.03f) << "half way to 2 after 1 s";
    const glm::vec3 fwd = item->GetTransform().Forward();
    EXPECT_NEAR(std::atan2(fwd.x, fwd.z) * 180.0f / 3.14159265f, -100.0f, 2.0f) << "100 degrees a second";
    Seconds(1.5);
    EXPECT_FLOAT_EQ(item->GetTransform().GetLocalScale().x, 2.0f);
    Seconds(2.4);
    EXPECT_TRUE(pick->mBeginUpdate);
    EXPECT_EQ(mgr->dropItems.size(), 1u);
    Seconds(0.2);
    EXPECT_FALSE(pick->mBeginUpdate) << "picked up after 5 s";
    EXPECT_TRUE(mgr->dropItems.empty()) << "and off its manager's list";
    EXPECT_TRUE(buffs.empty());
    Seconds(0.9);
    EXPECT_NEAR(glm::distance(item->GetTransform().GetPosition(), glm::vec3(0, 10, 0)), 0.0f, 0.3f);
    Seconds(0.2);
    EXPECT_EQ(buffs, std::vector<int32_t>{7}) << "one second after the pick-up";
    km::FrameLoop::Step(1, 0.02);
    EXPECT_EQ(made["Prefabs/Effect/diaoluo_wupin"][0].Get(), nullptr) << "the glow goes with it";

    // The manager collects what is listed and empties the list.
    km::GameObject* second = Node("Second");
    auto* other = second->AddComponent<AutoRotation>();
    mgr->AddDropItem(other);
    km::FrameLoop::Step(1, 0.02);
    mgr->PickUpItem();
    EXPECT_TRUE(mgr->dropItems.empty());
    EXPECT_FALSE(other->mBeginUpdate);
}

TEST_F(SmallBehavioursTest, APickUpWithoutItsGlowStaysIdle) {
    km::GameObject* item = Node("Item");
    item->GetTransform().SetLocalScale(glm::vec3(0.5f));
    auto* pick = item->AddComponent<AutoRotation>();
    pick->InitData(3, 2.0f, nullptr, {}, nullptr, {});
    Seconds(6.5);
    EXPECT_EQ(CountLog("AutoRotation effectPrefab is null !!!"), 1);
    EXPECT_FALSE(pick->mBeginUpdate);
    EXPECT_FLOAT_EQ(item->GetTransform().GetLocalScale().x, 0.5f);
    EXPECT_NE(pick->GetGameObject(), nullptr);
}

// ---- fruit ----

TEST_F(SmallBehavioursTest, AFruitBurstsOnceAndItsPiecesGoWithinThirtySeconds) {
    km::GameObject* melon = Node("Melon");
    melon->GetTransform().SetPosition({0, 1, 10});
    melon->GetTransform().SetLocalScale(glm::vec3(1.5f));
    km::GameObject* parts = Node("parts", melon);
    parts->AddComponent<km::AudioSource>();
    km::GameObject* boxed = Node("boxed", parts);
    boxed->GetTransform().SetLocalPosition({0.5f, 0, 0});
    boxed->AddComponent<km::BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
    km::GameObject* bare = Node("bare", parts);
    bare->GetTransform().SetLocalPosition({-0.5f, 0, 0});
    bare->AddComponent<km::MeshRenderer>();
    auto* fruit = melon->AddComponent<BreakFruit>();
    fruit->parts = parts->GetHandle();
    std::vector<std::pair<float, float>> asked;
    fruit->draw = [&asked](float lo, float hi) {
        asked.emplace_back(lo, hi);
        return hi;
    };
    km::FrameLoop::Step(1, 0.02);
    EXPECT_FALSE(parts->IsActiveSelf()) << "hidden while whole";

    EXPECT_FLOAT_EQ(fruit->hit(nullptr, nullptr, 0), 0.0f);
    EXPECT_FLOAT_EQ(fruit->death(nullptr, nullptr), 0.0f);
    ASSERT_EQ(fruit->breakable.Get(), parts);
    EXPECT_TRUE(parts->IsActiveSelf());
    EXPECT_EQ(parts->GetTransform().GetParent(), nullptr);
    EXPECT_FLOAT_EQ(parts->GetTransform().GetLocalScale().x, 1.5f);
    EXPECT_FLOAT_EQ(parts->GetComponent<km::AudioSource>()->GetPitch(), 1.28f);
    const std::vector<std::pair<float, float>> once = {{0.84f, 1.28f}, {5.0f, 30.0f}, {5.0f, 30.0f}};
    EXPECT_EQ(asked, once) << "a second hit bursts nothing more";
    for (km::GameObject* piece : {boxed, bare}) {
        SCOPED_TRACE(piece->GetName());
        EXPECT_NE(piece->GetComponent<km::Rigidbody>(), nullptr);
        EXPECT_NE(piece->GetComponent<km::Collider>(), nullptr);
    }
    EXPECT_TRUE(bare->GetComponent<km::MeshCollider>()->IsConvex());
    km::FrameLoop::Step(1, 0.02);
    EXPECT_GT(boxed->GetComponent<km::Rigidbody>()->GetVelocity().x, 0.0f) << "blown away from the fruit";
    const km::Handle<km::GameObject> a = boxed->GetHandle(), b = bare->GetHandle();
    Seconds(29.5);
    EXPECT_NE(a.Get(), nullptr);
    Seconds(1.0);
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(b.Get(), nullptr);
}

TEST_F(SmallBehavioursTest, ShootFruitBurstsWhileTheButtonIsHeld) {
    km::TouchSurface surface;
    const km::SystemToken token = km::FrameSystems::Add(km::FramePhase::Input, "test-touch", [&surface] {
        km::InputFrame f;
        f.touches = surface.EndFrame(km::Time::RealTime());
        km::Input::BeginFrame(f);
    });
    km::GameObject* melon = Node("Melon");
    km::GameObject* parts = Node("parts", melon);
    Node("piece", parts);
    auto* fruit = melon->AddComponent<BreakFruit>();
    fruit->parts = parts->GetHandle();
    melon->AddComponent<ShootFruit>();
    km::FrameLoop::Step(3, 0.02);
    EXPECT_EQ(fruit->breakable.Get(), nullptr);
    surface.Down(0, {10, 10});
    km::FrameLoop::Step(1, 0.02);
    EXPECT_EQ(fruit->breakable.Get(), parts);
    km::FrameSystems::Remove(token);
}

// ---- the hornet swarm ----

TEST_F(SmallBehavioursTest, TheSwarmAsksOnceASecondForEightSecondsOrUntilItGoes) {
    auto mgr = TargetManager::Instance(nullptr);
    for (double until : {10.0, 3.5}) {
        SCOPED_TRACE(until);
        km::GameObject* swarm = Node("Hornets");
        auto* buzz = swarm->AddComponent<km::AudioSource>();
        buzz->SetClip(std::make_shared<km::AudioClip>("Buzz", 1.0f));
        buzz->SetLoop(true);
        auto* hornet = swarm->AddComponent<HornetController>();
        hornet->beeFlying = buzz->GetHandleAs<km::AudioSource>();
        km::FrameLoop::Step(1, 0.02);
        hornet->InitData(nullptr, mgr.get(), 5, 0, 10);
        EXPECT_TRUE(buzz->IsPlaying());
        Seconds(0.9);
        EXPECT_EQ(hornet->buffAsks, 0);
        Seconds(0.2);
        EXPECT_EQ(hornet->buffAsks, 1);
        if (until < 8.0) {
            Seconds(until - 1.1);
            const int asked = hornet->buffAsks;
            EXPECT_EQ(asked, 3);
            km::GameObject::Destroy(swarm);
            Seconds(6.0);
            continue;
        }
        Seconds(until - 1.1);
        EXPECT_EQ(hornet->buffAsks, 8);
        EXPECT_FALSE(buzz->IsPlaying()) << "the buzz stops after 8 s";
        km::GameObject::Destroy(swarm);
        km::FrameLoop::Step(1, 0.02);
    }
}

TEST_F(SmallBehavioursTest, TheBuffAttacherFindsNoMonsterSoAttachesNothing) {
    TargetObject plain, holder;
    km::GameObject* go = Node("Monster");
    holder.BuffMgr = go->AddComponent<BuffManager>()->GetHandleAs<BuffManager>();
    EXPECT_FALSE(BuffAttachManager::AttachBuff(1, {}, nullptr, 10));
    EXPECT_FALSE(BuffAttachManager::AttachBuff(1, {&plain, nullptr}, &plain, 10));
    EXPECT_FALSE(BuffAttachManager::AttachBuff(1, {&plain, &holder}, nullptr, 10)) << "even a buff holder";
    EXPECT_TRUE(BuffAttachManager::Instance().FindMonster(1, {&plain, &holder}, nullptr).empty());
}

// ---- the light-probe pulse ----

TEST_F(SmallBehavioursTest, TheLightProbePulseRisesForHalfASecondAndFallsForTheOtherHalf) {
    auto glass = std::make_shared<km::Material>();
    km::GameObject* a = Node("BottleA");
    a->AddComponent<km::MeshRenderer>()->SetSharedMaterial(glass);
    a->AddComponent<TransformLightProbPower>();
    km::GameObject* b = Node("BottleB");
    b->AddComponent<km::MeshRenderer>()->SetSharedMaterial(glass);
    Node("Dark")->AddComponent<TransformLightProbPower>();  // no renderer: nothing to pulse
    std::vector<float> values;
    for (int f = 0; f < 120; ++f) {
        km::FrameLoop::Step(1, 1.0 / 60.0);
        values.push_back(glass->GetFloat(TransformLightProbPower::kProperty));
    }
    for (int second = 0; second < 2; ++second) {
        SCOPED_TRACE(second);
        const int start = second * 60;
        for (int f = start + 1; f < start + 29; ++f)
            EXPECT_GT(values[f], values[f - 1]) << f;
        for (int f = start + 30; f < start + 57; ++f)
            EXPECT_LT(values[f], values[f - 1]) << f;
        const auto [lo, hi] = std::minmax_element(values.begin() + start, values.begin() + start + 60);
        EXPECT_NEAR(*hi, 0.55f, 0.01f);
        EXPECT_NEAR(*lo, 0.4f, 0.01f);
    }
    for (float v : values) {
        EXPECT_GE(v, 0.4f - 1e-5f);
        EXPECT_LE(v, 0.55f + 1e-5f);
    }
    EXPECT_FLOAT_EQ(b->GetComponent<km::MeshRenderer>()->GetSharedMaterial()->GetFloat(
                        TransformLightProbPower::kProperty),
                    values.back())
        << "every object with the shared material pulses";
}

}  // namespace
}  // namespace targettest
