#pragma once
// DestoryTestManager and PluginDestoryObject: what a call on a component whose object was
// destroyed does (scene "BundleTest"). When the manager starts it schedules the destruction of
// pObj's object 3 s later and `Call` by name 5 s later; `Call` asks pObj to move its transform
// to the world origin. By then the object is gone: the call is recognised as one on a destroyed
// object, nothing moves and one error line says so.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

class PluginDestoryObject : public km::Component {
public:
    void Start() override;
    // Moves the transform taken at the start to the world origin.
    void restoreTrans();

    km::Transform* trans = nullptr;
};

class DestoryTestManager : public km::Component {
public:
    static constexpr double kDestroyAfter = 3.0;
    static constexpr double kCallAfter = 5.0;

    void Start() override;
    void Call();

    km::Handle<PluginDestoryObject> pObj;
};
