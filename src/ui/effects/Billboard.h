#pragma once
// Billboard: turns its object towards a camera every physics step. `referenceCamera` is the main
// camera unless set. With q the camera's world rotation and p the object's position, the object
// looks at p + q * (forward when `reverseFace`, else back) with q * GetAxis(axis) as its up.
// GetAxis gives the unit vector of the six members; any other value gives up (one error line,
// nullopt) and the object is not turned. Main thread only.

#include <optional>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class Billboard : public km::Component {
public:
    enum class Axis { up = 0, down, left, right, forward, back };

    km::Handle<km::Camera> referenceCamera;
    bool reverseFace = false;
    Axis axis = Axis::up;

    static std::optional<glm::vec3> GetAxis(Axis refAxis);

    void Awake() override;
    void FixedUpdate() override;
};
