#pragma once
// LocalMoveCamera: the projectile-follow camera ("Trackor" in the rig, beside the eye holder).
// So far a stand-in: its own camera and home position, the end-of-track callback the match wires,
// and the calls the shooter and the projectile make, which do nothing yet. OnCollision and OnMiss
// are virtual so a subclass can take over the end of a flight.

#include <functional>
#include <memory>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class ArrowObject;
class ShootData;
class ShootResult;
class TargetManager;
class TargetObject;

class LocalMoveCamera : public km::Component {
public:
    km::Handle<km::Camera> curCamera;
    // The world position the camera returns to after a track.
    glm::vec3 originalPos{0.0f};

    // Remembers the current world position as home.
    void SetOriginalPos() { originalPos = GetGameObject()->GetTransform().GetPosition(); }

    // End of a shot's track; invoked once per shot by whoever ends it.
    std::function<void()> CameraTrackFinished;

    // Starts following the arrow's head after a launch.
    void OnTrackEx(std::shared_ptr<ShootData> data, km::GameObject* arrowHeadTrans, TargetManager* targetMgr,
                   TargetObject* target, bool followActive) {}
    // The catch-fire effect of one machine-gun hit.
    void PlayCatchFireFx(const ShootData& shootData, const ShootResult& hit) {}
    // Puts the camera back before a shot.
    void OnReset() {}
    // The arrow ended its flight; `target` is its final target, may be none.
    virtual void OnCollision(TargetObject* target, ArrowObject* arrow, std::shared_ptr<ShootData> data,
                             TargetManager* targetMgr) {}
    virtual void OnMiss() {}
};
