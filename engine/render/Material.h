#pragma once
// Material: a shader by name plus named properties (headless: values only, nothing is drawn).
// Materials are shared between renderers through std::shared_ptr<Material>; a renderer's
// GetMaterial() makes a private copy first (see Renderer), so changes to it reach no other
// renderer.
//
// Properties are kept by name and kind: floats, colours (RGBA), vectors (4 floats), textures (by
// resource name) with a texture offset and scale each, and shader keywords. Reading a property
// that was never set gives 0 / (0,0,0,0) / "" / offset (0,0) / scale (1,1); HasX tells.
//
// JSON asset (content/resources/Materials/...):
//   {"name": "Weapon_PBR", "shader": "Unlit/NoShadowPlanar", "keywords": ["GRAY_OFF"],
//    "floats": {"_MainTexInt": 1}, "colors": {"_Color": [1, 1, 1, 0.5]},
//    "vectors": {"_LightDir": [0, -1, 0, 0]}, "textures": {"_MainTex": "Mask"},
//    "textureOffsets": {"_MainTex": [0, 0]}, "textureScales": {"_MainTex": [1, 1]}}

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Shader.h"

namespace km {

class Material {
public:
    Material() = default;
    explicit Material(ShaderRef shader, std::string name = {})
        : name_(std::move(name)), shader_(std::move(shader)) {}

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const ShaderRef& GetShader() const { return shader_; }
    void SetShader(ShaderRef shader) { shader_ = std::move(shader); }
    // The shader's name, "" without a shader.
    std::string_view GetShaderName() const {
        return shader_ ? std::string_view(shader_->Name()) : std::string_view();
    }

    void EnableKeyword(std::string_view k);
    void DisableKeyword(std::string_view k);
    bool IsKeywordEnabled(std::string_view k) const;
    const std::vector<std::string>& Keywords() const { return keywords_; }

    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, const glm::vec4& c);
    glm::vec4 GetColor(std::string_view name) const;
    bool HasColor(std::string_view name) const;
    // The main colour, "_Color".
    void SetColor(const glm::vec4& c) { SetColor("_Color", c); }
    glm::vec4 GetColor() const { return GetColor("_Color"); }
    void SetVector(std::string_view name, const glm::vec4& v);
    glm::vec4 GetVector(std::string_view name) const;
    bool HasVector(std::string_view name) const;
    void SetTexture(std::string_view name, std::string texture);
    std::string_view GetTexture(std::string_view name) const;
    bool HasTexture(std::string_view name) const;
    void SetTextureOffset(std::string_view name, const glm::vec2& offset);
    glm::vec2 GetTextureOffset(std::string_view name) const;
    void SetTextureScale(std::string_view name, const glm::vec2& scale);
    glm::vec2 GetTextureScale(std::string_view name) const;
    // Any kind of property of that name.
    bool HasProperty(std::string_view name) const;

    // Takes every property of `source` (floats, colours, vectors, textures with their offsets and
    // scales) and its keywords in place of its own keywords; properties `source` lacks stay as
    // they are, and the name and the shader are kept. Copying from itself changes nothing.
    void CopyPropertiesFromMaterial(const Material& source);

    // Null with one error line (prefixed by `source`) when malformed.
    static std::shared_ptr<Material> FromJson(const nlohmann::json& j, std::string_view defaultName,
                                              std::string_view source = {});

private:
    struct TextureSlot {
        std::string texture;
        glm::vec2 offset{0.0f};
        glm::vec2 scale{1.0f};
    };
    template <class V>
    using Props = std::vector<std::pair<std::string, V>>;
    template <class V>
    static V* FindIn(Props<V>& p, std::string_view name);
    template <class V>
    static const V* FindIn(const Props<V>& p, std::string_view name);
    TextureSlot& Slot(std::string_view name);

    std::string name_;
    ShaderRef shader_;
    std::vector<std::string> keywords_;
    Props<float> floats_;
    Props<glm::vec4> colors_;
    Props<glm::vec4> vectors_;
    Props<TextureSlot> textures_;
};

using MaterialRef = std::shared_ptr<Material>;

}  // namespace km
