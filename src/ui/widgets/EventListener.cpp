/*
 * Finds or adds the listener of an object, so repeated Get calls share its callbacks and a later
 * assignment replaces the earlier one.
 */
#include "ui/widgets/EventListener.h"

#include "engine/content/ComponentRegistry.h"

EventListener* EventListener::Get(km::GameObject* go) {
    if (!go) return nullptr;
    if (EventListener* listener = go->GetComponent<EventListener>()) return listener;
    return go->AddComponent<EventListener>();
}

KM_COMPONENT(EventListener, "EventListener");
