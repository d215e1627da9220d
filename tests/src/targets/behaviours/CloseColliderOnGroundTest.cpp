// A falling body that touches the ground is frozen; other objects do not stop it.
#include <gtest/gtest.h>

#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Layers.h"
#include "src/targets/TargetsFixture.h"
#include "targets/behaviours/CloseColliderOnGround.h"

namespace targettest {
namespace {

// Drops a small box onto a floor and compares the outcome for two floor layers. Body and collider
// are added before the component, which must find both on its own object; after that the floor's
// layer alone decides whether the arrow ends kinematic, without gravity and with its collider off.
class CloseColliderOnGroundTest : public TargetsTest {};

TEST_F(CloseColliderOnGroundTest, TouchingTheGroundFreezesTheBody) {
    for (const char* layer : {"Ground", "Default"}) {
        SCOPED_TRACE(layer);
        km::GameObject* floor = km::GameObject::Create("Floor");
        floor->SetLayer(km::Layers::NameToLayer(layer));
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<km::BoxCollider>()->SetSize({20, 1, 20});
        km::GameObject* arrow = km::GameObject::Create("Arrow");
        arrow->GetTransform().SetPosition({0, 1, 0});
        auto* body = arrow->AddComponent<km::Rigidbody>();
        auto* col = arrow->AddComponent<km::BoxCollider>();
        col->SetSize({0.1f, 0.1f, 1});
        auto* stop = arrow->AddComponent<corvane::CloseColliderOnGround>();
        EXPECT_EQ(stop->rigid.Get(), body);
        EXPECT_EQ(stop->col.Get(), col);
        // The floor's top lies at -0.5 + 0.5 = 0 and the arrow's underside at 1 - 0.05 = 0.95, so
        // 1.5 s leaves ample time to land.
        km::FrameLoop::Step(90, 1.0 / 60.0);
        const bool ground = std::string_view(layer) == "Ground";
        EXPECT_EQ(body->IsKinematic(), ground);
        EXPECT_EQ(body->GetUseGravity(), !ground);
        EXPECT_EQ(col->IsEnabled(), !ground);
        km::GameObject::Destroy(floor);
        km::GameObject::Destroy(arrow);
        // Runs a frame after the destroy calls, so the next layer's drop starts apart from this
        // floor and arrow.
        km::FrameLoop::Step(1, 1.0 / 60.0);
    }
}

}  // namespace
}  // namespace targettest
