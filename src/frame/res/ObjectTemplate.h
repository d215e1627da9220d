#pragma once
// ObjectTemplate: an object template as the frame helpers (pools, creation helpers, effects) see
// it: an id, a name and a way to make an instance under a parent. Instances are named
// "<template name>(Clone)" and are created in the parent's scene (the active scene without one).
//
// Templates come from TemplateLoader::Load(resource path): by default the engine's built-in
// resource store (km::Resources), one ObjectTemplate per loaded template asset, carrying the
// asset's instance id and name. The loader is settable (tests, other stores); a reset restores
// the default. Templates made in code (`FromBuilder`) serve tests and code-built content; their
// builder makes the instance's root object and its subtree, best with the root inactive so the
// hooks run once it is placed (Instantiate then sets the root's flag from `activeRoot`).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace km {
class GameObject;
class Template;
class Transform;
}  // namespace km

class ObjectTemplate {
public:
    virtual ~ObjectTemplate() = default;

    // Positive and unique in the process (drawn from the objects' id counter).
    int32_t GetInstanceId() const { return id_; }
    const std::string& GetName() const { return name_; }

    // A new instance under `parent` (a root when null) at the given local pose (world pose for a
    // root), active as the template says; created and enabled hooks have run when it returns.
    // Null when the template cannot make one (one log line).
    km::GameObject* Instantiate(km::Transform* parent, const glm::vec3& localPosition = glm::vec3(0.0f),
                                const glm::quat& localRotation = glm::quat(1, 0, 0, 0)) const;

    // A builder returns the new root object (see above).
    using Builder = std::function<km::GameObject*()>;
    static std::shared_ptr<const ObjectTemplate> FromBuilder(std::string name, Builder builder,
                                                             bool activeRoot = true);
    // The frame's view of a loaded template asset (same id and name); null for null.
    static std::shared_ptr<const ObjectTemplate> FromAsset(std::shared_ptr<const km::Template> asset);

protected:
    explicit ObjectTemplate(std::string name);
    ObjectTemplate(int32_t id, std::string name);
    // Makes the instance's root object with its subtree under `parent` (a root when null).
    virtual km::GameObject* Build(km::Transform* parent) const = 0;
    // Runs once the instance is named and placed.
    virtual void Finish(km::GameObject* /*obj*/) const {}

private:
    int32_t id_;
    std::string name_;
};

using TemplateRef = std::shared_ptr<const ObjectTemplate>;

class TemplateLoader {
public:
    // Loads the template at a resource path; null when there is none. The function gets the path
    // as given.
    using LoadFn = std::function<TemplateRef(std::string_view path)>;
    // An empty function restores the default (the built-in resource store).
    static void SetLoader(LoadFn load);
    static TemplateRef Load(std::string_view path);
    static void Reset();
};
