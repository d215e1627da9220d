#pragma once
// ObjectTemplate: an object template as the frame helpers (pools, creation helpers, effects) see
// it: an id, a name and a way to make an instance under a parent. Instances are named
// "<template name>(Clone)" and are created in the parent's scene (the active scene without one).
//
// Templates come from TemplateLoader::Load(resource path). The loader is settable so the game
// can hand it the engine's resource store; until one is set (and after a reset) every path
// misses. Templates made in code (`FromBuilder`) serve tests and code-built content; their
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

protected:
    explicit ObjectTemplate(std::string name);
    // Makes the instance's root object (inactive, a root of the target scene) with its subtree.
    virtual km::GameObject* Build() const = 0;
    // Whether the instance's root is active once placed.
    virtual bool RootActive() const { return true; }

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
    // An empty function restores the default (every path misses).
    static void SetLoader(LoadFn load);
    static TemplateRef Load(std::string_view path);
    static void Reset();
};
