// Weapon effects: ejected shells (pool, throw, casing sound) and the camera shake.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/camera/Camera.h"
#include "engine/content/Template.h"
#include "engine/physics/Rigidbody.h"
#include "frame/res/ObjectTemplate.h"
#include "frame/util/ObjectPools.h"
#include "shooting/effects/CameraShakeEffect.h"
#include "shooting/effects/GunShellController.h"
#include "src/shooting/ShootingFixture.h"

namespace shootingtest {
namespace {

// A shell: the controller on the root, its body and collider on the child "Body".
km::TemplateRef ShellTemplate(bool withBody) {
    nlohmann::json doc = nlohmann::json::parse(R"({"type": "template", "root": {
      "name": "Shell", "components": [{"type": "GunShellController", "fields": {"shellRigi": {"ref": "Body", "component": "Rigidbody"}}}],
      "children": [{"name": "Body", "transform": {"position": [0, 0.3, 0]},
        "components": [{"type": "Rigidbody"}, {"type": "BoxCollider", "fields": {"size": [0.01, 0.01, 0.03]}}]}]}})");
    if (!withBody) doc["root"]["components"][0].erase("fields");
    return km::Template::FromJson(doc, "Shell", "Shell.json",
                                  [](std::string_view) -> km::AssetRef { return nullptr; });
}

class WeaponEffectsTest : public ShootingTest {
protected:
    km::GameObject* Outer() {
        km::GameObject* o = km::GameObject::Create("GunShellOuter");
        o->GetTransform().SetPosition({1, 2, 3});
        return o;
    }
};

TEST_F(WeaponEffectsTest, APooledShellIsThrownFromTheEjectionPointAndBackInThePoolHalfASecondLater) {
    const km::TemplateRef shell = ShellTemplate(true);
    ASSERT_TRUE(shell);
    km::GameObject* outer = Outer();
    km::GameObject* obj = GunShellController::SpawnFromWeapon(outer, shell, true);
    ASSERT_NE(obj, nullptr);
    auto* pools = corvane::ObjectPools::Instance();
    EXPECT_EQ(pools->HandedOutCount(), 1u);
    EXPECT_EQ(obj->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    const GunShellController* c = obj->GetComponent<GunShellController>();
    ASSERT_NE(c->shellTrans.Get(), nullptr);
    EXPECT_EQ(c->shellTrans->GetTransform().GetLocalPosition(), glm::vec3(0.0f)) << "reset before the throw";
    const km::Rigidbody* body = c->shellRigi.Get();
    EXPECT_TRUE(body->GetUseGravity());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_GE(body->GetMaxAngularVelocity(), 26.0f);
    EXPECT_LE(body->GetMaxAngularVelocity(), 38.0f);
    Frames(29);
    EXPECT_EQ(pools->HandedOutCount(), 1u);
    Frames(2);
    EXPECT_EQ(pools->HandedOutCount(), 0u);
    EXPECT_EQ(pools->IdleCount(ObjectTemplate::FromAsset(shell)), 1u);
    // The next ejection re-uses it.
    EXPECT_EQ(GunShellController::SpawnFromWeapon(outer, shell, true), obj);
}

TEST_F(WeaponEffectsTest, MissingTemplatesAndBodiesAndTheUnpooledEjection) {
    km::GameObject* outer = Outer();
    EXPECT_EQ(GunShellController::SpawnFromWeapon(outer, nullptr, true), nullptr);
    EXPECT_EQ(GunShellController::SpawnFromWeapon(outer, nullptr), nullptr);
    // A shell without a body is placed but neither thrown nor returned.
    km::GameObject* loose = GunShellController::SpawnFromWeapon(outer, ShellTemplate(false), true);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    Frames(60);
    EXPECT_EQ(corvane::ObjectPools::Instance()->HandedOutCount(), 1u);
    // The unpooled form makes a new instance each time.
    const km::TemplateRef shell = ShellTemplate(true);
    km::GameObject* a = GunShellController::SpawnFromWeapon(outer, shell);
    km::GameObject* b = GunShellController::SpawnFromWeapon(outer, shell);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
}

TEST_F(WeaponEffectsTest, AShakeFadesOutAndPutsTheCameraBackAndASecondBeginChangesNothing) {
    km::GameObject* parent = km::GameObject::Create("Holder");
    parent->GetTransform().SetPosition({0, 5, 0});
    km::GameObject* camObj = km::GameObject::Create("Cam");
    camObj->GetTransform().SetParent(&parent->GetTransform(), false);
    camObj->GetTransform().SetLocalPosition({0.5f, 0, 0});
    auto* cam = camObj->AddComponent<km::Camera>();
    auto* shake = km::GameObject::Create("Shake")->AddComponent<CameraShakeEffect>();
    shake->shakeTime = 0.5f;
    shake->mainCamera = cam->GetHandleAs<km::Camera>();
    shake->Begin();
    EXPECT_TRUE(shake->mShakeUpdate);
    Frames(1);
    const glm::vec3 moved = camObj->GetTransform().GetLocalPosition();
    EXPECT_NE(moved, glm::vec3(0.5f, 0, 0));
    EXPECT_LE(glm::abs(moved.x - 0.5f), 1.0f);
    Frames(10);
    const float left = shake->currentTime;
    shake->Begin();
    EXPECT_FLOAT_EQ(shake->currentTime, left) << "neither restarted nor extended";
    EXPECT_FLOAT_EQ(shake->totalTime, 0.5f);
    Frames(25);
    EXPECT_FALSE(shake->mShakeUpdate);
    EXPECT_EQ(camObj->GetTransform().GetLocalPosition(), glm::vec3(0.5f, 0, 0));

    // Stop ends it at the next frame, the camera back too.
    shake->Begin();
    Frames(3);
    shake->Stop();
    Frames(1);
    EXPECT_FALSE(shake->mShakeUpdate);
    EXPECT_EQ(camObj->GetTransform().GetLocalPosition(), glm::vec3(0.5f, 0, 0));

    // Without any camera only the flag is set.
    auto* lonely = km::GameObject::Create("Shake2")->AddComponent<CameraShakeEffect>();
    km::GameObject::Destroy(camObj);
    Frames(1);
    lonely->Begin();
    Frames(5);
    EXPECT_TRUE(lonely->mShakeUpdate);
    EXPECT_EQ(lonely->mainCamera.Get(), nullptr);
}

}  // namespace
}  // namespace shootingtest
