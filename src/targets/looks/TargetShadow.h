#pragma once
// TargetShadow: keeps its object's world rotation as it was when the component first ran, so a
// shadow card does not turn with its target: after every frame's updates the rotation is set
// back.

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

class TargetShadow : public km::Component {
public:
    glm::quat original_Rot{1.0f, 0.0f, 0.0f, 0.0f};

    void Start() override;
    void LateUpdate() override;
};
