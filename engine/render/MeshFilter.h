#pragma once
// MeshFilter: hands its object's mesh to the mesh renderer beside it (headless: state only).
// `sharedMesh` is the mesh as given (several filters may share it). GetMesh() returns the
// filter's own mesh: on first use a copy of the shared mesh (an empty mesh when there is none),
// which then also becomes the shared mesh, so later edits show on this object only. SetMesh
// sets the own mesh as it is. In documents the component has no fields: meshes are built by
// code. Main thread only.

#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace km {

class MeshFilter : public Component {
public:
    MeshRef sharedMesh;

    Mesh* GetMesh();
    void SetMesh(MeshRef mesh);

private:
    bool own_ = false;
};

}  // namespace km
