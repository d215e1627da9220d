// Target looks: shadow shaders and light values by device tier, the guide pulse, the fixed shadow
// rotation, the navigation target and the type table.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/match/ShootMediator.h"
#include "engine/core/Math.h"
#include "engine/loop/FrameLoop.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "src/targets/TargetsFixture.h"
#include "targets/fields/IBaseField.h"
#include "targets/looks/TargetRendererGather.h"
#include "targets/looks/TargetShadow.h"
#include "targets/looks/TargetStateManager.h"
#include "targets/looks/TargetTypeManager.h"
#include "targets/manager/TargetManager.h"
#include "targets/model/TargetObject.h"
#include "ui/UIManager.h"

namespace targettest {
namespace {

// A field with constant light, so that the values found in a material can be compared exactly. The
// colours differ from one another, which would expose a mix-up of sun and shadow colour.
class Field : public IBaseField {
public:
    void windTakeEffect(const glm::vec3&) override {}
    glm::vec3 sunDirection() const override { return {0.1f, -0.9f, 0.4f}; }
    glm::vec4 sunColor() const override { return {1.0f, 0.9f, 0.8f, 1.0f}; }
    glm::vec4 shadowColor() const override { return {0.2f, 0.2f, 0.3f, 0.5f}; }
};

class LooksTest : public TargetsTest {
protected:
    // A gather over two renderers with their own materials, the first on the soft shader already.
    TargetRendererGather* Gather() {
        km::GameObject* obj = km::GameObject::Create("Target");
        auto* gather = obj->AddComponent<TargetRendererGather>();
        for (const char* shader : {"Unlit/SoftShadowPlanar", "Standard"}) {
            auto* r = km::GameObject::Create("Mesh")->AddComponent<km::MeshRenderer>();
            // Each renderer gets a material of its own. With a shared one, a call that treated
            // only the first renderer would seem to have treated both.
            r->SetSharedMaterial(std::make_shared<km::Material>(km::Shader::Find(shader)));
            gather->Renderers.push_back(r->GetHandleAs<km::Renderer>());
        }
        return gather;
    }
    // Gives the shared material, the same object that Gather assigned, so a test sees what
    // ApplyShadow wrote and can prepare a material beforehand.
    static km::Material& Mat(TargetRendererGather* g, size_t i) {
        return *g->Renderers[i].Get()->GetSharedMaterial();
    }
    Field field;
};

// Both renderers must end on the tier's shader although they start on different ones. Light
// direction and shadow colour are set for the hard and soft tiers and stay absent without shadows;
// the height fade keyword belongs to the soft tier alone.
TEST_F(LooksTest, TheTierPicksTheShaderAndOnlyShadowTiersTakeTheFieldsLight) {
    struct Case {
        Shadow_Feature tier;
        std::string_view shader;
        bool lit;
    };
    const Case cases[] = {
        {Shadow_Feature::Disable_Shadow, TargetRendererGather::NO_SHADOW, false},
        {Shadow_Feature::Hard_Shadow, TargetRendererGather::HARD_SHADOW, true},
        {Shadow_Feature::Soft_Shadow, TargetRendererGather::SOFT_SHADOW, true},
    };
    for (const Case& c : cases) {
        TargetRendererGather* g = Gather();
        // Taken before the call, to tell a shader left in place from one that was looked up and
        // assigned again under the same name.
        const km::ShaderRef before = Mat(g, 0).GetShader();
        g->ApplyShadow(c.tier, &field, 1.25f, 0.0f);
        for (size_t i = 0; i < 2; ++i) {
            km::Material& m = Mat(g, i);
            EXPECT_EQ(m.GetShaderName(), c.shader) << static_cast<int>(c.tier);
            EXPECT_EQ(m.HasVector("_LightDir"), c.lit) << static_cast<int>(c.tier);
            EXPECT_EQ(m.HasColor("_ShadowColor"), c.lit) << static_cast<int>(c.tier);
            EXPECT_EQ(m.IsKeywordEnabled("_FadeByHeight"), c.tier == Shadow_Feature::Soft_Shadow);
        }
        // A material already on the wanted shader keeps its shader object.
        if (c.tier == Shadow_Feature::Soft_Shadow) {
            EXPECT_EQ(Mat(g, 0).GetShader(), before);
        }
    }
    EXPECT_EQ(CountLog(">", km::LogLevel::Error), 0);
}

TEST_F(LooksTest, AGroundHeightOfExactlyZeroCountsAsNone) {
    struct Case {
        float custom;
        bool upper;
        float h;
    };
    const Case cases[] = {{0.0f, true, 1.25f}, {0.5f, false, 0.5f}, {-0.01f, false, -0.01f}};
    for (const Case& c : cases) {
        TargetRendererGather* g = Gather();
        g->ApplyShadow(Shadow_Feature::Hard_Shadow, &field, 1.25f, c.custom);
        km::Material& m = Mat(g, 1);
        EXPECT_EQ(m.IsKeywordEnabled("_UpperGround"), c.upper) << c.custom;
        EXPECT_EQ(m.GetVector("_LightDir"), glm::vec4(field.sunDirection(), c.h)) << c.custom;
        EXPECT_EQ(m.GetColor("_ShadowColor"), field.shadowColor());
    }
    // The form without a custom height always stands on the target's own height.
    TargetRendererGather* g = Gather();
    // Switched off first, so that finding it on afterwards proves that this call set it.
    Mat(g, 0).DisableKeyword("_UpperGround");
    g->ApplyShadow(Shadow_Feature::Soft_Shadow, &field, 2.0f);
    EXPECT_TRUE(Mat(g, 0).IsKeywordEnabled("_UpperGround"));
    EXPECT_EQ(Mat(g, 0).GetVector("_LightDir").w, 2.0f);
}

TEST_F(LooksTest, WithoutAFieldOneLineIsLoggedAndNoLightIsGiven) {
    TargetRendererGather* g = Gather();
    g->ApplyShadow(Shadow_Feature::Hard_Shadow, nullptr, 1.0f, 0.0f);
    // Finding 17 marks once and 18 not at all pins the line's length. One hit for two renderers
    // also shows that the line is logged once per call and not once per renderer.
    EXPECT_EQ(CountLog(std::string(17, '>'), km::LogLevel::Error), 1);
    EXPECT_EQ(CountLog(std::string(18, '>'), km::LogLevel::Error), 0);
    EXPECT_FALSE(Mat(g, 0).HasVector("_LightDir"));
    EXPECT_FALSE(Mat(g, 1).HasVector("_LightDir"));
}

// The pulse needs the guide on, a low enough level and a living target, which is why a match, a
// player and a registry are set up around one glowing mesh. The phases go to 0.5 and 1.3 in turn
// and finish at 1.0, the intensity taken at the start.
TEST_F(LooksTest, WithTheGuideOnAPulseDimsAndBrightensInTurnThenReturnsAndCools) {
    UIManager::isGuideVersion = true;
    auto match = std::make_shared<ShootMediator>();
    match->CurPlayer = std::make_shared<PlayerInfo>();
    match->CurPlayer->choosenFieldID = 3;
    TargetManager registry(match.get());

    km::GameObject* obj = km::GameObject::Create("Target");
    // Kept inactive until the flash renderer and its flag are set, because the base intensity is
    // read on activation.
    obj->SetActive(false);
    auto* flash = km::GameObject::Create("Glow")->AddComponent<km::MeshRenderer>();
    auto mat = std::make_shared<km::Material>(km::Shader::Find("Unlit/NoShadowPlanar"));
    mat->SetFloat("_MainTexInt", 1.0f);
    flash->SetSharedMaterial(mat);
    auto* gather = obj->AddComponent<TargetRendererGather>();
    gather->flashRenders.push_back(flash->GetHandleAs<km::Renderer>());
    gather->playFlashAni = true;
    obj->SetActive(true);  // made: the base intensity is taken
    ASSERT_EQ(gather->intensityValues, std::vector<float>{1.0f});
    TargetObject target;
    target.mTargetMgr = &registry;
    gather->targetObj = &target;

    // With frames of 1 s each phase reaches its goal in one frame and ends in the next.
    const float goals[] = {0.5f, 1.3f, 0.5f, 1.3f, 0.5f, 1.0f};
    // Six phases of two frames each: the value is checked after the first, and the second ends the
    // phase. The step after the loop then finds the pulse cooling, with one loop counted.
    for (float goal : goals) {
        km::FrameLoop::Step(1, 1.0);
        EXPECT_FLOAT_EQ(flash->GetMaterial()->GetFloat("_MainTexInt"), goal);
        km::FrameLoop::Step(1, 1.0);
    }
    km::FrameLoop::Step(1, 1.0);
    EXPECT_TRUE(gather->isCooling);
    EXPECT_EQ(gather->loopIndex, 1);

    // Past level 10, or for a dead target, there is no pulse.
    gather->isCooling = false;
    match->CurPlayer->choosenFieldID = 11;
    km::FrameLoop::Step(1, 1.0);
    EXPECT_FLOAT_EQ(flash->GetMaterial()->GetFloat("_MainTexInt"), 1.0f);
    // The component belongs to the scene and outlives this function's locals, so its pointer to
    // the target must be cleared before the target goes.
    gather->targetObj = nullptr;
}

// The first frame lets the card take its rotation, so it has to run before the parent turns. A
// plain child would follow the turn of 90 degrees and face along x, with a forward z of 0; the
// card must be back at 1 after the next frame.
TEST_F(LooksTest, AShadowCardKeepsItsFirstWorldRotation) {
    km::GameObject* target = km::GameObject::Create("Target");
    km::GameObject* card = km::GameObject::Create("Card");
    card->GetTransform().SetParent(&target->GetTransform(), false);
    card->AddComponent<TargetShadow>();
    km::FrameLoop::Step(1, 1.0 / 60.0);
    target->GetTransform().SetRotation(km::math::Euler({0, 90, 0}));
    km::FrameLoop::Step(1, 1.0 / 60.0);
    EXPECT_NEAR(card->GetTransform().Forward().z, 1.0f, 1e-5f);
}

// A single frame both hands the goal to the agent and moves it. The goal is a child of the walker
// and moves along with it, so the destination of (3, 0, 7) is the place the goal had before the
// first step.
TEST_F(LooksTest, AStateManagerSendsItsAgentWhereItsTargetStands) {
    km::GameObject* obj = Make(R"({"type": "template", "root": {"name": "Walker",
        "components": [{"type": "NavMeshAgent", "fields": {"speed": 2, "updateRotation": false}},
                       {"type": "TargetStateManager", "fields": {"navAgents": {"ref": ""}, "targetTrans": {"ref": "Goal"}}}],
        "children": [{"name": "Goal", "transform": {"position": [3, 0, 7]}}]}})");
    ASSERT_NE(obj, nullptr);
    auto* agent = obj->GetComponent<km::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed, 2.0f);
    EXPECT_FALSE(agent->updateRotation);
    km::FrameLoop::Step(1, 1.0 / 60.0);
    EXPECT_EQ(agent->destination, glm::vec3(3, 0, 7));
    EXPECT_FALSE(agent->pathPending());
    // The agent walks toward the goal at its speed.
    const glm::vec3 toward = glm::normalize(glm::vec3(3, 0, 7));
    EXPECT_NEAR(glm::dot(agent->velocity(), toward), 2.0f, 1e-4f);
    // One frame at speed 2 covers 2 / 60, about 0.033 units, from the origin.
    EXPECT_NEAR(glm::length(obj->GetTransform().GetPosition()), 2.0f / 60.0f, 1e-5f);
}

// The count pins the table's size, so adding or removing a name means changing it here too. Names
// with kind -1 are still entries, which is why the lookup is checked apart from the value. Case
// matters: Stoneroadblocks is listed in both spellings, Target_circle in lower case only.
TEST_F(LooksTest, TheTypeTableNamesEveryTemplateOnceAndKeepsCase) {
    const auto& table = TargetTypeManager::targetType();
    EXPECT_EQ(table.size(), 171u);
    struct Case {
        const char* name;
        int kind;
    };
    const Case cases[] = {
        {"anim_Butterfly", 1},      {"balloon_red", 17},     {"Robot@1", 15},         {"target_circle", 10},
        {"cmsdistancesign@30", -1}, {"stoneroadblocks", -1}, {"Stoneroadblocks", -1}, {"zhijia", -1}};
    for (const Case& c : cases) {
        auto it = table.find(c.name);
        ASSERT_NE(it, table.end()) << c.name;
        EXPECT_EQ(it->second, c.kind) << c.name;
    }
    EXPECT_EQ(table.count("Target_circle"), 0u);
}

}  // namespace
}  // namespace targettest
