/*
 * Builds a scene's object tree, then resolves its lighting against the objects just made, which is
 * why the sun is looked up after the tree is built.
 */
#include "engine/assets/SceneAsset.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace km {
namespace {

// The object at a scene reference path among the built roots: the first segment names a root.
GameObject* FindBuilt(const std::vector<GameObject*>& roots, std::string_view path) {
    // "Sun" has no slash, so the whole text is the root's name; "Rig/Sun" gives root "Rig" and
    // child path "Sun".
    const size_t cut = path.find('/');
    const std::string_view rootName = path.substr(0, cut);
    for (GameObject* root : roots) {
        if (!root || root->GetName() != rootName) continue;
        if (cut == std::string_view::npos) return root;
        Transform* t = root->GetTransform().Find(path.substr(cut + 1));
        // The first root with the name decides: a later root of the same name is not tried.
        return t ? t->GetGameObject() : nullptr;
    }
    return nullptr;
}

}  // namespace

std::vector<GameObject*> SceneAsset::Build() const {
    std::vector<GameObject*> roots = tree_->Build({});
    if (!lighting_.sunPath.empty()) {
        GameObject* sun = FindBuilt(roots, lighting_.sunPath);
        RenderSettings::SetSun(sun ? sun->GetComponent<Light>() : nullptr);
    }
    if (lighting_.skybox) RenderSettings::SetSkybox(lighting_.skybox);
    return roots;
}

}  // namespace km
