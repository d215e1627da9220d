#pragma once
// ObjectTree: the parsed, immutable form of a document's objects (a template's one root, or a
// scene's roots), ready to be built any number of times.
//
// Document form of one object (every key optional but "name"):
//   {
//     "name": "FailPanel",
//     "tag": "Untagged", "layer": "UI" (or 0..31), "active": true,
//     "transform": {"position": [0, 0, 0], "rotation": [0, 90, 0] (Euler degrees; or [x, y, z, w]),
//                   "scale": [1, 1, 1]},
//     "components": [{"type": "Spinner", "enabled": true, "fields": {"speed": 10}}],
//     "children": [ ...objects... ]
//   }
// Reference paths ({"ref": "A/B"}) are read from the document's top: in a template from its
// root ("" is the root itself, "A/B" its child A's child B), in a scene from the scene ("A" is
// the root object A). Each segment names the first child of that name.
//
// Loading reports every problem through ContentIssues. A malformed structure (an object that is
// not a JSON object, "children" or "components" not lists, a component without a type) fails
// the whole document: no tree, nothing built. An unknown component type becomes a placeholder
// (MissingComponent) that keeps its data; an unknown field, an unknown tag or layer, or a value
// of the wrong kind is reported and left at its default.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/content/FieldContext.h"

namespace km {

class GameObject;
class Transform;

struct TreeFieldValue {
    const FieldBinder* binder = nullptr;
    std::any value;
    std::string jsonPath;
};

struct TreeComponent {
    const ComponentType* type = nullptr;  // null: placeholder of an unknown type
    std::string typeName;
    bool enabled = true;
    std::vector<TreeFieldValue> values;
    nlohmann::json raw;  // the "fields" object as written (kept for placeholders)
    std::string jsonPath;
};

struct TreeNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int parent = -1;
    std::vector<int> children;
    std::vector<TreeComponent> components;
    std::string jsonPath;
};

class ObjectTree {
public:
    // Nodes in depth-first order: a parent before its children.
    const std::vector<TreeNode>& Nodes() const { return nodes_; }
    const std::vector<int>& Roots() const { return roots_; }
    bool IsScene() const { return scene_; }
    int FindPath(std::string_view path) const;

    // Parses a template's root object (scene = false) or a scene's list of roots (scene = true).
    // Null when the structure is malformed (one fatal issue).
    static std::shared_ptr<const ObjectTree> Parse(const nlohmann::json& top, bool scene,
                                                   std::string_view file, std::string_view jsonPath,
                                                   const AssetResolver& assets);

    struct BuildOptions {
        Transform* parent = nullptr;
        bool hasPose = false;  // place the roots at this world pose
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        std::string rootName;  // replaces a single root's name when not empty
    };
    // Builds every object and component, applies the values and resolves references, then
    // activates the roots (created and enabled hooks run, parent first). The roots go into the
    // scene new objects go into (or under options.parent). Returns the roots.
    std::vector<GameObject*> Build(const BuildOptions& options) const;

private:
    std::vector<TreeNode> nodes_;
    std::vector<int> roots_;
    bool scene_ = false;
};

}  // namespace km
