#pragma once
// A value kept for the process that every test can start over: built once on first use, and
// reset by `ServiceRegistry::ResetAll` in its layer.
//
//     State& S() {
//         static km::Resettable<State> s("km.ui.canvas", km::ResetLayer::Systems);
//         return *s;
//     }
//
// Declare it as a function-local static, so it is built on first use in a thread-safe way and
// destroyed at process exit after everything built later. Each name is unique: "km.<module>.<what>"
// in the engine ("km.scene.world"); in the game the owning class's full name ("Qel::Data::DataCore",
// "MonoSingleton<Qel::Sound::SoundManager>").
//
// Three ways to reset:
//   Resettable<T>(name, layer)         built from T{}, the reset assigns a fresh T{};
//   Resettable<T>(name, layer, make)   built from make(), the reset assigns a fresh make();
//   Resettable<T>(name, layer, clear)  built from T{}, the reset calls clear(value) in place: for
//                                      a value that cannot be assigned (it holds a mutex) or that
//                                      keeps something across resets (slot generations, so old
//                                      ids stay stale), or whose reset must do more (stop work).
// An assigning reset keeps references to the value itself valid; references into it (to
// elements) are not.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/ServiceRegistry.h"

namespace km {

template <class T>
class Resettable {
public:
    using Make = std::function<T()>;
    using Clear = std::function<void(T&)>;

    Resettable(const std::string& name, ResetLayer layer) : value_() {
        ServiceRegistry::RegisterReset(name, layer, [this] { value_ = T{}; });
    }

    Resettable(const std::string& name, ResetLayer layer, Make make) : value_(make()) {
        ServiceRegistry::RegisterReset(name, layer, [this, make = std::move(make)] { value_ = make(); });
    }

    Resettable(const std::string& name, ResetLayer layer, Clear clear) : value_() {
        ServiceRegistry::RegisterReset(name, layer, [this, clear = std::move(clear)] { clear(value_); });
    }

    Resettable(const Resettable&) = delete;
    Resettable& operator=(const Resettable&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }

private:
    T value_;
};

}  // namespace km
