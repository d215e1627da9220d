#pragma once
// corvane::CameraDisableOnMatchEnd: switches off the camera on its object when the match ends. From its
// start until it is destroyed it hears "MATCH_END" and then calls CloseCamera, which disables the
// object's camera when there is one. Main thread only.

#include "engine/events/ListenerHandle.h"
#include "engine/scene/Component.h"

namespace corvane {

class CameraDisableOnMatchEnd : public km::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void CloseCamera();

private:
    km::Subscription end_;
};

}  // namespace corvane
