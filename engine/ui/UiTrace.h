#pragma once
// `ui` trace lines for UI screens: when an instantiated object whose root holds a Canvas or a
// RectTransform appears and when it goes.
//   f<frame> ui open <object name>    written by OnInstantiated (the content layer calls it right
//                                     after instantiating a template, with the new root)
//   f<frame> ui close <object name>   written at the frame's flush point once that object has
//                                     been destroyed (by Destroy, a parent's destruction or a
//                                     scene unload)
// Objects without a Canvas or RectTransform on the root are not announced.

namespace km {

class GameObject;

class UiTrace {
public:
    // Returns whether the object was announced.
    static bool OnInstantiated(GameObject* root);
    // The flush-phase check (UiSystem registers it).
    static void CheckDestroyed();
    static int OpenCount();
    static void Reset();
};

}  // namespace km
