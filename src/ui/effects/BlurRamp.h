#pragma once
// BlurRamp: what the level selecter's two backdrop effects (the blur and the fading image) share.
//   ListenToBlur(c, open, blur)  keeps c's object across scene loads when it sits at the root,
//                                marks "BlurOpen" and "Blur" permanent and subscribes
//                                c.OnBlurOpen and c.StartAnim to them (through a handle, so a
//                                destroyed component hears nothing)
//   Ramp(...)                    runs a value from `start` towards `end` in `seconds`: `apply`
//                                gets the start at once, then one step at the end of every frame
//                                while the value is more than `done` above the end (a ramp of
//                                no length ends on its first step); then `finish` runs
// Main thread only.

#include <functional>

#include "engine/events/ListenerHandle.h"
#include "engine/events/Messenger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/schedule/Routine.h"

namespace BlurRamp {

inline constexpr const char* kBlurOpen = "BlurOpen";
inline constexpr const char* kBlur = "Blur";

template <class T>
void ListenToBlur(T& component, km::Subscription& open, km::Subscription& blur) {
    km::GameObject* go = component.GetGameObject();
    if (go->GetTransform().GetParent() == nullptr) km::SceneManager::KeepAcrossLoads(go);
    km::Messenger::MarkAsPermanent(kBlurOpen);
    km::Messenger::MarkAsPermanent(kBlur);
    const km::Handle<T> me = component.template GetHandleAs<T>();
    open = km::Subscription(km::Messenger::AddListener(kBlurOpen, [me] {
        if (T* c = me.Get()) c->OnBlurOpen();
    }));
    blur = km::Subscription(km::Messenger::AddListener(kBlur, [me] {
        if (T* c = me.Get()) c->StartAnim();
    }));
}

km::Routine Ramp(float start, float end, float seconds, float done, std::function<void(float)> apply,
                 std::function<void()> finish);

}  // namespace BlurRamp
