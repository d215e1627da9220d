// Physics added at run time: a body moving at a given velocity from the next step, and a convex
// mesh collider over the mesh the object's renderer names (a mesh document of the resource store).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/RunTimeBodies.h"
#include "engine/loop/FrameLoop.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

// Every test starts with a fixed step of 0.02 s, a cube mesh on disk and a ground box. The box is
// 1 high and centred at y = -0.5, so its top lies at y = 0.
class RunTimeBodiesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // This equals the frame length that the tests pass to FrameLoop::Step, so one frame covers
        // one physics step.
        Time::SetFixedDeltaTime(0.02);
        // An output stream does not create directories, so this must come before the mesh is
        // written.
        std::filesystem::create_directories(TempDir() / "Meshes");
        // A unit cube, eight corners.
        std::ofstream(TempDir() / "Meshes" / "cube.json")
            << R"({"type": "mesh", "vertices": [[-0.5,-0.5,-0.5],[0.5,-0.5,-0.5],[0.5,0.5,-0.5],[-0.5,0.5,-0.5],
                  [-0.5,-0.5,0.5],[0.5,-0.5,0.5],[0.5,0.5,0.5],[-0.5,0.5,0.5]],
                  "triangles": [0,1,2, 0,2,3, 4,6,5, 4,7,6, 0,4,5, 0,5,1, 3,2,6, 3,6,7, 0,3,7, 0,7,4, 1,5,6, 1,6,2]})";
        // The stream above is a temporary that closes at the end of its statement, so the file is
        // complete before the store can read it. Names are relative to this root and leave out the
        // extension: "Meshes/cube" is Meshes/cube.json.
        Resources::SetRoot(TempDir());
        GameObject* ground = GameObject::Create("ground");
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    }
    // A null mesh means no renderer at all, while an empty string still adds a renderer with an
    // empty mesh name.
    static GameObject* Piece(const char* mesh) {
        GameObject* obj = GameObject::Create("piece");
        obj->GetTransform().SetPosition({0, 3, 0});
        if (mesh) obj->AddComponent<MeshRenderer>()->SetMeshName(mesh);
        return obj;
    }
};

TEST_F(RunTimeBodiesTest, ABodyAddedAtRunTimeMovesAtItsVelocityAndItsConvexMeshLands) {
    GameObject* piece = Piece("Meshes/cube");
    Rigidbody* body = AddRigidbody(*piece, {2, 0, 0});
    // No mesh is passed in: the collider takes the one named by the renderer that Piece added.
    MeshCollider* collider = AddConvexMeshCollider(*piece);
    ASSERT_NE(body, nullptr);
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->IsConvex());
    ASSERT_NE(collider->GetMesh(), nullptr);
    EXPECT_EQ(collider->GetMesh()->vertices.size(), 8u);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->GetUseGravity());

    FrameLoop::Step(1, 0.02);
    // One step at 2 units per second moves the piece 2 * 0.02 = 0.04, so the velocity counts from
    // the very first step.
    EXPECT_NEAR(piece->GetTransform().GetPosition().x, 0.04f, 0.005f);
    EXPECT_NEAR(body->GetVelocity().x, 2.0f, 0.01f);

    // 150 steps are 3 s, time to fall and settle. The cube's half height of 0.5 above the ground
    // top at 0 gives the expected centre.
    FrameLoop::Step(150, 0.02);
    EXPECT_NEAR(piece->GetTransform().GetPosition().y, 0.5f, 0.05f) << "its hull rests on the ground";
    EXPECT_EQ(CountLog("MeshCollider", LogLevel::Warning), 0);
}

TEST_F(RunTimeBodiesTest, WithoutAMeshTheColliderIsAddedAndTakesPartInNothing) {
    struct Case {
        const char* mesh;  // the renderer's mesh; null: no renderer
        int logLines;
    };
    // Only a mesh name that finds nothing is an error. Having no renderer, or an empty name, is
    // accepted silently.
    const Case cases[] = {{nullptr, 0}, {"", 0}, {"Meshes/none", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesh ? c.mesh : "no renderer");
        ClearLog();
        GameObject* piece = Piece(c.mesh);
        MeshCollider* collider = AddConvexMeshCollider(*piece);
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->GetMesh(), nullptr);
        // Without a mesh the collider has no id in the physics world, so nothing can touch it.
        EXPECT_FALSE(collider->GetWorldId());
        EXPECT_EQ(CountLog("no mesh named", LogLevel::Error), c.logLines);
        AddRigidbody(*piece, glm::vec3(0.0f));
        FrameLoop::Step(100, 0.02);
        // The piece starts at y = 3 above the ground, so ending below -5 after 2 s means it fell
        // through the box.
        EXPECT_LT(piece->GetTransform().GetPosition().y, -5.0f) << "nothing holds it up";
        // Removing the piece at once keeps it out of the next case.
        GameObject::DestroyImmediate(piece);
    }
}

}  // namespace
}  // namespace km::test
