#pragma once
// StaticBatching: combining the static meshes below a root for batched drawing. Headless
// nothing is merged: each call is recorded with its root and the mesh renderers below it
// (inactive ones too) that would be combined. Main thread only; the reset
// ("km.render.staticBatching", layer Systems) forgets the calls.

#include <vector>

#include "engine/scene/Handle.h"

namespace km {

class GameObject;

struct StaticBatchCall {
    Handle<GameObject> root;
    int renderers = 0;
};

class StaticBatching {
public:
    // A null root is ignored.
    static void Combine(GameObject* root);
    static const std::vector<StaticBatchCall>& Calls();
};

}  // namespace km
