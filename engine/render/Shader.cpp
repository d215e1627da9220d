/*
 * Searches a shared list by name and adds a new entry on a miss, so any non-empty name succeeds.
 */
#include "engine/render/Shader.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resettable.h"

namespace km {
namespace {

std::vector<ShaderRef>& Shaders() {
    static Resettable<std::vector<ShaderRef>> list("km.render.shaders", ResetLayer::Systems);
    return *list;
}

}  // namespace

ShaderRef Shader::Find(std::string_view name) {
    if (name.empty()) {
        Log::Warning("Shader::Find: empty shader name");
        return nullptr;
    }
    auto& list = Shaders();
    for (const ShaderRef& s : list)
        if (s->Name() == name) return s;
    list.push_back(std::make_shared<const Shader>(std::string(name)));
    return list.back();
}

// Shaders still referenced elsewhere survive, but the next Find makes a new object, so pointers
// from before and after differ.
void Shader::Reset() {
    Shaders().clear();
}

}  // namespace km
