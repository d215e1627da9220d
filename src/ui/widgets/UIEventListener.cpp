/*
 * Fetches an object's click listener, adding one on the first request, so repeated calls to Get
 * share the same handler lists.
 */
#include "ui/widgets/UIEventListener.h"

#include "engine/content/ComponentRegistry.h"

namespace tarvo {

UIEventListener* UIEventListener::Get(km::GameObject* go) {
    if (!go) return nullptr;
    if (UIEventListener* listener = go->GetComponent<UIEventListener>()) return listener;
    return go->AddComponent<UIEventListener>();
}

}  // namespace tarvo

KM_COMPONENT(tarvo::UIEventListener, "UIEventListener");
