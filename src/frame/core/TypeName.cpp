/*
 * Turns compiler type information into readable names: one function demangles through the C++ ABI
 * and falls back to the raw name, the other cuts a demangled name down to its last component.
 */
#include "frame/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Qel {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle hands over a malloc buffer, so it must be released with free, not delete.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && text ? std::string(text.get()) : std::string(type.name());
}

std::string SimpleName(const std::string& demangled) {
    // Ignore anything inside template brackets when looking for the last "::".
    int depth = 0;
    size_t start = 0;
    size_t end = demangled.size();
    for (size_t i = 0; i < demangled.size(); ++i) {
        char c = demangled[i];
        if (c == '<') {
            // The name ends at the first outer bracket: "A::B<C::D>" gives start 3 and end 4,
            // hence "B".
            if (depth == 0) end = i;
            ++depth;
        } else if (c == '>') {
            --depth;
        } else if (depth == 0 && c == ':' && i + 1 < demangled.size() && demangled[i + 1] == ':') {
            start = i + 2;
            end = demangled.size();
            ++i;
        }
    }
    return demangled.substr(start, end > start ? end - start : 0);
}

}  // namespace Qel
