#pragma once
// The per-type state of the singleton templates: one Value for each `Owner` (the template
// instantiated for T, such as MonoSingleton<T>), kept with km::Resettable in the game's layer and
// named "<kind><<T's full name>>" ("MonoSingleton<Qel::Sound::SoundManager>").
//
//     static km::Handle<T>& Slot() {
//         return Qel::TypeSlot<MonoSingleton<T>, T, km::Handle<T>>("MonoSingleton");
//     }
//
// The reset assigns a fresh Value, or calls `clear` on it when one is given (the first call's
// arguments count). Built on first use, thread-safe like any function-local static.

#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Resettable.h"
#include "frame/core/TypeName.h"

namespace Qel {

template <class Owner, class T, class Value>
Value& TypeSlot(
    std::string_view kind, typename km::Resettable<Value>::Clear clear = [](Value& v) { v = Value{}; }) {
    static km::Resettable<Value> slot(std::string(kind) + "<" + FullTypeName<T>() + ">", km::ResetLayer::Game,
                                      std::move(clear));
    return *slot;
}

}  // namespace Qel
