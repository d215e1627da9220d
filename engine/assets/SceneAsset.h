#pragma once
// SceneAsset: a scene document, loaded by the scene manager under its name (the file's base
// name unless the document names it).
// Document: {"type": "scene", "renderSettings": {...}, "roots": [ ...objects, see
// engine/content/ObjectTree.h... ]}
//
// "renderSettings" (optional) names the scene's lighting: "sun", a reference to an object of the
// scene that carries a Light ({"ref": "Sun"}), and "skybox", a material's resource path. When
// the scene is built they become RenderSettings' sun and skybox; a scene that names neither
// leaves RenderSettings as it was. A sun reference that finds no object, or an object without
// a Light, and a skybox that is not a material are reported and left out; the scene still loads.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ObjectTree.h"
#include "engine/render/Material.h"
#include "engine/res/Asset.h"

namespace km {

class GameObject;

// What a scene document says of the scene's lighting.
struct SceneLighting {
    // Reference path of the sun's object ("" when the scene names no sun).
    std::string sunPath;
    // The skybox material (none when the scene names none).
    MaterialRef skybox;
};

class SceneAsset : public Asset {
public:
    SceneAsset(std::string name, std::shared_ptr<const ObjectTree> tree, SceneLighting lighting = {})
        : Asset(std::move(name)), tree_(std::move(tree)), lighting_(std::move(lighting)) {}
    std::string_view Kind() const override { return "scene"; }
    const ObjectTree& Tree() const { return *tree_; }
    const SceneLighting& Lighting() const { return lighting_; }

    // Builds the scene's objects (ObjectTree::Build) and hands its sun and skybox, when it names
    // them, to RenderSettings. Returns the roots.
    std::vector<GameObject*> Build() const;

private:
    std::shared_ptr<const ObjectTree> tree_;
    SceneLighting lighting_;
};

}  // namespace km
