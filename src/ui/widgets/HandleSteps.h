#pragma once
// HandleSteps: the small steps screens take on the objects and texts their fields hold by handle;
// each does nothing when the handle reads as null (the object is gone or was never set).
//   SetActive(h, on)   switches the object on or off
//   IsShown(h)         the object exists and is active itself
//   SetText(h, text)   sets the text
//   BindClick(button, owner, &Owner::Step)
//                      wires the button's clicks to a step of the owner, held by handle, so a
//                      click once the owner is gone does nothing
// Main thread only.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

inline void SetActive(const km::Handle<km::GameObject>& h, bool on) {
    if (km::GameObject* o = h.Get()) o->SetActive(on);
}

inline bool IsShown(const km::Handle<km::GameObject>& h) {
    const km::GameObject* o = h.Get();
    return o && o->IsActiveSelf();
}

inline void SetText(const km::Handle<km::Text>& h, const std::string& text) {
    if (km::Text* t = h.Get()) t->SetText(text);
}

template <class Owner, class Step>
void BindClick(const km::Handle<km::Button>& button, const km::Handle<Owner>& owner, Step step) {
    if (km::Button* b = button.Get())
        b->OnClick().Add([owner, step] {
            if (Owner* o = owner.Get()) (o->*step)();
        });
}
