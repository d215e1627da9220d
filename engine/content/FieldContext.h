#pragma once
// The contexts a field binder works in (see FieldTraits.h):
//   FieldParse  reading a document value once, when the document loads: references are turned
//               into node / component indices of the document, asset paths into loaded assets.
//   FieldApply  giving a parsed value to a new component while a document is instantiated:
//               indices become handles to the new objects.
//   FieldCopy   copying a live component's value into its copy: references into the copied
//               subtree are remapped, references outside it are kept.
//   FieldVisit  walking parsed values (the content checker looks at bindings and assets).

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/OpArg.h"
#include "engine/res/Asset.h"
#include "engine/res/ContentIssues.h"

namespace km {

class Component;
class ComponentType;
class GameObject;

// A reference inside a document: node index, and a component index on it (-1: the object).
struct RefTarget {
    int node = -1;
    int component = -1;
    bool IsNull() const { return node < 0; }
    friend bool operator==(const RefTarget&, const RefTarget&) = default;
};

// What the parser knows of the document being read.
class DocumentRefs {
public:
    virtual ~DocumentRefs() = default;
    // Node index of a path from the document's top; -1 when there is none.
    virtual int FindObject(std::string_view path) const = 0;
    virtual int ComponentCount(int node) const = 0;
    // Registered type of a node's component (null for a placeholder of an unknown type).
    virtual const ComponentType* ComponentTypeAt(int node, int component) const = 0;
};

struct FieldParse {
    const DocumentRefs* refs = nullptr;
    AssetResolver assets;
    std::string file;
    std::string jsonPath;  // of the value being read

    // One issue about the value being read (the value is skipped).
    void Issue(std::string message) const { ContentIssues::Report(file, jsonPath, std::move(message)); }
    // Same, for a part of it ("/1", "/target").
    void IssueAt(std::string_view sub, std::string message) const {
        ContentIssues::Report(file, jsonPath + std::string(sub), std::move(message));
    }
};

struct FieldApply {
    const std::vector<GameObject*>* objects = nullptr;
    const std::vector<std::vector<Component*>>* components = nullptr;
    GameObject* Object(const RefTarget& t) const {
        return (t.node >= 0 && t.node < static_cast<int>(objects->size())) ? (*objects)[t.node] : nullptr;
    }
    Component* ComponentOf(const RefTarget& t) const {
        if (t.node < 0 || t.node >= static_cast<int>(components->size())) return nullptr;
        auto& list = (*components)[t.node];
        return (t.component >= 0 && t.component < static_cast<int>(list.size())) ? list[t.component]
                                                                                 : nullptr;
    }
};

struct FieldCopy {
    const std::unordered_map<const GameObject*, GameObject*>* objects = nullptr;
    const std::unordered_map<const Component*, Component*>* components = nullptr;
    GameObject* Map(GameObject* o) const {
        auto it = objects->find(o);
        return it == objects->end() ? o : it->second;
    }
    Component* Map(Component* c) const {
        auto it = components->find(c);
        return it == components->end() ? c : it->second;
    }
};

struct BindingValue;

struct FieldVisit {
    std::function<void(const BindingValue& binding, std::string_view jsonPath)> binding;
    std::function<void(const AssetRef& asset, std::string_view jsonPath)> asset;
};

// The parsed form of a persistent binding (see Binding.h).
struct BindingValue {
    RefTarget target;
    std::string componentType;  // as written ("" = the object's components)
    std::string op;
    OpArg arg;
};

}  // namespace km
