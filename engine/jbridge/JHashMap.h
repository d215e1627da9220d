#pragma once
// java.util.HashMap as the bridge offers it: built with no arguments
// (Classes::NewObject("java.util.HashMap")), filled through its raw "put", found by signature:
//
//   Ref map = Classes::NewObject("java.util.HashMap");
//   MethodId put = map->GetMethodId("put", kHashMapPutSignature);
//   Value kv[] = {key, value};           // Java string objects (JString.h)
//   map->CallMethod(put, kv);
//
// The map keeps its entries in put order (a later put of an equal key replaces the value in
// place), so the receiving side can read back exactly what was sent. Keys and values are kept
// as texts: the Java strings passed in may be released right after the put.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/jbridge/JValue.h"

namespace km::jni {

class JClass;

inline constexpr std::string_view kHashMapPutSignature =
    "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;";

using MapEntries = std::vector<std::pair<std::string, std::string>>;

// The entries of a map made by the bridge, in put order; empty for any other object.
MapEntries HashMapEntries(const Ref& map);

// Gives the class its constructor and "put" (the class registry's set-up).
void DefineHashMapClass(JClass& cls);

}  // namespace km::jni
