#pragma once
// A proxy: a Java object that implements an interface by method name. The other side calls its
// methods by name (Object::Call) and the handler answers each; a method the handler does not
// know is its own to report.
//
//   Ref proxy = NewProxy("com.example.IListener", [](std::string_view m, std::span<const Value> a) {
//       return Value{};
//   });
//
// The handler runs on whichever thread calls the method.

#include <string>

#include "engine/jbridge/JObject.h"

namespace km::jni {

Ref NewProxy(std::string interfaceName, ProxyHandler handler);

}  // namespace km::jni
