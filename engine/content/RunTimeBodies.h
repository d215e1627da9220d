#pragma once
// Physics added to an object while the game runs, the way a template would have set it up:
//
//   km::Rigidbody* b = km::AddRigidbody(*piece, parentBody->GetVelocity());
//   km::MeshCollider* c = km::AddConvexMeshCollider(*piece);
//
// - AddRigidbody: a dynamic body with gravity (mass 1) that moves at `velocity` from the next
//   physics step on; colliders on the object and below it that had no nearer body move with it.
// - AddConvexMeshCollider: a convex mesh collider over the mesh the object's renderer names,
//   found through the mesh collider's provider (the resource store's mesh documents, installed by
//   the document hooks). Without a renderer naming a mesh, or for a name the store lacks, the
//   collider is still added but has no shape (one log line for an unknown name); it takes part in
//   nothing until a mesh is set.
// Both add a new component even when the object already has one. Main thread only.

#include <glm/glm.hpp>

namespace km {

class GameObject;
class MeshCollider;
class Rigidbody;

Rigidbody* AddRigidbody(GameObject& obj, const glm::vec3& velocity);
MeshCollider* AddConvexMeshCollider(GameObject& obj);

}  // namespace km
