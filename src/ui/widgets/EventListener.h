#pragma once
// EventListener: turns every pointer event its object receives into a callback with the object
// and the event. A callback that is not set is skipped, so a listener without callbacks takes
// the events and does nothing. The selection callbacks are called through OnSelect and
// OnUpdateSelected (the UI has no selection events of its own), with an empty event.
//
//   EventListener::Get(button)->onClick = [](km::GameObject* go, const km::PointerEvent&) { ... };

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/Events.h"
#include "engine/scene/GameObject.h"

class EventListener : public km::Component {
public:
    using ClickDelegate = std::function<void(km::GameObject*, const km::PointerEvent&)>;
    // Selection and drag callbacks; a drag passes its pointer event.
    using BaseEventDelegate = std::function<void(km::GameObject*, const km::PointerEvent&)>;

    ClickDelegate onClick, onUp, onDown, onEnter, onExit;
    BaseEventDelegate onSelect, onUpdateSelect, onDrag, onDragBegin, onDragEnd;

    // The object's listener, added when it has none.
    static EventListener* Get(km::GameObject* go);

    void OnPointerClick(const km::PointerEvent& e) override { Call(onClick, e); }
    void OnPointerUp(const km::PointerEvent& e) override { Call(onUp, e); }
    void OnPointerDown(const km::PointerEvent& e) override { Call(onDown, e); }
    void OnPointerEnter(const km::PointerEvent& e) override { Call(onEnter, e); }
    void OnPointerExit(const km::PointerEvent& e) override { Call(onExit, e); }
    void OnDrag(const km::PointerEvent& e) override { Call(onDrag, e); }
    void OnBeginDrag(const km::PointerEvent& e) override { Call(onDragBegin, e); }
    void OnEndDrag(const km::PointerEvent& e) override { Call(onDragEnd, e); }
    void OnSelect() { Call(onSelect, {}); }
    void OnUpdateSelected() { Call(onUpdateSelect, {}); }

private:
    void Call(const ClickDelegate& fn, const km::PointerEvent& e) {
        if (fn) fn(GetGameObject(), e);
    }
};
