#pragma once
// tarvo::UIEventListener: raises OnClick, OnPressDown and OnPressUp with its own object when its
// object is clicked, pressed and released. Any number of handlers may be attached to each event
// (Add returns the token that Remove takes); an event without handlers does nothing.
//
//   tarvo::UIEventListener::Get(button)->OnClick.Add([](km::GameObject* go) { ... });

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/Events.h"
#include "engine/scene/GameObject.h"

namespace tarvo {

class UIEventListener : public km::Component {
public:
    // The handlers' type: a callback taking the listener's object.
    using UIEventProxy = km::CallbackList<km::GameObject*>;

    UIEventProxy OnClick;
    UIEventProxy OnPressDown;
    UIEventProxy OnPressUp;

    // The object's listener, added when it has none (null for no object).
    static UIEventListener* Get(km::GameObject* go);

    void OnPointerClick(const km::PointerEvent&) override { OnClick.Invoke(GetGameObject()); }
    void OnPointerDown(const km::PointerEvent&) override { OnPressDown.Invoke(GetGameObject()); }
    void OnPointerUp(const km::PointerEvent&) override { OnPressUp.Invoke(GetGameObject()); }
};

}  // namespace tarvo
