#include "ui/ShadowProjector.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void ShadowProjector::Start() {
    if (_projector.Get()) return;
    if (km::Projector* p = GetGameObject()->GetComponent<km::Projector>())
        _projector = p->GetHandleAs<km::Projector>();
}

KM_COMPONENT(ShadowProjector, "ShadowProjector", km::Field("_projector", &ShadowProjector::_projector));
