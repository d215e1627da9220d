#pragma once
// A value kept for the process that every test can start over: built once on first use, and
// rebuilt from `T{}` (or the factory given) by `ServiceRegistry::ResetAll`.
//
//     State& S() {
//         static km::Resettable<State> s("km.ui.canvas", km::ResetLayer::Systems);
//         return *s;
//     }
//
// Declare it as a function-local static, so it is built on first use in a thread-safe way and
// destroyed at process exit after everything built later. The reset assigns a fresh value, so
// references to the value itself stay valid; references into it (to elements) do not.

#include <functional>
#include <string>
#include <utility>

#include "engine/core/ServiceRegistry.h"

namespace km {

template <class T>
class Resettable {
public:
    Resettable(const std::string& name, ResetLayer layer)
        : Resettable(name, layer, [] { return T{}; }) {}

    Resettable(const std::string& name, ResetLayer layer, std::function<T()> make)
        : make_(std::move(make)), value_(make_()) {
        ServiceRegistry::RegisterReset(name, layer, [this] { value_ = make_(); });
    }

    Resettable(const Resettable&) = delete;
    Resettable& operator=(const Resettable&) = delete;

    T& operator*() { return value_; }
    T* operator->() { return &value_; }
    T& get() { return value_; }

private:
    std::function<T()> make_;
    T value_;
};

}  // namespace km
