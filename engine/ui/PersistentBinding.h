#pragma once
// PersistentBinding: a call stored in a document (a button's click bindings): a target (a
// component, or the object itself when no component is named), an operation name and one
// argument. The content layer fills them and supplies the invoker that performs them by name
// through its component registry; without an invoker a binding is one log line.
// A binding whose target was destroyed is skipped without a word.

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "engine/scene/Handle.h"

namespace km {

using BindingArgument =
    std::variant<std::monostate, int, float, bool, std::string, Handle<GameObject>, Handle<Component>>;

struct PersistentBinding {
    Handle<GameObject> targetObject;
    Handle<Component> targetComponent;  // null: the operation belongs to the object
    std::string operation;
    BindingArgument argument;
};

class PersistentBindings {
public:
    // Performs one binding; returns false (after logging) when it could not.
    using Invoker = std::function<bool(const PersistentBinding&)>;
    static void SetInvoker(Invoker invoker);
    static bool HasInvoker();
    // Runs each binding in order (a copy of the list, so a binding may change it).
    static void InvokeAll(std::vector<PersistentBinding> bindings);
    static void Reset();
};

}  // namespace km
