#pragma once
// The corvane component singletons: `instance()` makes a new object (default name) with a T added
// whenever there is no live instance.
//
// corvane::PersistentSingleton<T>: the object is kept across scene loads, so the instance lives
//   for the process (corvane::Game, the timer host, is one).
// corvane::Singleton<T>: the object belongs to the active scene, so the first access after a
//   scene change makes a new one.
//
// The instance is held by a generation-checked handle; each T registers a reset that forgets it.
// Main thread only.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/core/TypeSlot.h"

namespace corvane::detail {

// The instance slot of one component singleton type.
template <class T, bool kKeep>
struct ComponentSingletonSlot {
    static T* Get() {
        if (T* current = Slot().Get()) return current;
        km::GameObject* obj = km::GameObject::Create();
        if (!obj) return nullptr;
        if constexpr (kKeep) km::SceneManager::KeepAcrossLoads(obj);
        T* made = obj->template AddComponent<T>();
        if (!made) return nullptr;
        Slot() = km::Handle<T>(made->GetHandle().Id());
        return made;
    }
    static km::Handle<T>& Slot() {
        return Qel::TypeSlot<ComponentSingletonSlot, T, km::Handle<T>>(kKeep ? "corvane::PersistentSingleton"
                                                                             : "corvane::Singleton");
    }
};

}  // namespace corvane::detail

namespace corvane {

template <class T>
class PersistentSingleton : public km::Component {
public:
    static T* instance() { return detail::ComponentSingletonSlot<T, true>::Get(); }
    // The live instance, or null (never makes one).
    static T* instanceIfMade() { return detail::ComponentSingletonSlot<T, true>::Slot().Get(); }
};

template <class T>
class Singleton : public km::Component {
public:
    static T* instance() { return detail::ComponentSingletonSlot<T, false>::Get(); }
    static T* instanceIfMade() { return detail::ComponentSingletonSlot<T, false>::Slot().Get(); }
};

}  // namespace corvane
