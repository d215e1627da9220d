#pragma once
// ShadowProjector: a shadow thrown by the projector on the same object (km::Projector) onto what
// lies under the object it belongs to. So far it only holds that projector: `_projector` is the
// projector on its object, taken when the component starts (none when the object has none). An
// arrow template may name it (ArrowObject::shadowTarget), and the arrow carries it once it sticks.

#include "engine/render/Projector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class ShadowProjector : public km::Component {
public:
    km::Handle<km::Projector> _projector;

    void Start() override;
};
