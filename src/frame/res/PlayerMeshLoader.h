#pragma once
// PlayerMeshLoader: the player mesh loader component; its per-frame and first-activation hooks do
// nothing.

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/Component.h"

class PlayerMeshLoader : public km::Component {
public:
    void Start() override {}
    void Update() override {}
};

KM_COMPONENT(PlayerMeshLoader, "PlayerMeshLoader");
