#include "engine/render/Shader.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ServiceRegistry.h"

namespace km {
namespace {

std::vector<ShaderRef>& Shaders() {
    static auto* list = [] {
        ServiceRegistry::RegisterReset("km.render.shaders", km::ResetLayer::Systems, [] { Shader::Reset(); });
        return new std::vector<ShaderRef>();
    }();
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

void Shader::Reset() {
    Shaders().clear();
}

}  // namespace km
