#pragma once
// Binding: a persistent call set in a document (a button's click, a clip event's receiver):
// a target, an operation name and an argument. The target is an object (the operation is called
// on each of its components that has it) or one component.
//
// Document form (a field of type Binding or a list of them):
//   {"target": {"ref": "Panel/Close"}, "op": "OnClose"}
//   {"target": {"ref": "Panel", "component": "PanelView"}, "op": "Show", "arg": 2}
// "arg" is a number (an int when written without a fraction), a text or a bool.

#include <string>

#include "engine/content/OpArg.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"

namespace km {

struct Binding {
    Handle<GameObject> target;
    Handle<Component> component;  // set for a component target
    std::string op;
    OpArg arg;

    // Calls the operation; false (and one log line) when the target is gone or lacks it.
    bool Invoke() const;
    bool IsSet() const { return !op.empty(); }
};

}  // namespace km
