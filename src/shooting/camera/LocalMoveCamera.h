#pragma once
// LocalMoveCamera: the projectile-follow camera ("Trackor" in the rig, beside the eye holder).
// So far a stand-in that only knows its own camera.

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class LocalMoveCamera : public km::Component {
public:
    km::Handle<km::Camera> curCamera;
};
