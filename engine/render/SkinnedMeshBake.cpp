/*
 * Copies four arrays through the setters of Mesh, raising the target's revision by four, or by one
 * when it is cleared.
 */
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace km {

void SkinnedMeshRenderer::BakeMesh(Mesh& mesh) const {
    if (!sharedMesh) {
        mesh.Clear();
        return;
    }
    mesh.SetVertices(sharedMesh->GetVertices());
    mesh.SetTriangles(sharedMesh->GetTriangles());
    mesh.SetUV(sharedMesh->GetUV());
    mesh.SetNormals(sharedMesh->GetNormals());
}

}  // namespace km
