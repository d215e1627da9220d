// Equipment material variants: the swap to the tier's variant from the kind's folder (keywords
// of the specular tier), nothing for a material already in it, refused names that keep the
// material but store their valid parts, variants that do not load, and the field's sun on the
// specular tier.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/content/EngineComponents.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CoroutineProvider.h"
#include "src/frame/FrameFixture.h"
#include "targets/fields/IBaseField.h"
#include "ui/RendererGather.h"

namespace {

// A field with fixed sun values. The components of each value differ, so a swapped or dropped
// component shows up when the sun test compares the material's properties.
class Field : public IBaseField {
public:
    void windTakeEffect(const glm::vec3&) override {}
    // Only y is negative here. The sun test expects (0.25, 0.5, 0.75, 0) on the material, so this
    // sign is what shows that y is flipped while x and z pass through unchanged.
    glm::vec3 sunDirection() const override { return {0.25f, -0.5f, 0.75f}; }
    glm::vec4 shadowColor() const override { return glm::vec4(0.0f); }
    glm::vec4 sunColor() const override { return {1.0f, 0.5f, 0.25f, 1.0f}; }
};

class RendererGatherTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        km::SceneManager::KeepAcrossLoads(CoroutineProvider::Instance()->GetGameObject());
        // Each variant only where its kind's folder puts it.
        for (const char* path : {"Prefabs/Arm/Arm_MOBILESPEC", "Prefabs/BlankWeapon_MOBILEDIFF",
                                 "Prefabs/Crosshairs/Crosshair_PBR", "Prefabs/Weapon/Weapon_MOBILESPEC",
                                 "Prefabs/Weapon/Weapon_PBR"}) {
            // A resource path has no extension and is relative to the root, so
            // "Prefabs/Arm/Arm_MOBILESPEC" becomes res/Prefabs/Arm/Arm_MOBILESPEC.json.
            // Arm_MOBILEDIFF is left out of the list on purpose of the failed-load test below;
            // adding it here would break that test.
            const auto file = TempDir() / "res" / (std::string(path) + ".json");
            // An output stream does not create directories, so the folder has to exist before the
            // file is opened.
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary, so the file is flushed and closed at the end of this
            // statement, before any load can read it.
            std::ofstream(file) << R"({"type": "material", "shader": "Variant/Shader"})";
        }
        km::Resources::SetRoot(TempDir() / "res");
    }

    // An object with a fitted renderer whose shared material has the given name.
    RendererGather* Fitted(const std::string& materialName) {
        km::GameObject* obj = km::GameObject::Create("Equip");
        auto* r = obj->AddComponent<km::MeshRenderer>();
        // An empty name leaves the renderer without an assigned material, which is how the
        // refused-names test covers that input.
        if (!materialName.empty())
            r->SetSharedMaterial(std::make_shared<km::Material>(nullptr, materialName));
        auto* g = obj->AddComponent<RendererGather>();
        g->Fit_Renderer = r->GetHandleAs<km::Renderer>();
        return g;
    }
    static km::MaterialRef Material(RendererGather* g) { return g->Fit_Renderer.Get()->GetSharedMaterial(); }
    // Tests the condition before each frame, so it takes no step if the condition already holds.
    // Reaching maxFrames is not reported as a failure; the caller's next expectations have to
    // catch it.
    static void StepUntil(const std::function<bool()>& done, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            km::FrameLoop::Step(1);
    }
};

// Runs each swap from request to arrival. The kind comes from the part of the material's name
// before the underscore, and the tier from the argument; together they name the variant, so
// Arm_PBR asked for MOBILESPEC ends as Arm_MOBILESPEC.
TEST_F(RendererGatherTest, TakesTheTiersVariantFromTheKindsFolder) {
    struct Case {
        const char* own;
        Material_Feature tier;
        const char* loaded;  // nullptr: nothing is loaded
        EquipType kind;
    };
    const Case cases[] = {
        {"Arm_PBR", Material_Feature::MOBILESPEC, "Arm_MOBILESPEC", EquipType::Arm},
        {"BlankWeapon_PBR", Material_Feature::MOBILEDIFF, "BlankWeapon_MOBILEDIFF", EquipType::BlankWeapon},
        {"Crosshair_MOBILEDIFF", Material_Feature::PBR, "Crosshair_PBR", EquipType::Crosshair},
        {"Weapon_MOBILESPEC", Material_Feature::MOBILESPEC, nullptr, EquipType::Weapon},
        {"Weapon_PBR", Material_Feature::PBR, nullptr, EquipType::Weapon},
    };
    const char* keywords[] = {"GRAY_ON", "GRAY_OFF", "METALLIC_OFF", "METALLIC_ON"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.own);
        ClearLog();
        RendererGather* g = Fitted(c.own);
        const km::MaterialRef own = Material(g);
        // Both keywords are set to the opposite of what the specular tier wants, so that an
        // unwanted switch on a material that stays in place becomes visible.
        own->EnableKeyword("GRAY_ON");
        own->EnableKeyword("METALLIC_OFF");
        g->ApplyMaterial(c.tier);
        EXPECT_EQ(g->default_mat_name, c.own);
        EXPECT_EQ(g->default_equip_type, c.kind);
        // The requested tier is recorded at once, while the old material is still on the renderer;
        // the two agree only after the load.
        EXPECT_EQ(g->cur_mat_type, c.tier);
        EXPECT_EQ(Material(g), own) << "nothing before the variant arrives";
        if (c.loaded) StepUntil([&] { return Material(g) != own; });
        // The extra frames give a late or unwanted change time to appear, above all in the cases
        // where nothing should load.
        km::FrameLoop::Step(6);
        const km::MaterialRef m = Material(g);
        EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
        if (!c.loaded) {
            EXPECT_EQ(m, own);
            EXPECT_TRUE(own->IsKeywordEnabled("GRAY_ON")) << "no keyword is switched";
            EXPECT_TRUE(own->IsKeywordEnabled("METALLIC_OFF"));
            EXPECT_FALSE(own->IsKeywordEnabled("METALLIC_ON"));
            continue;
        }
        EXPECT_EQ(m->GetName(), c.loaded);
        EXPECT_EQ(m->GetShaderName(), "Variant/Shader");
        const bool spec = c.tier == Material_Feature::MOBILESPEC;
        // The odd entries, GRAY_OFF and METALLIC_ON, must be on for MOBILESPEC and the even ones
        // off. For the other tiers all four must be off.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(m->IsKeywordEnabled(keywords[i]), spec && (i % 2 == 1)) << keywords[i];
    }
}

// The two parts of a name are judged separately and case matters. Gun_PBR stores PBR but keeps the
// old kind, Weapon_Mobilespec stores Weapon but keeps the old tier, and Weapon_PBR_2 stores both
// yet is still refused for its third part.
TEST_F(RendererGatherTest, RefusedNamesKeepTheMaterialAndStoreTheirValidParts) {
    struct Case {
        const char* name;
        EquipType kind;
        Material_Feature feature;
    };
    // Before each swap the fields hold Crosshair and MOBILEDIFF.
    const Case cases[] = {
        {"Weapon_MOBILE_SPEC", EquipType::Weapon, Material_Feature::MOBILEDIFF},
        {"weapon_PBR", EquipType::Crosshair, Material_Feature::PBR},
        {"Weapon", EquipType::Weapon, Material_Feature::MOBILEDIFF},
        {"Weapon_Mobilespec", EquipType::Weapon, Material_Feature::MOBILEDIFF},
        {"Gun_PBR", EquipType::Crosshair, Material_Feature::PBR},
        {"Weapon_PBR_2", EquipType::Weapon, Material_Feature::PBR},
        {"", EquipType::Crosshair, Material_Feature::MOBILEDIFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        RendererGather* g = Fitted(c.name);
        g->default_equip_type = EquipType::Crosshair;
        g->default_mat_type = Material_Feature::MOBILEDIFF;
        // The current tier starts out different from both the default tier and the requested one.
        // For Weapon_MOBILE_SPEC it must end as MOBILEDIFF, which shows that a refusal resets it
        // to the default tier rather than leaving it or taking the request.
        g->cur_mat_type = Material_Feature::PBR;
        const km::MaterialRef before = Material(g);
        g->ApplyMaterial(Material_Feature::MOBILESPEC);
        km::FrameLoop::Step(6);
        // The log is cleared for each case, so this means exactly one report per refused name.
        EXPECT_EQ(CountLog(RendererGather::kNameError, km::LogLevel::Error), 1);
        EXPECT_EQ(Material(g), before);
        EXPECT_EQ(g->default_equip_type, c.kind);
        EXPECT_EQ(g->default_mat_type, c.feature);
        EXPECT_EQ(g->cur_mat_type, c.feature);
    }
}

TEST_F(RendererGatherTest, AVariantThatDoesNotLoadKeepsTheMaterial) {
    // No renderer: nothing at all.
    km::GameObject* bare = km::GameObject::Create("Bare");
    bare->AddComponent<RendererGather>()->ApplyMaterial(Material_Feature::PBR);
    // The renderer goes before its variant arrives.
    RendererGather* gone = Fitted("Arm_PBR");
    gone->ApplyMaterial(Material_Feature::MOBILESPEC);
    // Only the renderer component is destroyed. The gather lives on with an empty handle, which
    // the arriving variant must cope with.
    km::GameObject::Destroy(gone->Fit_Renderer.Get());
    km::FrameLoop::Step(10);
    // Covers both cases above: neither a missing renderer nor one lost during the load counts as
    // an error.
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);

    // A variant the content lacks: the loader reports it and the renderer keeps its material.
    RendererGather* missing = Fitted("Arm_PBR");
    const km::MaterialRef own = Material(missing);
    missing->ApplyMaterial(Material_Feature::MOBILEDIFF);
    km::FrameLoop::Step(10);
    EXPECT_EQ(Material(missing), own);
    EXPECT_EQ(CountLog("res(Prefabs/Arm/Arm_MOBILEDIFF,) load result is null", km::LogLevel::Error), 1);
    // The empty filter counts every error, so the loader's report is the only one and the gather
    // adds none of its own.
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 1);
}

TEST_F(RendererGatherTest, RenderersOfOneVariantShareItsMaterial) {
    RendererGather* a = Fitted("BlankWeapon_PBR");
    RendererGather* b = Fitted("BlankWeapon_MOBILESPEC");
    a->ApplyMaterial(Material_Feature::MOBILEDIFF);
    b->ApplyMaterial(Material_Feature::MOBILEDIFF);
    // Waits for the first renderer only; the second one's request was made in the same frame and
    // must be fulfilled by then too.
    StepUntil([&] { return Material(a)->GetName() == "BlankWeapon_MOBILEDIFF"; });
    // Compares the references, not the names: both renderers hold one material object, so a
    // property set on it through one shows on the other.
    EXPECT_EQ(Material(b), Material(a));
}

TEST_F(RendererGatherTest, TheFieldsSunReachesOnlyTheSpecularTier) {
    const Field field;
    RendererGather* spec = Fitted("Weapon_MOBILESPEC");
    spec->ApplyMaterial(&field);
    EXPECT_EQ(Material(spec)->GetColor("_LightColor"), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(Material(spec)->GetVector("_LightDir"), glm::vec4(0.25f, 0.5f, 0.75f, 0.0f));
    for (const char* other : {"Weapon_PBR", "Weapon_MOBILEDIFF"}) {
        SCOPED_TRACE(other);
        RendererGather* g = Fitted(other);
        const km::MaterialRef m = Material(g);
        // Known zero values are written first, so any write by the call below would be seen.
        m->SetColor("_LightColor", glm::vec4(0.0f));
        m->SetVector("_LightDir", glm::vec4(0.0f));
        g->ApplyMaterial(&field);
        EXPECT_EQ(m->GetColor("_LightColor"), glm::vec4(0.0f));
        EXPECT_EQ(m->GetVector("_LightDir"), glm::vec4(0.0f));
    }
    // A null pointer cannot convert to the tier enumeration, so this picks the field overload. The
    // check is simply that the call returns.
    spec->ApplyMaterial(nullptr);  // no field: nothing
}

}  // namespace
