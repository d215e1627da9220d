// Equipment template loads: an instance of the template of each kind, placed under its root, in
// the material variant of the device tier, and the template-only load.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/loop/FrameLoop.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "frame/async/CoroutineProvider.h"
#include "frame/res/EquipPrefabLoader.h"
#include "src/frame/FrameFixture.h"
#include "ui/RendererGather.h"

namespace {

using Qel::Loader::ResLoaderMgr;

// The shipped sample of each kind.
const std::pair<EquipType, const char*> kSamples[] = {
    {EquipType::Arm, "Arm_Bow"},
    {EquipType::Weapon, "Model_Rifle_31"},
    {EquipType::Arrow, "Arrow_Wood"},
    {EquipType::Crosshair, "Crosshair_Rifle"},
    {EquipType::BlankWeapon, "Weapon_Rifle_31"},
};

// The tier is forced after construction, so a test gets the one it asks for whatever the hardware
// scores would have given.
DetectHardware Tier(End_Device device) {
    DetectHardware tier(Hardware(0, 0, 0));
    tier.performance(device);
    return tier;
}

class EquipPrefabLoaderTest : public frametest::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Loads read the shipped content in the source tree, so the sample names above must exist
        // there.
        km::Resources::SetRoot(std::string(KM_SOURCE_DIR) + "/content/resources");
        // Keeps the coroutine provider's object when a scene is loaded, so it is not torn down
        // with the old scene.
        km::SceneManager::KeepAcrossLoads(CoroutineProvider::Instance()->GetGameObject());
    }

    // The condition is checked before each step, so one that already holds costs no frame. Running
    // out of frames is not reported; the caller has to assert the result afterwards.
    static void StepUntil(const std::function<bool()>& done, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && !done(); ++i)
            km::FrameLoop::Step(1);
    }

    // Accepts null and returns null when a link is missing, since it is polled before the instance
    // exists.
    static km::Renderer* FittedRenderer(km::GameObject* instance) {
        auto* gather = instance ? instance->GetComponentInChildren<RendererGather>() : nullptr;
        return gather ? gather->Fit_Renderer.Get() : nullptr;
    }
    // Gives an empty name until instance, renderer and material are all there, which lets a wait
    // loop compare it in every frame.
    static std::string MaterialName(km::GameObject* instance) {
        km::Renderer* r = FittedRenderer(instance);
        return r && r->GetSharedMaterial() ? r->GetSharedMaterial()->GetName() : "";
    }
};

TEST_F(EquipPrefabLoaderTest, EachKindLoadsInTheTiersMaterialVariant) {
    const std::pair<End_Device, const char*> tiers[] = {{End_Device::LowEnd, "MOBILEDIFF"},
                                                        {End_Device::MiddleEnd, "MOBILESPEC"},
                                                        {End_Device::HighEnd, "PBR"}};
    for (const auto& [device, feature] : tiers) {
        for (const auto& [kind, name] : kSamples) {
            SCOPED_TRACE(std::string(name) + " " + feature);
            EquipPrefabLoader loader;
            loader.init(name, Tier(device), kind);
            km::GameObject* got = nullptr;
            int calls = 0;
            loader.LoadAsync(nullptr, [&](km::GameObject* g) {
                got = g;
                ++calls;
            });
            // The callback must not run inside LoadAsync; callers can rely on it coming in a later
            // frame.
            EXPECT_EQ(calls, 0);
            const std::string expected = std::string(EquipTypeName(kind)) + "_" + feature;
            // Waits for the material and not merely for the callback, so the check also holds if
            // the variant is fitted some frames after the instance is handed over.
            StepUntil([&] { return MaterialName(got) == expected; });
            // An assertion, because the lines below use the instance and would crash on null.
            ASSERT_EQ(calls, 1);
            ASSERT_TRUE(got);
            // The suffix shows that an instance was handed over and not the template itself.
            EXPECT_EQ(got->GetName(), std::string(name) + "(Clone)");
            EXPECT_EQ(got->GetTransform().GetParent(), nullptr);
            EXPECT_EQ(got->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
            EXPECT_EQ(MaterialName(got), expected);
            km::Material* m = FittedRenderer(got)->GetSharedMaterial().get();
            // Only the middle tier's material has these two keywords switched on; GRAY_ON is off
            // in every tier.
            const bool spec = device == End_Device::MiddleEnd;
            EXPECT_EQ(m->IsKeywordEnabled("GRAY_OFF"), spec);
            EXPECT_EQ(m->IsKeywordEnabled("METALLIC_ON"), spec);
            EXPECT_FALSE(m->IsKeywordEnabled("GRAY_ON"));
            km::GameObject::Destroy(got);
        }
    }
    EXPECT_EQ(CountLog("", km::LogLevel::Error), 0);
}

TEST_F(EquipPrefabLoaderTest, InstanceGoesUnderTheRootWithTheRootsLayer) {
    km::GameObject* rig = km::GameObject::Create("Rig");
    // The offset separates local from world position: an instance at local zero under this root
    // stands at 1,2,3 in the world.
    rig->GetTransform().SetLocalPosition({1, 2, 3});
    const int layer = km::Layers::NameToLayer("Arrow");
    // 0 is the layer of an object that was given none, so the layer comparison would prove nothing
    // if the name resolved to 0.
    ASSERT_GT(layer, 0);
    rig->SetLayer(layer);
    km::GameObject* other = km::GameObject::Create("Other");

    // One loader, initialised again while the first load is under way: each load keeps its root.
    EquipPrefabLoader loader;
    // Each callback fills its own slot, so the two loads may finish in either order.
    std::vector<km::GameObject*> got(2, nullptr);
    loader.init("Model_Rifle_31", Tier(End_Device::HighEnd), EquipType::Weapon);
    loader.LoadAsync(&rig->GetTransform(), [&](km::GameObject* g) { got[0] = g; });
    // The first load has not finished here. It must already hold its own path and root, or it
    // would deliver the arrow or attach to the wrong object.
    loader.init("Arrow_Wood", Tier(End_Device::HighEnd), EquipType::Arrow);
    loader.LoadAsync(&other->GetTransform(), [&](km::GameObject* g) { got[1] = g; });
    StepUntil([&] { return got[0] && got[1]; });
    ASSERT_TRUE(got[0] && got[1]);
    EXPECT_EQ(got[0]->GetName(), "Model_Rifle_31(Clone)");
    EXPECT_EQ(got[0]->GetTransform().GetParent(), &rig->GetTransform());
    EXPECT_EQ(got[0]->GetTransform().GetLocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(got[0]->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(got[0]->GetLayer(), layer);
    // The layer has to reach the children too, not only the top object of the instance.
    km::Transform* mesh = got[0]->GetTransform().Find("Mesh");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->GetGameObject()->GetLayer(), layer);
    EXPECT_EQ(got[1]->GetName(), "Arrow_Wood(Clone)");
    EXPECT_EQ(got[1]->GetTransform().GetParent(), &other->GetTransform());
    // The second root has the default layer, so the first root's layer must not leak into this
    // load.
    EXPECT_EQ(got[1]->GetLayer(), 0);
}

TEST_F(EquipPrefabLoaderTest, LoadPrefabHandsOverTheTemplateWithoutAnInstance) {
    EquipPrefabLoader loader;
    loader.init("Crosshair_Rifle", Tier(End_Device::LowEnd), EquipType::Crosshair);
    km::GameObject* root = km::GameObject::Create("Root");
    // Counted after Root is created, so an equal count later shows that no instance was added to
    // the scene.
    const int roots = km::SceneManager::GetActiveScene()->GetRootCount();
    int calls = 0;
    loader.LoadPrefab(&root->GetTransform(), [&](const ResLoaderMgr::Object& obj, const std::string& path,
                                                 const std::string& asset) {
        ++calls;
        // The same shared object that a direct load returns, not a copy of it.
        EXPECT_EQ(obj, km::Resources::Load("Prefabs/Crosshairs/Crosshair_Rifle"));
        EXPECT_TRUE(std::dynamic_pointer_cast<const km::Template>(obj));
        EXPECT_EQ(path, "Prefabs/Crosshairs/Crosshair_Rifle");
        EXPECT_EQ(asset, "");
    });
    StepUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(km::SceneManager::GetActiveScene()->GetRootCount(), roots);
    EXPECT_EQ(root->GetTransform().GetChildCount(), 0);
}

TEST_F(EquipPrefabLoaderTest, EmptyPathOrMissingTemplateNeverCallsBack) {
    int calls = 0;
    auto count = [&](km::GameObject*) { ++calls; };
    EquipPrefabLoader never;  // no init: no path
    never.LoadAsync(nullptr, count);
    never.LoadPrefab(nullptr,
                     [&](const ResLoaderMgr::Object&, const std::string&, const std::string&) { ++calls; });
    EquipPrefabLoader bad;
    // No kind has the value 7, so init leaves the path empty and the load has nothing to request.
    bad.init("Model_Rifle_31", Tier(End_Device::LowEnd), static_cast<EquipType>(7));
    bad.LoadAsync(nullptr, count);
    EquipPrefabLoader missing;
    // Here the path is well formed but no such template exists; this is the one case that logs the
    // null result.
    missing.init("Nope", Tier(End_Device::LowEnd), EquipType::Weapon);
    missing.LoadAsync(nullptr, count);
    // A missing callback cannot be waited for, so ten frames are run to give a late one time to
    // show up.
    km::FrameLoop::Step(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(CountLog("res(Prefabs/Weapon/Nope,) load result is null", km::LogLevel::Error), 1);
}

}  // namespace
