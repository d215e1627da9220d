// A falling projectile body that lands on the range field's ground is frozen there; a wall or
// another object does not stop it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/res/Resources.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneManager.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/drop/CloseColliderOnGround.h"

namespace targettest {
namespace {

class CloseColliderOnGroundTest : public TargetsTest {};

TEST_F(CloseColliderOnGroundTest, TouchingTheGroundFreezesTheBody) {
    km::Resources::SetRoot(std::filesystem::path(KM_SOURCE_DIR) / "content" / "resources");
    km::SceneManager::LoadScene("Bake_Military");
    km::FrameLoop::Step(1, 1.0 / 60.0);
    km::GameObject* field = km::GameObject::Find("GoField");
    ASSERT_NE(field, nullptr);
    km::GameObject* ground = Child(field, "ground");
    ASSERT_NE(ground, nullptr);
    ASSERT_EQ(ground->GetLayer(), km::Layers::NameToLayer("Ground"));
    for (const char* layer : {"Ground", "Wall", "Default"}) {
        SCOPED_TRACE(layer);
        const bool onGround = std::string_view(layer) == "Ground";
        // Off the ground, a slab of the layer to land on, 3 units up.
        km::GameObject* slab = nullptr;
        if (!onGround) {
            slab = km::GameObject::Create("Slab");
            slab->SetLayer(km::Layers::NameToLayer(layer));
            slab->GetTransform().SetPosition({0, 2.5f, 40});
            slab->AddComponent<km::BoxCollider>()->SetSize({4, 1, 4});
        }
        km::GameObject* arrow = km::GameObject::Create("Arrow");
        arrow->GetTransform().SetPosition({0, onGround ? 1.0f : 4.0f, 40});
        auto* body = arrow->AddComponent<km::Rigidbody>();
        auto* col = arrow->AddComponent<km::BoxCollider>();
        col->SetSize({0.1f, 0.1f, 1});
        auto* stop = arrow->AddComponent<corvane::CloseColliderOnGround>();
        EXPECT_EQ(stop->rigid.Get(), body);
        EXPECT_EQ(stop->col.Get(), col);
        km::FrameLoop::Step(90, 1.0 / 60.0);
        EXPECT_EQ(body->IsKinematic(), onGround);
        EXPECT_EQ(body->GetUseGravity(), !onGround);
        EXPECT_EQ(col->IsEnabled(), !onGround);
        if (onGround) {
            EXPECT_NEAR(arrow->GetTransform().GetPosition().y, 0.05f, 0.1f) << "it stays where it landed";
        }
        if (slab) km::GameObject::Destroy(slab);
        km::GameObject::Destroy(arrow);
        km::FrameLoop::Step(1, 1.0 / 60.0);
    }
}

}  // namespace
}  // namespace targettest
