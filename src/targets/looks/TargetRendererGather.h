#pragma once
// TargetRendererGather: the list of a target's renderers, whose materials the target manager
// fits to the field. So far only the target it belongs to.

#include "engine/scene/Component.h"

class TargetObject;

class TargetRendererGather : public km::Component {
public:
    // The target bound to this object; none before, and again once that target record goes.
    TargetObject* targetObj = nullptr;
};
