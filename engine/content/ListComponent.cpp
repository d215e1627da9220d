/*
 * At Start, turns a class name into a component on the same object and keeps a handle to it.
 * Update works through that handle, so it does nothing until Start has succeeded.
 */
#include "engine/content/ListComponent.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace km {

void ListComponent::Start() {
    const ComponentType* type = ComponentRegistry::Find(makerClass);
    if (!type) {
        Log::Error("list component on " + GetGameObject()->GetName() + ": unknown maker class \"" +
                   makerClass + "\"");
        return;
    }
    Component* made = ComponentRegistry::AddTo(*GetGameObject(), *type);
    // The cast also gives null when AddTo made nothing, hence the test before Destroy.
    auto* maker = dynamic_cast<ListMaker*>(made);
    if (!maker) {
        Log::Error("list component on " + GetGameObject()->GetName() + ": \"" + makerClass +
                   "\" is not a list maker");
        if (made) GameObject::Destroy(made);
        return;
    }
    maker_ = maker->GetHandleAs<ListMaker>();
    RectTransform* content = GetGameObject()->GetComponent<RectTransform>();
    // Adding a missing rectangle lets OnStart take it by reference.
    if (!content) content = GetGameObject()->AddComponent<RectTransform>();
    maker->OnStart(*content);
}

void ListComponent::Update() {
    if (!frameUpdates) return;
    if (ListMaker* maker = maker_.Get()) maker->OnFrame();
}

}  // namespace km
