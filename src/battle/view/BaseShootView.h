#pragma once
// BaseShootView: the base of the shooting views, the component that runs a match's scene. So far
// what the targets reach of it.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

class BaseShootView : public km::Component {
public:
    // The node the level's targets are spawned under.
    km::Handle<km::GameObject> transTarget;
};
