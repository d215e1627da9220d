// The animated figure: its shield flash, hit effects, ragdoll death with the mounted fruit, the
// get-up choice, the base animation modes with pausing, and the cheering reactions.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/Template.h"
#include "engine/physics/RagdollBodyPart.h"
#include "engine/render/ParticleSystem.h"
#include "src/targets/behaviours/burst/BurstFixture.h"
#include "targets/behaviours/TargetExplodEffect.h"
#include "targets/behaviours/burst/ExplodingFruit.h"

namespace targettest {
namespace {

// Builds figures around a small JSON controller, steps frames of fixed length and reads the result
// back from materials, ragdoll, animator and sounds. SetUp parses this text once per test,
// Figure() wraps it in an override controller of its own, and the static helpers turn renderer and
// animator state into plain values to compare. The reactions are reached from any state by a
// trigger, but no transition leads back to baseAction, so the return to the base has to come from
// the component. baseAction takes its speed from mSpeed, and a negative value runs it backwards.
constexpr const char* kFigureController = R"({
  "name": "Woman_Base",
  "parameters": [
    {"name": "missTarget", "type": "trigger"}, {"name": "congratulate", "type": "trigger"},
    {"name": "low", "type": "trigger"}, {"name": "high", "type": "trigger"}, {"name": "bee", "type": "trigger"},
    {"name": "mSpeed", "type": "float", "default": 1}
  ],
  "defaultState": "baseAction",
  "states": [
    {"name": "baseAction", "clip": "baseAction", "length": 1.0, "speedParameter": "mSpeed"},
    {"name": "missAction", "clip": "missAction", "length": 0.5},
    {"name": "congratulateAction", "clip": "congratulateAction", "length": 0.5},
    {"name": "highAction", "clip": "highAction", "length": 0.5},
    {"name": "lowAction", "clip": "lowAction", "length": 0.5},
    {"name": "GetUpUp"}, {"name": "GetUpDown"}, {"name": "GetUpLeft"}, {"name": "GetUpRight"}
  ],
  "transitions": [
    {"from": "any", "to": "missAction", "conditions": [{"parameter": "missTarget", "mode": "if"}]},
    {"from": "any", "to": "congratulateAction", "conditions": [{"parameter": "congratulate", "mode": "if"}]},
    {"from": "any", "to": "lowAction", "conditions": [{"parameter": "low", "mode": "if"}]},
    {"from": "any", "to": "highAction", "conditions": [{"parameter": "high", "mode": "if"}]}
  ]
})";

class TargetExplodEffectTest : public BurstTest {
protected:
    // Shared by the figures of one test. Each figure puts its own override controller on top, so a
    // clip replaced for one leaves the others unchanged.
    km::ControllerRef base;

    void SetUp() override {
        BurstTest::SetUp();
        base = km::AnimatorController::FromJsonText(kFigureController, "Woman_Base");
        // A fatal failure in SetUp keeps the test body from running, so Figure() can rely on a
        // parsed controller.
        ASSERT_NE(base, nullptr);
    }

    // Makes a new material on each call, so a colour written to one figure's material can't show
    // up on another. The name matters too: ShownAlpha recognises the shield by it.
    static km::MaterialRef NamedMaterial(const char* name, glm::vec4 color = glm::vec4(1.0f)) {
        auto m = std::make_shared<km::Material>(nullptr, name);
        m->SetColor("_Color", color);
        return m;
    }
    // A figure with an animator running the base set (or one whose "baseAction" clip is `baseClip`),
    // two bones (body parts 0 and 1), a root body and two meshes under the shield with one and
    // three materials.
    TargetExplodEffect* Figure(const char* name = "Figure", const char* baseClip = nullptr, int type = 0) {
        km::GameObject* root = Node(name);
        auto* figure = root->AddComponent<TargetExplodEffect>();
        root->AddComponent<km::Animator>();
        auto* rootBody = root->AddComponent<km::Rigidbody>();
        // The root is held in place twice, kinematic and with its position frozen. The death test
        // later expects the constraints to be gone.
        rootBody->SetKinematic(true);
        rootBody->SetConstraints(km::kFreezePosition);
        figure->RootRigibody = rootBody->GetHandleAs<km::Rigidbody>();
        auto* ragdoll = root->AddComponent<km::Ragdoll>();
        // The body part index equals the position in the ragdoll's bone list, so Bone(0) is Hips
        // at height 1 and Bone(1) is Head at height 2.
        for (int i = 0; i < 2; ++i) {
            km::GameObject* bone = Piece(i == 0 ? "Hips" : "Head", root, {0, 1.0f + i, 0});
            bone->AddComponent<km::RagdollBodyPart>()->index = i;
            ragdoll->bones.push_back(Body(bone)->GetHandleAs<km::Rigidbody>());
        }
        figure->RagdollMgr = ragdoll->GetHandleAs<km::Ragdoll>();
        // The unequal counts show whether each mesh gets back its own list: a list restored to the
        // wrong mesh would change the material count.
        const int counts[2] = {1, 3};
        for (int m = 0; m < 2; ++m) {
            km::GameObject* part = Node(m == 0 ? "BodyA" : "BodyB", root);
            std::vector<km::MaterialRef> list;
            for (int k = 0; k < counts[m]; ++k)
                list.push_back(NamedMaterial("Skin"));
            part->AddComponent<km::SkinnedMeshRenderer>()->SetSharedMaterials(list);
            figure->UnderShield.push_back(part->GetHandle());
        }
        // Alpha 0.5 is the peak of the flash. With a speed of 1 per second and frames of 0.05 s,
        // the rise takes ten steps of 0.05.
        figure->MaterialShield = NamedMaterial("Shield", {0.2f, 0.4f, 1.0f, 0.5f});
        figure->SpeedOnOff = 1.0f;
        // The four values are all different, so the scroll check can tell them apart: the second
        // moves _MainTex in y and the third moves _NormalMap in x.
        figure->SpeedOffset = {1, 2, 3, 4};
        auto over = std::make_shared<km::AnimatorOverrideController>(base, "Woman");
        // The clip's name carries meaning for the component: "Walk" yields a figure that doesn't
        // react and "Forklift" sets IsForkTruck. Without a name the controller's own baseAction
        // clip stays.
        if (baseClip) over->SetOverride("baseAction", std::make_shared<km::AnimationClip>(baseClip, 1.0f));
        figure->SetTargetOverrideAnim(over, type);
        return figure;
    }
    static km::Renderer* Mesh(TargetExplodEffect* f, int m) {
        return f->UnderShield[static_cast<size_t>(m)].Get()->GetComponent<km::Renderer>();
    }
    // The shield alpha each mesh shows (-1 when it holds no shield).
    static float ShownAlpha(TargetExplodEffect* f, int m) {
        // Relies on the shield being the last entry of a list that isn't empty. Since -1 can't be
        // a real alpha, a shield attached at alpha 0 stays distinct from no shield at all.
        const auto& list = Mesh(f, m)->GetSharedMaterials();
        if (list.back()->GetName() != "Shield") return -1.0f;
        return list.back()->GetColor("_Color").w;
    }
    static std::string State(TargetExplodEffect* f) {
        return std::string(f->GetAnimator()->GetCurrentStateInfo().name);
    }
    // The particle system runs for one second without looping, which gives the effect a definite
    // end. With `particles` false the object has nothing that could report an end. The resolver
    // may return null because the JSON refers to no assets.
    static km::TemplateRef Effect(const char* name, bool particles = true) {
        nlohmann::json root = {{"name", name}};
        if (particles)
            root["components"] = nlohmann::json::array(
                {{{"type", "ParticleSystem"}, {"fields", {{"main", {{"duration", 1.0}, {"loop", false}}}}}}});
        return km::Template::FromJson({{"type", "template"}, {"root", root}}, name, "Fixture.json",
                                      [](std::string_view) -> km::AssetRef { return nullptr; });
    }
    // The normal points along +z and the hit point is (1, 2, 3), so pushes are read in z and
    // effect positions are compared with that point. The collider selects the bone that is pushed
    // on death.
    static ShootResult Hit(km::Collider* c = nullptr) {
        return ShootResult::GetData(1, {0, 0, 1}, {1, 2, 3}, 0.0f, -1, 0, c);
    }
};

// Two figures take the same hit and one is hit again midway. Equal alpha curves prove that the
// second hit neither restarts nor lengthens the flash.
TEST_F(TargetExplodEffectTest, TheShieldRisesHoldsFallsAndEveryMeshGetsItsOwnListBack) {
    TargetExplodEffect* once = Figure("Once");
    TargetExplodEffect* twice = Figure("Twice");
    ShootResult sr = Hit();
    ShootData data;
    once->hit(&sr, &data, 2);
    twice->hit(&sr, &data, 2);
    std::vector<float> seen, seenTwice;
    for (int frame = 0; frame < 40; ++frame) {
        // Alpha grows by 0.05 a frame from 0 at frame 0, so it reaches 0.5 at frame 10. The hold
        // of 0.3 s covers the next six frames, and frame 14 falls inside it.
        if (frame == 14) twice->hit(&sr, &data, 2);  // during the hold: the cycle goes on
        km::FrameLoop::Step(1, 0.05);
        seen.push_back(ShownAlpha(once, 0));
        seenTwice.push_back(ShownAlpha(twice, 0));
        EXPECT_EQ(ShownAlpha(once, 0), ShownAlpha(once, 1)) << frame;  // both meshes, whatever their counts
    }
    EXPECT_EQ(seen, seenTwice);
    EXPECT_FLOAT_EQ(seen[0], 0.0f);     // attached with alpha 0
    EXPECT_NEAR(seen[4], 0.2f, 1e-4f);  // 1 a second at 0.05 s a frame
    int held = 0;
    for (float a : seen)
        held += a == 0.5f ? 1 : 0;  // the material's own alpha
    // The frame that caps it, 0.3 s of hold at 0.05 s a frame, and the first fading frame (which
    // writes before it lowers).
    EXPECT_GE(held, 7);
    // The parts add up to 1 + 6 + 1 = 8 frames. One frame either way is allowed because repeated
    // steps of 0.05 don't sum exactly in floating point.
    EXPECT_LE(held, 9);
    const auto peak = std::find(seen.begin(), seen.end(), 0.5f) - seen.begin();
    // Index peak + held is the first frame below the peak, at 0.45. Three frames later alpha is
    // about 0.30, which the tolerance around 0.35 just admits.
    EXPECT_NEAR(seen[static_cast<size_t>(peak) + held + 3], 0.35f, 0.051f);  // falling again
    // The fade needs about ten frames after the hold and is over near frame 28, so the last of the
    // 40 frames must show the shield removed, not merely transparent.
    EXPECT_EQ(seen.back(), -1.0f);
    EXPECT_FALSE(once->hitHumanField);
    // The original counts of 1 and 3 are back, so the shield was taken off again and no list was
    // swapped between the meshes.
    ASSERT_EQ(Mesh(once, 0)->GetMaterialCount(), 1u);
    ASSERT_EQ(Mesh(once, 1)->GetMaterialCount(), 3u);
    EXPECT_EQ(Mesh(once, 1)->GetSharedMaterials()[2]->GetName(), "Skin");
    EXPECT_EQ(once->MaterialShield->GetColor("_Color").w, 0.5f);  // the asset itself is never written

    // The offsets scroll while the shield is on.
    TargetExplodEffect* scroll = Figure("Scroll");
    scroll->hit(&sr, &data, 3);
    km::FrameLoop::Step(4, 0.05);
    // Refers to the material held in the mesh's list, so it is read before further frames could
    // take the shield off.
    const km::Material& shield = *Mesh(scroll, 1)->GetSharedMaterials().back();
    // Four frames of 0.05 s make 0.2 s: 2 x 0.2 = 0.4 for the main texture and 3 x 0.2 = 0.6 for
    // the normal map.
    EXPECT_NEAR(shield.GetTextureOffset("_MainTex").y, 0.4f, 1e-4f);
    EXPECT_NEAR(shield.GetTextureOffset("_NormalMap").x, 0.6f, 1e-4f);
}

// The life passed to hit() picks the effect: 1 gives the break effect, 2 and 5 the hit effect, and
// 0 neither an effect nor a shield. The return value is 10 in all four rows, so it says nothing
// about the effect.
TEST_F(TargetExplodEffectTest, HitEffectsByLifeLeftSitLowerInZ) {
    struct Case {
        int life;
        const char* effect;  // nullptr: none
        bool shield;
    } cases[] = {
        {1, "Break(Clone)", true}, {2, "Hit(Clone)", true}, {5, "Hit(Clone)", true}, {0, nullptr, false}};
    for (const Case& c : cases) {
        // A new figure for each row keeps a running shield or a leftover effect from deciding the
        // next row.
        TargetExplodEffect* f = Figure();
        f->HitEffect = Effect("Hit");
        f->BreakEffect = Effect("Break");
        ShootResult sr = Hit();
        ShootData data;
        EXPECT_EQ(f->hit(&sr, &data, c.life), 10.0f);
        EXPECT_EQ(f->hitHumanField, c.shield) << c.life;
        km::Transform* fx = f->GetTransform().Find(c.effect ? c.effect : "Hit(Clone)");
        // With no effect expected, both names are looked up, since finding just one of them absent
        // would still let the other slip through.
        if (!c.effect) {
            EXPECT_EQ(fx, nullptr);
            EXPECT_EQ(f->GetTransform().Find("Break(Clone)"), nullptr);
            continue;
        }
        ASSERT_NE(fx, nullptr) << c.life;
        // The effect appears at the hit point with z lowered by 0.5, from 3 to 2.5. It was found
        // through the figure's transform, so it is also a child of the figure.
        EXPECT_EQ(fx->GetPosition(), glm::vec3(1, 2, 2.5f));
        EXPECT_TRUE(fx->GetGameObject()->GetComponent<km::ParticleSystem>()->IsPlaying());
        // 1.1 s, just past the particle system's duration of 1 s.
        km::FrameLoop::Step(11, 0.1);  // gone once its particles have run
        EXPECT_EQ(f->GetTransform().Find(c.effect), nullptr);
        km::GameObject::Destroy(f->GetGameObject());
    }
    ShootData data;
    // A null hit record is answered with 0 instead of 10.
    EXPECT_EQ(Figure()->hit(nullptr, &data, 0), 0.0f);
}

TEST_F(TargetExplodEffectTest, DeathReleasesTheBodyPushesTheHitPartAndDropsOnlyLeadingFruit) {
    TargetExplodEffect* f = Figure();
    // Both switches are set so that the fall can end in a get-up, which the last part of this
    // figure's check needs.
    f->IsReborn = true;
    f->RagdollMgr.Get()->getUpEnabled = true;
    for (auto* p : {&f->head, &f->bodyUp, &f->bodyDown, &f->bodyLeft, &f->bodyRight})
        *p = Node("Point")->GetHandle();
    // The head point isn't moved, so the distances from the origin decide: 0.5 for down against 2,
    // 3 and 4 for the others. That is why GetUpDown is expected at the end.
    f->bodyDown.Get()->GetTransform().SetPosition({0, 0.5f, 0});
    f->bodyUp.Get()->GetTransform().SetPosition({0, 2, 0});
    f->bodyLeft.Get()->GetTransform().SetPosition({3, 0, 0});
    f->bodyRight.Get()->GetTransform().SetPosition({4, 0, 0});
    // Mount 1: two fruits; mount 2: a hat before a fruit.
    auto fruit = [&](const char* name, km::GameObject* mount) {
        // The behaviour sits one level below the holder, so a fruit has to be recognised through
        // the holder's children. The extra body's kinematic flag later tells whether that fruit
        // was dropped.
        km::GameObject* holder = Node(name, mount);
        auto* behaviour = Node("Model", holder)->AddComponent<ExplodingFruit>();
        km::GameObject* extra = Piece("Extra", holder);
        behaviour->ExtraBody = Body(extra)->GetHandleAs<km::Rigidbody>();
        behaviour->ExtraCollider.push_back(extra->GetComponent<km::Collider>()->GetHandleAs<km::Collider>());
        return holder;
    };
    km::GameObject* mount1 = Node("Mount1", f->GetGameObject());
    km::GameObject* mount2 = Node("Mount2", f->GetGameObject());
    km::GameObject* apple = fruit("Apple", mount1);
    fruit("Pear", mount1);
    // The hat carries no ExplodingFruit and stands first, so dropping ends there and the plum
    // behind it stays mounted and kinematic.
    Node("Hat", mount2);
    km::GameObject* plum = fruit("Plum", mount2);
    f->TargetMountGroup = {mount1->GetHandle(), mount2->GetHandle()};
    km::FrameLoop::Step(1, 0.02);  // first run: the ragdoll's events are taken
    // Set to true beforehand, otherwise the false expected after the death would prove nothing.
    f->GetAnimator()->SetApplyRootMotion(true);

    km::Rigidbody* head = f->RagdollMgr.Get()->Bone(1);
    // Passing the head's collider directs the push to Bone(1), so the hips can serve as the bone
    // that must stay at rest.
    ShootResult sr = Hit(head->GetGameObject()->GetComponent<km::Collider>());
    ShootData data;
    EXPECT_EQ(f->death(&sr, &data), 10.0f);
    EXPECT_TRUE(f->IsDead);
    EXPECT_EQ(f->RootRigibody.Get()->GetConstraints(), km::kFreezeNone);
    EXPECT_TRUE(f->RagdollMgr.Get()->IsFullRagdoll());
    EXPECT_FALSE(f->GetAnimator()->GetApplyRootMotion());  // the ragdoll's hit event
    // Both fruits must leave, although each one that goes shortens the child list being worked
    // through.
    EXPECT_EQ(mount1->GetTransform().GetChildCount(), 0);
    EXPECT_EQ(apple->GetTransform().GetParent(), nullptr);
    EXPECT_FALSE(Body(Child(apple, "Extra"))->IsKinematic());
    EXPECT_EQ(mount2->GetTransform().GetChildCount(), 2);
    EXPECT_TRUE(Body(Child(plum, "Extra"))->IsKinematic());
    // Bone velocities are read after a frame, once physics has applied the push.
    km::FrameLoop::Step(1, 0.02);
    EXPECT_NEAR(head->GetVelocity().z, 100.0f, 1.0f);  // hitNormal x 100 on a 1 kg bone
    EXPECT_EQ(glm::length(f->RagdollMgr.Get()->Bone(0)->GetVelocity()), 0.0f);

    // 300 frames of 0.02 s are 6 s, enough for the fall to end and the get-up state to be entered.
    km::FrameLoop::Step(300, 0.02);  // the cap: last event, then the get-up
    EXPECT_TRUE(f->GetAnimator()->GetApplyRootMotion());
    EXPECT_EQ(State(f), "GetUpDown");

    // No hit collider: the first bone's part; no hit record: nothing.
    TargetExplodEffect* g = Figure("Second");
    ShootResult plain = Hit();
    g->death(&plain, &data);
    km::FrameLoop::Step(1, 0.02);
    EXPECT_NEAR(g->RagdollMgr.Get()->Bone(0)->GetVelocity().z, 100.0f, 1.0f);
    EXPECT_EQ(Figure("Third")->death(nullptr, &data), 0.0f);

    // Without bones the figure dies where it stands, with one line.
    TargetExplodEffect* h = Figure("Boneless");
    // An empty bone list must not stop the death: it still returns 10 and sets IsDead, and the
    // missing fall shows as a single warning in the log.
    h->RagdollMgr.Get()->bones.clear();
    EXPECT_EQ(h->death(&plain, &data), 10.0f);
    EXPECT_TRUE(h->IsDead);
    EXPECT_EQ(CountLog("dies without a fall", km::LogLevel::Warning), 1);
}

// Up, down and left win when strictly nearer than the other points; where no point is strictly
// nearest, right is the fallback. In row {1, 1, 3, 4} up and down tie at 1, so GetUpRight results
// although right is the farthest at 4. In {2, 2, 1, 4} the tie doesn't matter, because left at 1
// beats both.
TEST_F(TargetExplodEffectTest, GetUpGoesToTheStrictlyNearestPointAndTiesToTheLaterChoice) {
    struct Case {
        float up, down, left, right;
        const char* state;
    } cases[] = {{1, 2, 3, 4, "GetUpUp"},    {2, 1, 3, 4, "GetUpDown"},  {2, 3, 1, 4, "GetUpLeft"},
                 {4, 3, 2, 1, "GetUpRight"}, {1, 1, 3, 4, "GetUpRight"}, {2, 2, 1, 4, "GetUpLeft"},
                 {3, 2, 2, 4, "GetUpRight"}, {2, 2, 2, 2, "GetUpRight"}};
    TargetExplodEffect* f = Figure();
    f->head = Node("HeadPoint")->GetHandle();
    for (auto* p : {&f->bodyUp, &f->bodyDown, &f->bodyLeft, &f->bodyRight})
        *p = Node("Point")->GetHandle();
    for (const Case& c : cases) {
        // Each point lies on its own axis or side, so the coordinate given is its distance from
        // the origin and direction can't influence the choice.
        f->bodyUp.Get()->GetTransform().SetPosition({c.up, 0, 0});
        f->bodyDown.Get()->GetTransform().SetPosition({0, c.down, 0});
        f->bodyLeft.Get()->GetTransform().SetPosition({-c.left, 0, 0});
        f->bodyRight.Get()->GetTransform().SetPosition({0, 0, c.right});
        EXPECT_EQ(f->ChooseGetUp(), c.state) << c.up << " " << c.down << " " << c.left << " " << c.right;
    }
}

// Each mode is followed over a base clip of one second in frames of 0.25 s, so every fourth frame
// completes a pass. A reaction on the looping figure then shows the way back to the base.
TEST_F(TargetExplodEffectTest, BaseAnimationRunsOnceLoopsOrPingPongsAndPausesBothWays) {
    TargetExplodEffect* ping = Figure("Ping", nullptr, static_cast<int>(ObstacleAnimType::PingPong));
    km::FrameLoop::Step(6, 0.25);  // past normalized time 1: backwards from 1
    EXPECT_TRUE(ping->animInverse);
    EXPECT_EQ(ping->originAnimSpeed, -1.0f);
    EXPECT_EQ(ping->GetAnimator()->GetFloat("mSpeed"), -1.0f);
    EXPECT_LT(ping->GetAnimator()->GetCurrentStateInfo().normalizedTime, 1.0f);
    EXPECT_FALSE(ping->PauseAnimation(0.0f));
    // A speed of 0 counts as paused. The direction is kept separately in originAnimSpeed, which is
    // why resuming with 1 below brings mSpeed back to -1 and not to 1.
    EXPECT_TRUE(ping->IsAnimPause());
    const float held = ping->GetAnimator()->GetCurrentStateInfo().normalizedTime;
    km::FrameLoop::Step(3, 0.25);
    // Compared exactly, since a paused clip must not drift at all over the three frames.
    EXPECT_EQ(ping->GetAnimator()->GetCurrentStateInfo().normalizedTime, held);
    EXPECT_FALSE(ping->PauseAnimation(1.0f));
    EXPECT_EQ(ping->GetAnimator()->GetFloat("mSpeed"), -1.0f);
    EXPECT_FALSE(ping->IsAnimPause());
    // Starting below 1 and running backwards, 1.5 s is more than enough to pass 0 and turn round.
    km::FrameLoop::Step(6, 0.25);  // below 0: forwards again
    EXPECT_FALSE(ping->animInverse);
    EXPECT_EQ(ping->GetAnimator()->GetFloat("mSpeed"), 1.0f);
    // Called without an argument, it pauses as well.
    EXPECT_FALSE(ping->PauseAnimation());
    EXPECT_TRUE(ping->IsAnimPause());

    TargetExplodEffect* loop = Figure("Loop", nullptr, static_cast<int>(ObstacleAnimType::Loop));
    TargetExplodEffect* once = Figure("Once", nullptr, static_cast<int>(ObstacleAnimType::Once));
    // After 1.25 s the looping figure reads below 1 because its clip was started again, while the
    // one that plays once simply runs on past its end.
    km::FrameLoop::Step(5, 0.25);
    EXPECT_LT(loop->GetAnimator()->GetCurrentStateInfo().normalizedTime, 1.0f);
    EXPECT_GT(once->GetAnimator()->GetCurrentStateInfo().normalizedTime, 1.0f);

    // A reaction that has ended fades back to the base and the figure is idle once the fade is over.
    ShootResult sr = Hit();
    ShootData data;
    // A hit with life left sets the miss state at once; the animator follows on the next frame,
    // when it takes the trigger.
    loop->hit(&sr, &data, 2);
    EXPECT_EQ(loop->state, ObstacleAnimState::miss);
    km::FrameLoop::Step(1, 0.1);
    EXPECT_EQ(State(loop), "missAction");
    // 0.6 s after the hit the 0.5 s clip has ended and the fade to the base is under way. Another
    // 0.4 s covers the rest of it.
    km::FrameLoop::Step(5, 0.1);
    EXPECT_TRUE(loop->IsAnimMerge);
    km::FrameLoop::Step(4, 0.1);
    EXPECT_FALSE(loop->IsAnimMerge);
    EXPECT_EQ(loop->state, ObstacleAnimState::idle);
    EXPECT_EQ(State(loop), "baseAction");
}

// The table gives the order low, congratulate, high: a request passes when it ranks above what is
// playing. The base and miss states rank below all three, so they block none.
TEST_F(TargetExplodEffectTest, CheeringNeverInterruptsAnEqualOrHigherReactionAndAMovingFigureNeverReacts) {
    // Rows: the reaction playing; columns: low, congratulate, high asked for.
    struct Case {
        const char* playing;
        bool low, congratulate, high;
    } cases[] = {{"baseAction", true, true, true},
                 {"missAction", true, true, true},
                 {"lowAction", false, true, true},
                 {"congratulateAction", false, false, true},
                 {"highAction", false, false, false}};
    TargetExplodEffect* f = Figure();
    for (const Case& c : cases) {
        f->GetAnimator()->Play(c.playing, 0, 0.0f);
        // Advancing by zero makes the played state current without letting any time pass in it.
        f->GetAnimator()->Advance(0.0f);
        EXPECT_EQ(f->CanPlayCurAni("lowAction"), c.low) << c.playing;
        EXPECT_EQ(f->CanPlayCurAni("congratulateAction"), c.congratulate) << c.playing;
        EXPECT_EQ(f->CanPlayCurAni("highAction"), c.high) << c.playing;
        EXPECT_TRUE(f->CanPlayCurAni(""));
    }

    TargetExplodEffect* g = Figure("Cheering");
    auto* happy = Node("Happy", g->GetGameObject())->AddComponent<km::AudioSource>();
    happy->SetClip(std::make_shared<km::AudioClip>("cheer", 1.0f));
    g->HappySounds = {happy->GetHandleAs<km::AudioSource>()};
    g->goKaleidoscope = Node("Kaleidoscope")->GetHandle();
    g->handheldObjPoint = Node("Handheld")->GetHandle();
    // The state, the sound and the two switched objects change within the call, while the animator
    // reaches highAction on the next frame.
    EXPECT_EQ(g->CongratulateHighAction(), 0.0f);
    EXPECT_EQ(g->state, ObstacleAnimState::high);
    EXPECT_TRUE(happy->IsPlaying());
    EXPECT_TRUE(g->goKaleidoscope.Get()->IsActiveSelf());
    EXPECT_FALSE(g->handheldObjPoint.Get()->IsActiveSelf());
    km::FrameLoop::Step(1, 0.02);
    EXPECT_EQ(State(g), "highAction");
    g->CongratulateClapAction();  // lower rank: refused
    EXPECT_EQ(g->state, ObstacleAnimState::high);
    g->IsAttackedByBee = true;
    // The base state would allow any reaction, so the bee flag alone must be what keeps the state
    // from changing here.
    g->GetAnimator()->Play("baseAction", 0, 0.0f);
    g->GetAnimator()->Advance(0.0f);
    g->CongratulateAction();
    EXPECT_EQ(g->state, ObstacleAnimState::high);

    // A walking figure: no reaction, no cheering, but its shield still flashes.
    TargetExplodEffect* walker = Figure("Walker", "Walk");
    EXPECT_FALSE(walker->canMergeAnim);
    ShootResult sr = Hit();
    ShootData data;
    // The full hit value is returned and the shield flag set even though the figure can't merge a
    // reaction into its movement.
    EXPECT_EQ(walker->hit(&sr, &data, 2), 10.0f);
    EXPECT_TRUE(walker->hitHumanField);
    walker->CongratulateAction();
    km::FrameLoop::Step(1, 0.02);
    EXPECT_EQ(walker->state, ObstacleAnimState::idle);
    EXPECT_EQ(State(walker), "baseAction");
    EXPECT_NE(ShownAlpha(walker, 0), -1.0f);
    EXPECT_TRUE(Figure("Forklift", "Forklift")->IsForkTruck);
}

// Fireworks start at the kaleidoscope's position. After 4.5 s the effect with a one-second
// particle system is gone, whereas the one without particles is still there.
TEST_F(TargetExplodEffectTest, FireworksWithoutParticlesStayWhereTheyWereMade) {
    TargetExplodEffect* f = Figure();
    f->goKaleidoscope = Node("Kaleidoscope")->GetHandle();
    f->goKaleidoscope.Get()->GetTransform().SetPosition({0, 3, 0});
    f->fireworksEffect = Effect("Fireworks");
    f->PlayFireworksEffects();
    km::GameObject* shown = km::GameObject::Find("Fireworks(Clone)");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTransform().GetPosition(), glm::vec3(0, 3, 0));
    f->fireworksEffect = Effect("Dud", false);
    f->PlayFireworksEffects();
    km::FrameLoop::Step(45, 0.1);
    EXPECT_EQ(km::GameObject::Find("Fireworks(Clone)"), nullptr);
    EXPECT_NE(km::GameObject::Find("Dud(Clone)"), nullptr);
}

}  // namespace
}  // namespace targettest
