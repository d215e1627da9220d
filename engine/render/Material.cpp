/*
 * Keeps a material's properties in name/value vectors searched from the front, and builds
 * materials from JSON. The setters overwrite the entry of that name or append one, and texture
 * writes go through Slot, which makes the entry when needed. Getters only look, so reading an
 * unknown name adds nothing. FromJson fills a new material through the same setters and gives it
 * out only when the whole object was well formed. Nothing here locks.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/core/Log.h"

namespace km {

// The pointer aims into the vector, so appending to the same list can invalidate it; use it at
// once and don't keep it. Null means the name is absent, which the setters take as the signal to
// append.
template <class V>
V* Material::FindIn(Props<V>& p, std::string_view name) {
    for (auto& e : p)
        if (e.first == name) return &e.second;
    return nullptr;
}

template <class V>
const V* Material::FindIn(const Props<V>& p, std::string_view name) {
    for (const auto& e : p)
        if (e.first == name) return &e.second;
    return nullptr;
}

void Material::EnableKeyword(std::string_view k) {
    // The check keeps a keyword from being listed twice, so the list stays in the order of first
    // enabling.
    if (!IsKeywordEnabled(k)) keywords_.emplace_back(k);
}
void Material::DisableKeyword(std::string_view k) {
    keywords_.erase(std::remove(keywords_.begin(), keywords_.end(), k), keywords_.end());
}
bool Material::IsKeywordEnabled(std::string_view k) const {
    return std::find(keywords_.begin(), keywords_.end(), k) != keywords_.end();
}

void Material::SetFloat(std::string_view name, float v) {
    if (float* f = FindIn(floats_, name)) {
        *f = v;
    } else {
        floats_.emplace_back(std::string(name), v);
    }
}
float Material::GetFloat(std::string_view name) const {
    const float* f = FindIn(floats_, name);
    return f ? *f : 0.0f;
}
bool Material::HasFloat(std::string_view name) const {
    return FindIn(floats_, name) != nullptr;
}

void Material::SetColor(std::string_view name, const glm::vec4& c) {
    if (glm::vec4* v = FindIn(colors_, name)) {
        *v = c;
    } else {
        colors_.emplace_back(std::string(name), c);
    }
}
glm::vec4 Material::GetColor(std::string_view name) const {
    const glm::vec4* v = FindIn(colors_, name);
    return v ? *v : glm::vec4(0.0f);
}
bool Material::HasColor(std::string_view name) const {
    return FindIn(colors_, name) != nullptr;
}

void Material::SetVector(std::string_view name, const glm::vec4& x) {
    if (glm::vec4* v = FindIn(vectors_, name)) {
        *v = x;
    } else {
        vectors_.emplace_back(std::string(name), x);
    }
}
glm::vec4 Material::GetVector(std::string_view name) const {
    const glm::vec4* v = FindIn(vectors_, name);
    return v ? *v : glm::vec4(0.0f);
}
bool Material::HasVector(std::string_view name) const {
    return FindIn(vectors_, name) != nullptr;
}

void Material::CopyPropertiesFromMaterial(const Material& source) {
    if (&source == this) return;
    keywords_ = source.keywords_;
    // Going through the setters merges by name: floats {a: 1, b: 2} taking {b: 5, c: 7} end as {a:
    // 1, b: 5, c: 7}.
    for (const auto& [name, v] : source.floats_)
        SetFloat(name, v);
    for (const auto& [name, v] : source.colors_)
        SetColor(name, v);
    for (const auto& [name, v] : source.vectors_)
        SetVector(name, v);
    // Assigns the slot as a whole, so a source slot with an offset but no texture name clears the
    // name here.
    for (const auto& [name, v] : source.textures_)
        Slot(name) = v;
}

// Finds the slot or appends a default one (no texture, offset 0, scale 1), so texture, offset and
// scale can be set in any order. The reference holds only until another slot is appended.
Material::TextureSlot& Material::Slot(std::string_view name) {
    if (TextureSlot* s = FindIn(textures_, name)) return *s;
    textures_.emplace_back(std::string(name), TextureSlot{});
    return textures_.back().second;
}
void Material::SetTexture(std::string_view name, std::string texture) {
    Slot(name).texture = std::move(texture);
}
std::string_view Material::GetTexture(std::string_view name) const {
    const TextureSlot* s = FindIn(textures_, name);
    // The view points at the slot's own string: setting this texture again, adding another slot or
    // destroying the material can leave it dangling.
    return s ? std::string_view(s->texture) : std::string_view();
}
bool Material::HasTexture(std::string_view name) const {
    const TextureSlot* s = FindIn(textures_, name);
    // A slot made only by an offset or a scale has an empty name and doesn't count as a texture
    // here, though HasProperty reports it.
    return s && !s->texture.empty();
}
void Material::SetTextureOffset(std::string_view name, const glm::vec2& offset) {
    Slot(name).offset = offset;
}
glm::vec2 Material::GetTextureOffset(std::string_view name) const {
    const TextureSlot* s = FindIn(textures_, name);
    return s ? s->offset : glm::vec2(0.0f);
}
void Material::SetTextureScale(std::string_view name, const glm::vec2& scale) {
    Slot(name).scale = scale;
}
glm::vec2 Material::GetTextureScale(std::string_view name) const {
    const TextureSlot* s = FindIn(textures_, name);
    return s ? s->scale : glm::vec2(1.0f);
}

bool Material::HasProperty(std::string_view name) const {
    return HasFloat(name) || HasColor(name) || HasVector(name) || FindIn(textures_, name) != nullptr;
}

namespace {

// Needs exactly n numbers, integers included, and room for n floats in `out`. A failure can leave
// `out` partly written: with n = 4, [1, "x", 0, 0] stores the 1 and then returns false, so callers
// must not use it then.
bool ReadVec(const nlohmann::json& j, int n, float* out) {
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<size_t>(i)].is_number()) return false;
        out[i] = j[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

}  // namespace

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, std::string_view defaultName,
                                             std::string_view source) {
    auto fail = [&](std::string_view why) -> std::shared_ptr<Material> {
        Log::Errorf("material {}: {}", source.empty() ? defaultName : source, why);
        return nullptr;
    };
    // Needed because find() on a non-object just gives end(): an array would otherwise pass as a
    // material with no properties.
    if (!j.is_object()) return fail("not a JSON object");
    auto m = std::make_shared<Material>();
    m->name_ = std::string(defaultName);
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) return fail("\"name\" is not a text");
        m->name_ = n->get<std::string>();
    }
    // Without this key the shader stays null, which GetShaderName reads as ""; an empty name is an
    // error instead.
    if (auto s = j.find("shader"); s != j.end()) {
        if (!s->is_string() || s->get<std::string>().empty()) return fail("\"shader\" must name a shader");
        m->shader_ = Shader::Find(s->get<std::string>());
    }
    if (auto k = j.find("keywords"); k != j.end()) {
        if (!k->is_array()) return fail("\"keywords\" is not a list");
        for (const auto& kw : *k) {
            if (!kw.is_string()) return fail("a keyword is not a text");
            m->EnableKeyword(kw.get<std::string>());
        }
    }
    // Runs `read` on each entry of one section. A missing section counts as success; a section
    // that isn't an object, or the first entry `read` refuses, gives false.
    auto each = [&](const char* key, auto&& read) -> bool {
        auto it = j.find(key);
        if (it == j.end()) return true;
        if (!it->is_object()) return false;
        for (auto p = it->begin(); p != it->end(); ++p)
            if (!read(p.key(), p.value())) return false;
        return true;
    };
    // The || chain stops at the first section that fails, so one error line is logged and the
    // half-filled material is freed on return.
    if (!each("floats",
              [&](const std::string& k, const nlohmann::json& v) {
                  if (!v.is_number()) return false;
                  m->SetFloat(k, v.get<float>());
                  return true;
              }) ||
        !each("colors",
              [&](const std::string& k, const nlohmann::json& v) {
                  float c[4];
                  if (!ReadVec(v, 4, c)) return false;
                  m->SetColor(k, glm::vec4(c[0], c[1], c[2], c[3]));
                  return true;
              }) ||
        !each("vectors",
              [&](const std::string& k, const nlohmann::json& v) {
                  float c[4];
                  if (!ReadVec(v, 4, c)) return false;
                  m->SetVector(k, glm::vec4(c[0], c[1], c[2], c[3]));
                  return true;
              }) ||
        !each("textures",
              [&](const std::string& k, const nlohmann::json& v) {
                  if (!v.is_string()) return false;
                  m->SetTexture(k, v.get<std::string>());
                  return true;
              }) ||
        !each("textureOffsets",
              [&](const std::string& k, const nlohmann::json& v) {
                  float c[2];
                  if (!ReadVec(v, 2, c)) return false;
                  m->SetTextureOffset(k, glm::vec2(c[0], c[1]));
                  return true;
              }) ||
        !each("textureScales", [&](const std::string& k, const nlohmann::json& v) {
            float c[2];
            if (!ReadVec(v, 2, c)) return false;
            m->SetTextureScale(k, glm::vec2(c[0], c[1]));
            return true;
        }))
        return fail(
            "a property has the wrong form (floats: numbers, colors/vectors: 4 numbers, "
            "textures: names, textureOffsets/Scales: 2 numbers)");
    return m;
}

}  // namespace km
