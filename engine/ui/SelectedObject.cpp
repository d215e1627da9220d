/*
 * Keeps the selection as a handle, not a raw pointer, in a resettable static that is built on
 * first use.
 */
#include "engine/ui/SelectedObject.h"

#include "engine/core/Resettable.h"
#include "engine/scene/GameObject.h"

namespace km {
namespace {

Handle<GameObject>& Selected() {
    static Resettable<Handle<GameObject>> selected("km.ui.selected", ResetLayer::Systems);
    return *selected;
}

}  // namespace

GameObject* SelectedObject::Get() {
    return Selected().Get();
}

void SelectedObject::Set(GameObject* go) {
    Selected() = go ? go->GetHandle() : Handle<GameObject>();
}

}  // namespace km
