#pragma once
// Class names of C++ types, as the framework shows them: the simple name ("MonoAsyncTask") and the
// full name with dots ("Qel.FSM.DeviceFSM"). Worked out once per type from the compiler's type
// information; the texts live for the process.

#include <string>
#include <typeinfo>

namespace Qel {

// "Qel::FSM::DeviceFSM" for the type (template arguments kept as written by the compiler).
std::string DemangledName(const std::type_info& type);
// The last component of a demangled name: "DeviceFSM" for "Qel::FSM::DeviceFSM".
std::string SimpleName(const std::string& demangled);

template <class T>
const std::string& TypeName() {
    static const std::string name = SimpleName(DemangledName(typeid(T)));
    return name;
}

template <class T>
const std::string& FullTypeName() {
    static const std::string name = DemangledName(typeid(T));
    return name;
}

}  // namespace Qel
