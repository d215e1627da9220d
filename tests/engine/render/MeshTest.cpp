// Editable meshes: normals from faces, bounds, and the mesh filter's own copy.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/GameObject.h"
#include "support/EngineTest.h"

namespace km::test {
namespace {

using MeshTest = EngineTest;

// Vertices 0 and 1 belong to both faces, 2 and 3 to one each and 4 to none, so shared, single and
// unused vertices are covered by one mesh.
TEST_F(MeshTest, NormalsAreTheNormalisedSumOfTheFacesUsingEachVertex) {
    Mesh m("Fold");
    // Two triangles meeting at a right angle along the edge 0-1: 0-2-1 in the xy plane (normal
    // +z), 0-1-3 in the yz plane (normal -x); vertex 4 is used by no triangle; one bad triangle.
    m.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {5, 5, 5}});
    // The last triangle names index 9 while only 0 to 4 exist; it must add nothing, or the normals
    // of vertices 0 and 1 would shift.
    m.SetTriangles({0, 2, 1, 0, 1, 3, 0, 1, 9});
    m.RecalculateNormals();
    const auto& n = m.GetNormals();
    ASSERT_EQ(n.size(), 5u);
    // The two face normals (0, 0, 1) and (-1, 0, 0) add up to (-1, 0, 1), whose length is the
    // square root of 2, so each non-zero part of the normal becomes 1/sqrt(2), about 0.707.
    const float h = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(n[0].x, -h, 1e-6f);
    EXPECT_NEAR(n[0].z, h, 1e-6f);
    EXPECT_NEAR(n[2].z, 1.0f, 1e-6f) << "the first face alone";
    EXPECT_NEAR(n[3].x, -1.0f, 1e-6f) << "the second face alone";
    EXPECT_EQ(n[4], glm::vec3(0.0f)) << "unused";
    // Bounds come from all vertices, used or not: the minimum z of -1 is vertex 3's, and the
    // maximum of 5 is from vertex 4, which no triangle uses.
    const Bounds b = m.GetBounds();
    EXPECT_EQ(b.Min(), glm::vec3(0, 0, -1));
    EXPECT_EQ(b.Max(), glm::vec3(5, 5, 5));
    EXPECT_EQ(Mesh().GetBounds().size, glm::vec3(0.0f));
}

TEST_F(MeshTest, AFilterEditsItsOwnCopyOfASharedMesh) {
    auto shared = std::make_shared<Mesh>("Quad");
    shared->SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* fa = a->AddComponent<MeshFilter>();
    auto* fb = b->AddComponent<MeshFilter>();
    fa->sharedMesh = shared;
    fb->sharedMesh = shared;
    Mesh* own = fa->GetMesh();
    ASSERT_NE(own, shared.get());
    EXPECT_EQ(fa->GetMesh(), own) << "made once";
    // Emptying the copy must leave the shared mesh with its three vertices, since the other filter
    // still points at it.
    own->SetVertices({});
    EXPECT_EQ(shared->GetVertices().size(), 3u);
    EXPECT_EQ(fb->sharedMesh, shared);
    // With no shared mesh to copy, the filter still hands out a mesh, an empty one, so callers get
    // something to fill.
    auto* empty = GameObject::Create("C")->AddComponent<MeshFilter>();
    ASSERT_NE(empty->GetMesh(), nullptr);
    EXPECT_TRUE(empty->GetMesh()->GetVertices().empty());
}

TEST_F(MeshTest, ASkinnedMeshBakesItsPoseOverWhatTheMeshHeld) {
    auto* skin = GameObject::Create("Skin")->AddComponent<SkinnedMeshRenderer>();
    Mesh out("Baked");
    // Four vertices, one more than the mesh baked later, so anything left over from before would
    // show.
    out.SetVertices({{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}});
    skin->BakeMesh(out);
    EXPECT_TRUE(out.GetVertices().empty()) << "no shared mesh: cleared";
    skin->sharedMesh = std::make_shared<Mesh>("Arm");
    skin->sharedMesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    skin->sharedMesh->SetTriangles({0, 1, 2});
    skin->sharedMesh->SetUV({{0, 0}, {1, 0}, {0, 1}});
    skin->sharedMesh->RecalculateNormals();
    // Six indices are put in by hand so that the second bake has old triangles to replace with the
    // three of the shared mesh.
    out.SetTriangles({0, 1, 2, 1, 2, 3});
    skin->BakeMesh(out);
    EXPECT_EQ(out.GetName(), "Baked");
    // The test sets up no bones or pose, so the baked vertices are expected to equal the shared
    // mesh's own.
    EXPECT_EQ(out.GetVertices(), skin->sharedMesh->GetVertices());
    EXPECT_EQ(out.GetTriangles(), skin->sharedMesh->GetTriangles());
    EXPECT_EQ(out.GetUV(), skin->sharedMesh->GetUV());
    EXPECT_EQ(out.GetNormals(), skin->sharedMesh->GetNormals());
}

}  // namespace
}  // namespace km::test
