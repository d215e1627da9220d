/*
 * Puts shaders back on named parts of loaded fields and environment effects. A name is lower-cased
 * and mapped to a small handler class whose getMissing returns pairs of object path and shader
 * name. The MakeUp methods walk these pairs, find the object, check that it has what the repair
 * needs and set the shader on its shared material. Field paths are searched from the scene roots
 * through FindByPath, while effect paths start below the object passed in. An entry that cannot be
 * repaired is skipped and the rest continue.
 */
#include "tools/Missing/FieldMissing.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"

namespace Qel::Missing {
namespace {

constexpr const char* kTransparent = "ETC+Alpha/Unlit/Transparent";

// Changes only the ASCII letters A to Z; other bytes pass through, so the result does not depend
// on the locale.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Matches the whole name after lower-casing: "CityNight" gives the citynight handler, not the city
// one. Null means the field has no repairs.
std::unique_ptr<IField_Missing_Rebuild> FieldHandler(std::string_view field_name) {
    const std::string name = Lower(field_name);
    if (name == "london") return std::make_unique<London_Field_Missing>();
    if (name == "field") return std::make_unique<Field_Field_Missing>();
    if (name == "city") return std::make_unique<City_Field_Missing>();
    if (name == "archery") return std::make_unique<Archery_Field_Missing>();
    if (name == "citynight") return std::make_unique<Citynight_Field_Missing>();
    if (name == "forest") return std::make_unique<Forest_Field_Missing>();
    return nullptr;
}

void SetShader(const km::MaterialRef& material, const std::string& shaderName) {
    material->SetShader(km::Shader::Find(shaderName));
}

}  // namespace

std::vector<MissingFieldSuit> London_Field_Missing::getMissing() const {
    return {{"London/London/Object043", kTransparent}};
}
std::vector<MissingFieldSuit> Field_Field_Missing::getMissing() const {
    return {{"field/Object1070", kTransparent}};
}
std::vector<MissingFieldSuit> City_Field_Missing::getMissing() const {
    return {{"back03/Object001", kTransparent}};
}
std::vector<MissingFieldSuit> Archery_Field_Missing::getMissing() const {
    return {{"Archery/Archery/Archery_alpha", "ETC+Alpha/Unlit/Transparent Cutout"}};
}
std::vector<MissingFieldSuit> Citynight_Field_Missing::getMissing() const {
    return {{"citynight/Object990", kTransparent}};
}
std::vector<MissingFieldSuit> Forest_Field_Missing::getMissing() const {
    return {{"huntingzone/Dummy_huntingzone/Cylinder023", kTransparent},
            {"huntingzone/Dummy_huntingzone/Object1004", kTransparent}};
}
// The path is relative to the effect object, so it does not contain the effect's own name, unlike
// the field entries, which begin with a root's name.
std::vector<MissingFieldSuit> Multiply::getMissing() const {
    return {{"rain_drop", "Mobile/Particles/Multiply"}};
}
std::vector<MissingFieldSuit> ParticleSoft::getMissing() const {
    return {{"rain/fog", "Particles/Additive (Soft)"}};
}

// Splits the path at the first slash: "field/Object1070" looks for a root "field" and then
// "Object1070" below it. Without a slash the whole path is the root name and the root itself is
// returned. The comparison of root names is case-sensitive.
km::GameObject* FindByPath(std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    std::vector<km::Scene*> scenes;
    for (int i = 0; i < km::SceneManager::GetSceneCount(); ++i)
        scenes.push_back(km::SceneManager::GetSceneAt(i));
    // The keep scene is appended last, so a match in an ordinary loaded scene wins over one in the
    // kept objects.
    if (km::Scene* keep = km::SceneManager::GetKeepScene()) scenes.push_back(keep);
    for (km::Scene* scene : scenes) {
        if (!scene) continue;
        for (km::GameObject* root : scene->GetRootObjects()) {
            if (!root->IsAlive() || root->GetName() != rootName) continue;
            if (rest.empty()) return root;
            // A root with the right name but without the child does not end the search; a later
            // root of the same name, in this or another scene, can still match.
            if (km::Transform* t = root->GetTransform().Find(rest)) return t->GetGameObject();
        }
    }
    return nullptr;
}

std::vector<MissingFieldSuit> Field_Missing::getMissing(std::string_view field_name, bool* has) {
    std::unique_ptr<IField_Missing_Rebuild> handler = FieldHandler(field_name);
    // A null handler and an empty list look the same in the return value, so has is what tells
    // them apart.
    if (has) *has = handler != nullptr;
    return handler ? handler->getMissing() : std::vector<MissingFieldSuit>{};
}

// Only the field name ignores case. "LONDON" selects the london handler, but its path
// "London/London/Object043" is then matched as written.
void Field_Missing::MakeUp(std::string_view field_name) {
    for (const MissingFieldSuit& suit : getMissing(field_name)) {
        km::GameObject* go = FindByPath(suit.GoInHierarchy);
        // An absent object is passed over silently, whereas one without a mesh renderer or
        // material is logged below.
        if (!go) continue;
        km::MeshRenderer* renderer = go->GetComponent<km::MeshRenderer>();
        if (!renderer || !renderer->GetSharedMaterial()) {
            km::Log::Warningf("Field_Missing: {} has no mesh renderer with a material; skipped",
                              suit.GoInHierarchy);
            continue;
        }
        SetShader(renderer->GetSharedMaterial(), suit.ShaderName);
    }
}

std::unique_ptr<IEnvironment_Missing_Rebuild> Env_Missing_Rebuild::getHandler(std::string_view env_name) {
    const std::string name = Lower(env_name);
    if (name == "environment_effect_raindrop") return std::make_unique<Multiply>();
    if (name == "environment_effect_rainstorm") return std::make_unique<ParticleSoft>();
    return nullptr;
}

// Does nothing for an effect without a handler or for a null object. Shaders are changed only on
// the parts listed by the handler, not on the whole effect.
void Env_Missing_Rebuild::MakeUp(std::string_view env_name, km::GameObject* go) {
    std::unique_ptr<IEnvironment_Missing_Rebuild> handler = getHandler(env_name);
    if (!handler || !go) return;
    for (const MissingFieldSuit& suit : handler->getMissing()) {
        km::Transform* child = go->GetTransform().Find(suit.GoInHierarchy);
        const char* missing = nullptr;
        km::Renderer* renderer = nullptr;
        // The order of this chain matters: each test uses what the one before proved non-null, and
        // the first failure names the missing piece. The renderer is assigned inside its own
        // condition, so when missing stays null, both renderer and its material are known to
        // exist.
        if (!child)
            missing = "the child";
        else if (!child->GetGameObject()->GetComponent<km::ParticleSystem>())
            missing = "its particle system";
        else if (!(renderer = child->GetGameObject()->GetComponent<km::Renderer>()))
            missing = "its renderer";
        else if (!renderer->GetSharedMaterial())
            missing = "its renderer's material";
        if (missing) {
            // For a raindrop effect without its part, the line reads "rain_drop of
            // environment_effect_raindrop lacks the child".
            km::Log::Warningf("Env_Missing_Rebuild: {} of {} lacks {}; skipped", suit.GoInHierarchy, env_name,
                              missing);
            continue;
        }
        SetShader(renderer->GetSharedMaterial(), suit.ShaderName);
    }
}

}  // namespace Qel::Missing
