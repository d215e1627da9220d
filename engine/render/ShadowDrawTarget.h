#pragma once
// ShadowDrawTarget: the part of a hard-shadow projector that says whose shadow it throws: the
// projector follows `target` and draws its shadow (headless: the target is kept, nothing is
// drawn). In documents: "target" (an object reference). Main thread only.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace km {

class GameObject;

class ShadowDrawTarget : public Component {
public:
    Handle<GameObject> target;
};

}  // namespace km
