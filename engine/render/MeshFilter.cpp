/*
 * Gives a filter a mesh it can edit alone by cloning the shared one on demand, with own_
 * remembering that this was done.
 */
#include "engine/render/MeshFilter.h"

namespace km {

Mesh* MeshFilter::GetMesh() {
    if (!own_ || !sharedMesh) {
        sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>("Mesh");
        own_ = true;
    }
    return sharedMesh.get();
}

void MeshFilter::SetMesh(MeshRef mesh) {
    sharedMesh = std::move(mesh);
    own_ = sharedMesh != nullptr;
}

}  // namespace km
