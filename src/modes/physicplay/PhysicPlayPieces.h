#pragma once
// Body steps shared by the physics-play props: collecting the pieces of a broken prop, setting a
// piece free and releasing a held body.

#include <vector>

#include "engine/scene/Handle.h"

namespace km {
class GameObject;
class Rigidbody;
}  // namespace km

namespace physicplay {

// The children of `partsModel` become `parts` and `partsModel` is hidden; nothing when it has no
// children (or there is none).
void CollectParts(km::GameObject* partsModel, std::vector<km::Handle<km::GameObject>>& parts);
// A piece set loose: its mesh collider convex, its collider on, its body dynamic with gravity and
// at rest. The body, or null when the piece or its body is gone.
km::Rigidbody* FreePiece(km::GameObject* piece);
// A held body let go: kinematic off, gravity on, the collider on its object enabled, and a leaping
// body on its object told to rise. True when it was still held (kinematic).
bool Release(km::Rigidbody* body);

}  // namespace physicplay
