#pragma once
// Shader: a named shader (headless: only its name). Shader::Find interns one object per name for
// the process, so "does this material already use shader X" is a pointer comparison and
// replacing a shader by the same name keeps the object. An empty name finds nothing (null, one
// warning). Registered with the ServiceRegistry ("km.render.shaders").

#include <memory>
#include <string>
#include <string_view>

namespace km {

class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    static std::shared_ptr<const Shader> Find(std::string_view name);
    static void Reset();

private:
    std::string name_;
};

using ShaderRef = std::shared_ptr<const Shader>;

}  // namespace km
