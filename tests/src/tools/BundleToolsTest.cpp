// The bundle test tools over fixture bundles in the persistent folder, the destroyed-object
// call, and the missing-asset repairs on small object trees.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/res/Bundle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "frame/res/ResLoaderMgr.h"
#include "src/frame/FrameFixture.h"
#include "tools/BundleTest/DestoryTestManager.h"
#include "tools/BundleTest/ReadAssetbundles.h"
#include "tools/Missing/FieldMissing.h"
#include "tools/Missing/TargetMissing.h"

namespace {

namespace fs = std::filesystem;
using Qel::Loader::ResLoaderMgr;
using namespace Qel::Missing;

// The smallest template used here: a root object with only a name. The name is pasted in
// unescaped, so it must not hold quotes or backslashes.
std::string TemplateDoc(const std::string& rootName) {
    return R"({"type": "template", "root": {"name": ")" + rootName + R"("}})";
}

// Helpers for two kinds of test: bundles written where the loader looks for them, and small object
// trees whose names match what the repair code searches for. Materials come from Mat and are
// shared only when a test hands the same reference to several renderers.
class BundleToolsTest : public frametest::FrameTest {
protected:
    // The bundle of a target holding one template named `asset`.
    void WriteTargetBundle(const std::string& target, const std::string& asset) {
        // The path comes from the tool's own naming, so the file lands exactly where the tool will
        // look. The bundle's inner name is the last part of that path.
        const std::string path = ReadAssetbundles::BundleName(target);
        km::BundleContents c;
        c.name = fs::path(path).filename().string();
        c.assets.push_back({"Prefabs/" + asset + ".json", asset, TemplateDoc(asset)});
        // The folder has to exist before the write; creating one that is already there is not an
        // error.
        fs::create_directories(fs::path(ResLoaderMgr::getBasePath(path)).parent_path());
        // A failed assertion returns from this helper only. The calling test is marked as failed
        // but carries on.
        ASSERT_TRUE(km::Bundles::Write(ResLoaderMgr::getBasePath(path), c));
    }
    // Makes a new object on every call, even if the parent already has a child of that name. Path
    // is the helper that reuses objects.
    static km::GameObject* Child(km::GameObject* parent, const std::string& name) {
        km::GameObject* go = km::GameObject::Create(name);
        go->GetTransform().SetParent(&parent->GetTransform(), false);
        return go;
    }
    // parent/a/b/... made as needed; the last object.
    static km::GameObject* Path(const std::string& path) {
        km::GameObject* at = nullptr;
        size_t start = 0;
        // For "castle/Object1" the first pass takes castle and sets start to 7. The second finds
        // no slash, takes Object1 and sets start to 15, past the length of 14, which ends the
        // loop.
        while (start <= path.size()) {
            size_t slash = path.find('/', start);
            if (slash == std::string::npos) slash = path.size();
            const std::string part = path.substr(start, slash - start);
            // Below the top level only the children of the current object are searched. The top
            // part is looked up in the scene instead, so two calls starting with huntingzone share
            // one root.
            km::Transform* found = at ? at->GetTransform().Find(part) : nullptr;
            km::GameObject* next = found ? found->GetGameObject() : nullptr;
            if (!at && !next) next = FindByPath(part);
            if (!next) next = at ? Child(at, part) : km::GameObject::Create(part);
            at = next;
            start = slash + 1;
        }
        return at;
    }
    // Each call makes a separate material, even for the same shader name.
    static km::MaterialRef Mat(const std::string& shader) {
        return std::make_shared<km::Material>(km::Shader::Find(shader), "m");
    }
};

TEST_F(BundleToolsTest, PresentTargetsAreCopiedInOrderAndTheOthersSkipped) {
    const auto& names = ReadAssetbundles::TargetNames();
    ASSERT_EQ(names.size(), 123u);
    EXPECT_EQ(ReadAssetbundles::BundleName(names[0]), "target/cmsdefault@targetdefault");
    EXPECT_EQ(names.back(), "CmsAnimal@HuntLion");
    // The asset name is the part after the @, which is why the bundle below holds Matryoshka_2.
    const std::string doll = "CmsMatryoshka@Matryoshka_2";
    WriteTargetBundle(names[0], "TargetDefault");
    WriteTargetBundle(doll, "Matryoshka_2");
    // A bundle kept in the repair pool is unloaded by the final clean-up.
    WriteTargetBundle("Pooled@Kept", "Kept");
    auto pooled =
        km::Bundles::OpenFile(ResLoaderMgr::getBasePath(ReadAssetbundles::BundleName("Pooled@Kept")));
    ASSERT_TRUE(pooled);
    // The pool and this test both hold the bundle. The clean-up empties the pool, and the test's
    // own reference can still be asked whether the bundle is loaded.
    Target_Missing::AssetPool()["kept"] = pooled;

    ReadAssetbundles* tool = km::GameObject::Create("BundleTest")->AddComponent<ReadAssetbundles>();
    // One frame is enough for the tool to go through the whole list.
    km::FrameLoop::Step(1);
    // Only two listed targets have a bundle on disk, and the result follows the order of the list.
    // A missing bundle is skipped without ending the run.
    EXPECT_EQ(tool->loaded, (std::vector<std::string>{names[0], doll}));
    EXPECT_NE(km::GameObject::Find("TargetDefault(Clone)"), nullptr);
    EXPECT_NE(km::GameObject::Find("Matryoshka_2(Clone)"), nullptr);
    // The loader has let go of the bundle by now, while the copy made from it stays in the scene.
    EXPECT_FALSE(ResLoaderMgr::Instance().HasBundle(ReadAssetbundles::BundleName(names[0])));
    EXPECT_FALSE(pooled->IsLoaded());
    EXPECT_TRUE(Target_Missing::AssetPool().empty());
}

TEST_F(BundleToolsTest, ABundleLackingItsAssetStopsTheRunThere) {
    const auto& names = ReadAssetbundles::TargetNames();
    WriteTargetBundle(names[0], "TargetDefault");
    // This bundle exists but lacks the expected asset, and unlike a missing file that ends the
    // run. The third bundle is sound, so its absence from the loaded list shows a stop and not a
    // skip.
    WriteTargetBundle(names[1], "SomethingElse");
    WriteTargetBundle(names[2], "TargetDefault_tutorial_x10");
    // An empty entry is enough as a marker: it survives only if the final clean-up is not reached.
    Target_Missing::GoPool()["kept"] = {};
    ReadAssetbundles* tool = km::GameObject::Create("BundleTest")->AddComponent<ReadAssetbundles>();
    km::FrameLoop::Step(1);
    EXPECT_EQ(tool->loaded, (std::vector<std::string>{names[0]}));
    EXPECT_EQ(CountLog("has no asset TargetDefault_Small", km::LogLevel::Error), 1);
    EXPECT_EQ(Target_Missing::GoPool().size(), 1u) << "no clean-up after the stop";
}

TEST_F(BundleToolsTest, TheCallOnTheDestroyedObjectMovesNothingAndLogsOnce) {
    km::GameObject* moved = km::GameObject::Create("Plugin");
    moved->GetTransform().SetPosition({1, 2, 3});
    PluginDestoryObject* plugin = moved->AddComponent<PluginDestoryObject>();
    DestoryTestManager* manager = km::GameObject::Create("Manager")->AddComponent<DestoryTestManager>();
    manager->pObj = plugin->GetHandleAs<PluginDestoryObject>();
    // Handles are used because the object is destroyed during the test. A handle then gives null,
    // where a raw pointer would dangle.
    const km::Handle<km::GameObject> object = moved->GetHandle();
    km::FrameLoop::Step(175, 1.0 / 60);  // 2.92 s
    ASSERT_NE(object.Get(), nullptr);
    km::FrameLoop::Step(10, 1.0 / 60);  // past 3 s
    EXPECT_EQ(object.Get(), nullptr);
    km::FrameLoop::Step(115, 1.0 / 60);  // 4.92 s
    EXPECT_EQ(CountLog("DestoryTestManager.Call", km::LogLevel::Error), 0);
    km::FrameLoop::Step(10, 1.0 / 60);
    EXPECT_EQ(CountLog("pObj's object has been destroyed", km::LogLevel::Error), 1);

    // On a live object the same call moves it to the origin.
    km::GameObject* live = km::GameObject::Create("Live");
    live->GetTransform().SetPosition({4, 5, 6});
    PluginDestoryObject* p = live->AddComponent<PluginDestoryObject>();
    // One frame is far below the 3 s after which the component destroys its object, so the object
    // is still alive for the direct call.
    km::FrameLoop::Step(1);
    manager->pObj = p->GetHandleAs<PluginDestoryObject>();
    manager->Call();
    EXPECT_EQ(live->GetTransform().GetPosition(), glm::vec3(0));
}

TEST_F(BundleToolsTest, FieldRepairsCompareLowerCasedNamesAndChangeSharedMaterials) {
    // This material is used by a repaired object and by one that no repair names. Changing the
    // shader on the material itself must therefore show on both.
    const km::MaterialRef shared = Mat("Standard");
    km::GameObject* cyl = Path("huntingzone/Dummy_huntingzone/Cylinder023");
    km::GameObject* obj = Path("huntingzone/Dummy_huntingzone/Object1004");
    cyl->AddComponent<km::MeshRenderer>()->SetSharedMaterial(shared);
    km::MeshRenderer* other = obj->AddComponent<km::MeshRenderer>();
    other->SetSharedMaterial(Mat("Standard"));
    km::MeshRenderer* user = km::GameObject::Create("AlsoUses")->AddComponent<km::MeshRenderer>();
    user->SetSharedMaterial(shared);
    Path("castle/Object1")->AddComponent<km::MeshRenderer>()->SetSharedMaterial(Mat("Standard"));

    // Starts as true so that the false below proves the flag was written.
    bool has = true;
    EXPECT_TRUE(Field_Missing::getMissing("castle", &has).empty());
    EXPECT_FALSE(has);
    // Castle has no repair entries, so its object must keep the Standard shader.
    Field_Missing::MakeUp("castle");
    // The capital F checks that the name is lower-cased before the lookup. The entries of this
    // field name objects under huntingzone, not under forest.
    Field_Missing::MakeUp("Forest");
    EXPECT_EQ(shared->GetShaderName(), "ETC+Alpha/Unlit/Transparent");
    EXPECT_EQ(user->GetSharedMaterial()->GetShaderName(), "ETC+Alpha/Unlit/Transparent") << "shared material";
    EXPECT_EQ(other->GetSharedMaterial()->GetShaderName(), "ETC+Alpha/Unlit/Transparent");
    EXPECT_EQ(
        FindByPath("castle/Object1")->GetComponent<km::MeshRenderer>()->GetSharedMaterial()->GetShaderName(),
        "Standard");
    ASSERT_EQ(Field_Missing::getMissing("ARCHERY").size(), 1u);
    EXPECT_EQ(Field_Missing::getMissing("archery")[0].ShaderName, "ETC+Alpha/Unlit/Transparent Cutout");
}

TEST_F(BundleToolsTest, EnvironmentRepairsPickTheirHandlerAndSkipWhatIsMissing) {
    EXPECT_EQ(Env_Missing_Rebuild::getHandler(""), nullptr);
    EXPECT_EQ(Env_Missing_Rebuild::getHandler("environment_effect_snow"), nullptr);
    // Upper case must find the same handler as the lower-case name.
    auto handler = Env_Missing_Rebuild::getHandler("ENVIRONMENT_EFFECT_RAINDROP");
    ASSERT_NE(dynamic_cast<Multiply*>(handler.get()), nullptr);
    // The returned handler is a temporary that lives until the end of this expression, so the cast
    // is checked while the object still exists.
    EXPECT_NE(
        dynamic_cast<ParticleSoft*>(Env_Missing_Rebuild::getHandler("environment_effect_rainstorm").get()),
        nullptr);

    km::GameObject* effect = km::GameObject::Create("environment_effect_raindrop");
    km::GameObject* drop = Child(effect, "rain_drop");
    // The repair needs both a particle system and a renderer on the child. The storm below shows
    // what happens when the child, and then its particle system, is absent.
    drop->AddComponent<km::ParticleSystem>();
    const km::MaterialRef mat = Mat("Standard");
    drop->AddComponent<km::MeshRenderer>()->SetSharedMaterial(mat);
    Env_Missing_Rebuild::MakeUp("environment_effect_raindrop", effect);
    // The shader is changed on the material the test handed in, not on a copy.
    EXPECT_EQ(mat->GetShaderName(), "Mobile/Particles/Multiply");

    // The storm's child is missing: skipped with one line.
    km::GameObject* storm = km::GameObject::Create("storm");
    ClearLog();
    Env_Missing_Rebuild::MakeUp("environment_effect_rainstorm", storm);
    EXPECT_EQ(CountLog("rain/fog of environment_effect_rainstorm lacks the child"), 1);
    // The path rain/fog now exists but carries no particle system, so the repair gets one step
    // further and logs a different line.
    Child(Child(storm, "rain"), "fog");
    ClearLog();
    Env_Missing_Rebuild::MakeUp("environment_effect_rainstorm", storm);
    EXPECT_EQ(CountLog("lacks its particle system"), 1);
}

TEST_F(BundleToolsTest, TargetHooksPickTheGroupsRepresentativeAndCleanEmptyPools) {
    struct Case {
        const char* name;
        const char* representative;
    };
    // The representative belongs to the group and cannot be worked out from the name: Table gives
    // DollWoodman, and Matryoshka_4 gives Matryoshka_1. Box stands for itself, and an empty name
    // gives an empty result.
    for (const Case& c :
         {Case{"CmsDistancesign@30", "Distance"}, Case{"CmsEtc@Table", "DollWoodman"},
          Case{"CmsBarrel@Barrel_Move", "Barrel"}, Case{"CmsPlate@PlateSmall_Red", "PlateBig_Blue"},
          Case{"CmsMatryoshka@Matryoshka_4", "Matryoshka_1"}, Case{"CmsBox@Box", "Box"}, Case{"", ""}})
        EXPECT_EQ(Target_Missing::RepresentativeName(c.name), c.representative) << c.name;
    Target_Missing::MakeUpShader("CmsBox@Box", nullptr);  // no object: nothing
    // Cleaning must also work when there is nothing in either pool.
    Target_Missing::Clean();
    EXPECT_TRUE(Target_Missing::AssetPool().empty());
    EXPECT_TRUE(Target_Missing::GoPool().empty());
}

TEST_F(BundleToolsTest, SetTransformFixesTheTwoMovingTargets) {
    km::GameObject* wave = km::GameObject::Create("wave");
    km::GameObject* b03 = Child(wave, "move_target_B03");
    km::GameObject* dummy = Child(b03, "Dummy001");
    // The rotation here and the offset below start away from their targets, so a repair that did
    // nothing would fail the checks.
    dummy->GetTransform().SetLocalRotation(km::math::Euler(10, 20, 30));
    km::GameObject* s = Child(dummy, "move target_B_S");
    s->GetTransform().SetLocalPosition({1, 1, 1});
    km::GameObject* b = Child(b03, "move target_B");
    Target_Missing::setTransform("CmsDefault@MoveTargetCircleWave", wave);
    // For unit quaternions a dot product of 1 means the same rotation.
    EXPECT_NEAR(glm::dot(dummy->GetTransform().GetLocalRotation(), glm::quat(1, 0, 0, 0)), 1.0f, 1e-5f);
    // The absolute value is needed because a quaternion and its negative describe the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(s->GetTransform().GetLocalRotation(), km::math::Euler(-90, 0, 0))), 1.0f,
                1e-5f);
    EXPECT_EQ(s->GetTransform().GetLocalPosition(), glm::vec3(0));
    EXPECT_EQ(b->GetTransform().GetLocalPosition(), glm::vec3(0, 9, 0));

    km::GameObject* lr = km::GameObject::Create("lr");
    km::GameObject* moving = Child(Child(lr, "move target_B04"), "target_B_moving04");
    km::GameObject* c = Child(moving, "target_C_moving");
    Target_Missing::setTransform("CmsDefault@StageMoveTargeWaveLeftRight", lr);
    // The child is renamed in place, so the pointer taken before the call still refers to it.
    EXPECT_EQ(c->GetName(), "target_B_moving");
    // The negative y scale mirrors the target; position and rotation are set along with it.
    EXPECT_EQ(moving->GetTransform().GetLocalScale(), glm::vec3(1, -1, 1));
    EXPECT_EQ(moving->GetTransform().GetLocalPosition(), glm::vec3(-9, 2.5f, 9.65f));
    EXPECT_NEAR(std::abs(glm::dot(moving->GetTransform().GetLocalRotation(), km::math::Euler(-90, 90, 0))),
                1.0f, 1e-5f);

    // The child has a name that the first repair looks for, but the target is neither of the two
    // handled ones. The choice is made by target name, so nothing changes.
    km::GameObject* other = Child(km::GameObject::Create("o"), "move_target_B03");
    Target_Missing::setTransform("CmsDefault@TargetDefault",
                                 other->GetTransform().GetParent()->GetGameObject());
    EXPECT_EQ(other->GetName(), "move_target_B03");
}

}  // namespace
