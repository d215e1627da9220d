#pragma once
// LocalMoveCamera: the projectile-follow camera ("Trackor" in the rig, beside the eye holder).
// So far a stand-in that knows its own camera and its home position.

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class LocalMoveCamera : public km::Component {
public:
    km::Handle<km::Camera> curCamera;
    // The world position the camera returns to after a track.
    glm::vec3 originalPos{0.0f};

    // Remembers the current world position as home.
    void SetOriginalPos() { originalPos = GetGameObject()->GetTransform().GetPosition(); }
};
