#pragma once
// GoldExplodController: on the gold-burst effect, it puts its collision plane `goldCollison` at
// height 0: created, it remembers the plane's world position; when it first runs, the plane moves
// to (x, 0, z) of that position.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class GoldExplodController : public km::Component {
public:
    km::Handle<km::GameObject> goldCollison;
    glm::vec3 mPos{0.0f};

    void Awake() override;
    void Start() override;
};
