#pragma once
// PlayerMeshLoader: the player mesh loader component; its per-frame and first-activation hooks do
// nothing.

#include "engine/scene/Component.h"

class PlayerMeshLoader : public km::Component {
public:
    void Start() override {}
    void Update() override {}
};
