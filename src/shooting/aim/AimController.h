#pragma once
// AimController: aim assist and the rig's rotation, on the aim pivot of the shooting rig. So far
// a stand-in: the rig's pivots and main camera as the template sets them, and the touch calls
// the shooter makes, which do nothing yet.

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class AimController : public km::Component {
public:
    // The aim pivot (turned by the aim) and the body pivot (turned past the free range).
    km::Handle<km::GameObject> m_aimTrans;
    km::Handle<km::GameObject> m_parentTrans;
    // The main 3D camera.
    km::Handle<km::Camera> m_3dCamera;

    void BeginTouch() {}
    void OnPull() {}
    void EndTouch() {}
};
