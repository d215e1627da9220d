#pragma once
// Handle<T>: a generation-checked reference to a GameObject or a Component (T = GameObject,
// Component, or any concrete component type). Keep a Handle, never a raw pointer, past the
// current call. `Get()` returns the object, or nullptr from the moment it is destroyed
// (`Destroy` marks it at once; the memory is freed later at the frame's flush point), and stays
// null even after its slot is reused by a new object.

#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/SlotMap.h"

namespace km {

class GameObject;
class Component;

namespace detail {
GameObject* ResolveObject(SlotId id);
Component* ResolveComponent(SlotId id);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Made by GameObject::GetHandle() / Component::GetHandle<T>(); the id must name a T.
    explicit Handle(SlotId id) : id_(id) {}
    // Upcast: Handle<Derived> converts to Handle<Base>.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Handle(const Handle<U>& other) : id_(other.Id()) {}

    T* Get() const {
        if constexpr (std::is_same_v<T, GameObject>) {
            return detail::ResolveObject(id_);
        } else {
            return static_cast<T*>(detail::ResolveComponent(id_));
        }
    }
    T* operator->() const { return Get(); }
    // True while the referenced object is alive (not destroyed).
    explicit operator bool() const { return Get() != nullptr; }
    bool IsNull() const { return id_.IsNull(); }
    SlotId Id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }

private:
    SlotId id_;
};

// Downcast of a component handle: null when the component is gone or not a T.
template <class T, class U>
Handle<T> HandleCast(const Handle<U>& h) {
    if constexpr (std::is_base_of_v<T, U>) {
        return Handle<T>(h.Id());
    } else {
        U* p = h.Get();
        return (p && dynamic_cast<T*>(p)) ? Handle<T>(h.Id()) : Handle<T>();
    }
}

}  // namespace km

template <class T>
struct std::hash<km::Handle<T>> {
    size_t operator()(const km::Handle<T>& h) const noexcept {
        return std::hash<uint64_t>()((uint64_t(h.Id().index) << 32) | h.Id().generation);
    }
};
