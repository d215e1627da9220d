#pragma once
// ButtonTouchHandler: a pressed-state overlay. A press on its object shows `go`, the release
// hides it again (a missing `go` is skipped).

#include "engine/scene/Component.h"
#include "engine/scene/Events.h"
#include "engine/scene/Handle.h"

namespace km {
class GameObject;
}

class ButtonTouchHandler : public km::Component {
public:
    km::Handle<km::GameObject> go;

    void OnPointerDown(const km::PointerEvent&) override;
    void OnPointerUp(const km::PointerEvent&) override;
};
