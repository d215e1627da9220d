/*
 * Looks up the projector once in Start; before that, code reading the handle finds it empty.
 */
#include "ui/ShadowProjector.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

void ShadowProjector::Start() {
    km::Projector* p = GetGameObject()->GetComponent<km::Projector>();
    _projector = p ? p->GetHandleAs<km::Projector>() : km::Handle<km::Projector>();
}

KM_COMPONENT(ShadowProjector, "ShadowProjector");
