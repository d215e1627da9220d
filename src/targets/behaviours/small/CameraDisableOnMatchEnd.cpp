/*
 * Links a match-end message to the camera beside this component. The listener holds a handle
 * rather than a raw pointer, so a message that finds the component gone does nothing.
 */
#include "targets/behaviours/small/CameraDisableOnMatchEnd.h"

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"

namespace corvane {

void CameraDisableOnMatchEnd::Start() {
    const km::Handle<CameraDisableOnMatchEnd> self = GetHandleAs<CameraDisableOnMatchEnd>();
    end_ = km::Subscription(km::Messenger::AddListener<>("MATCH_END", [self] {
        if (CameraDisableOnMatchEnd* c = self.Get()) c->CloseCamera();
    }));
}

void CameraDisableOnMatchEnd::OnDestroy() {
    end_.Cancel();
}

void CameraDisableOnMatchEnd::CloseCamera() {
    // Looked up at call time, so the camera present at that moment is the one disabled.
    if (km::Camera* camera = GetGameObject()->GetComponent<km::Camera>()) camera->SetEnabled(false);
}

}  // namespace corvane

KM_COMPONENT(corvane::CameraDisableOnMatchEnd, "CameraDisableOnMatchEnd",
             km::Op("CloseCamera", &corvane::CameraDisableOnMatchEnd::CloseCamera));
