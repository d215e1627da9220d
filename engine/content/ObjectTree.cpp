/*
 * Turns a JSON document into a flat list of nodes and makes live objects from that list. Parse
 * goes over the nodes twice, first for structure and component types, then for field values.
 * Structural errors end it with null, while lesser ones are reported and parsing goes on. Nodes
 * refer to each other by index and a parent is stored before its children, which lets Build create
 * and attach objects in one walk. Build leaves the tree unchanged, so one tree can be built many
 * times.
 */
#include "engine/content/ObjectTree.h"

#include <fmt/format.h>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/MissingComponent.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

namespace km {
namespace {

// Escapes a key for use as one step of a JSON Pointer, where "/" separates steps and "~" starts an
// escape: "a/b~c" becomes "a~1b~0c".
std::string Escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

// Fills the node and root lists of the tree being parsed in place. It owns neither list, nor the
// asset resolver, so it must not outlive them. It is also the DocumentRefs that field parsing can
// query in the second pass.
class TreeParser : public DocumentRefs {
public:
    TreeParser(std::vector<TreeNode>& nodes, std::vector<int>& roots, bool scene, std::string_view file,
               const AssetResolver& assets)
        : nodes_(nodes), roots_(roots), scene_(scene), file_(file), assets_(assets) {}

    // Only the first fatal error is reported; the flag then keeps further nodes from being parsed.
    void Fatal(std::string_view path, std::string msg) {
        if (!failed_) ContentIssues::Report(file_, path, std::move(msg), true);
        failed_ = true;
    }
    void Issue(std::string_view path, std::string msg) { ContentIssues::Report(file_, path, std::move(msg)); }
    bool Failed() const { return failed_; }

    // Pass 1: structure, object properties and component types.
    int ParseNode(const Json& j, const std::string& path, int parent) {
        // The result is the new node's index, or -1 after a fatal error, which callers pass up
        // until Parse returns null. Fatal itself returns nothing, so the comma expressions supply
        // the -1.
        if (failed_) return -1;
        if (!j.is_object()) return Fatal(path, "an object must be a JSON object"), -1;
        // The node takes its index before its children are parsed, so a parent's index is lower
        // than its children's. A root with children A and B, where A has a child C, is stored as
        // root 0, A 1, C 2, B 3.
        const int index = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
        {
            TreeNode& n = nodes_.back();
            n.parent = parent;
            n.jsonPath = path;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const Json& v = it.value();
            const std::string kp = path + "/" + Escape(key);
            TreeNode& n = nodes_[index];
            if (key == "name") {
                if (v.is_string()) {
                    n.name = v.get<std::string>();
                } else {
                    Issue(kp, "the name must be a text");
                }
            } else if (key == "tag") {
                if (!v.is_string()) {
                    Issue(kp, "the tag must be a text");
                } else if (!Layers::IsTag(v.get<std::string>())) {
                    Issue(kp, fmt::format("tag \"{}\" is not defined in the project's layers",
                                          v.get<std::string>()));
                } else {
                    n.tag = v.get<std::string>();
                }
            } else if (key == "layer") {
                int layer = -1;
                // A number counts only from 0 to Layers::kCount - 1. A value of -1 is therefore
                // reported just like an unknown name, and the node keeps its default layer.
                if (v.is_number_integer() && detail::WholeNumberIn(v, layer) && layer >= 0 &&
                    layer < Layers::kCount) {
                    n.layer = layer;  // 4294967297 is refused, not wrapped to layer 1
                } else if (v.is_string() && Layers::NameToLayer(v.get<std::string>()) >= 0) {
                    n.layer = Layers::NameToLayer(v.get<std::string>());
                } else {
                    Issue(kp, fmt::format("layer {} is not defined in the project's layers", v.dump()));
                }
            } else if (key == "active") {
                if (v.is_boolean()) {
                    n.active = v.get<bool>();
                } else {
                    Issue(kp, "\"active\" must be a bool");
                }
            } else if (key == "transform") {
                ParseTransform(v, kp, index);
            } else if (key == "components") {
                if (!v.is_array()) return Fatal(kp, "\"components\" must be a list"), -1;
                for (size_t i = 0; i < v.size(); ++i)
                    if (!ParseComponentHead(v[i], kp + "/" + std::to_string(i), index)) return -1;
            } else if (key == "children") {
                // Only the kind is checked here; the children are parsed after the loop, once this
                // object's own keys have been read.
                if (!v.is_array()) return Fatal(kp, "\"children\" must be a list"), -1;
            } else {
                Issue(kp, fmt::format("unknown object key \"{}\"", key));
            }
        }
        // Covers a missing, empty or non-text name. Since no node is left with an empty name, an
        // empty path segment cannot match one.
        if (nodes_[index].name.empty()) nodes_[index].name = "GameObject";
        if (auto c = j.find("children"); c != j.end()) {
            for (size_t i = 0; i < c->size(); ++i) {
                const int child = ParseNode((*c)[i], path + "/children/" + std::to_string(i), index);
                if (child < 0) return -1;
                // The node is looked up by index again because parsing the child may have grown
                // the list and moved its elements.
                nodes_[index].children.push_back(child);
            }
        }
        return index;
    }

    // A key that is left out keeps the node's default. Nothing in here adds nodes, so the
    // reference to the node holds throughout.
    void ParseTransform(const Json& v, const std::string& path, int index) {
        if (!v.is_object()) return Issue(path, "\"transform\" must be an object");
        FieldParse p;
        p.file = file_;
        TreeNode& n = nodes_[index];
        for (auto it = v.begin(); it != v.end(); ++it) {
            p.jsonPath = path + "/" + Escape(it.key());
            if (it.key() == "position") {
                FieldTraits<glm::vec3>::Parse(it.value(), p, n.position);
            } else if (it.key() == "rotation") {
                FieldTraits<glm::quat>::Parse(it.value(), p, n.rotation);
            } else if (it.key() == "scale") {
                FieldTraits<glm::vec3>::Parse(it.value(), p, n.scale);
            } else {
                p.Issue(fmt::format("unknown transform key \"{}\"", it.key()));
            }
        }
    }

    // Reads all of a component but its field values, which wait in raw for ParseFields. A missing
    // or empty type name is fatal, but an unknown one is only an issue: the component stays, with
    // a null type, and is later built as a MissingComponent. False means a fatal error was
    // reported.
    bool ParseComponentHead(const Json& c, const std::string& path, int index) {
        if (!c.is_object()) return Fatal(path, "a component must be a JSON object"), false;
        auto t = c.find("type");
        if (t == c.end() || !t->is_string() || t->get<std::string>().empty())
            return Fatal(path + "/type", "a component needs a type name"), false;
        TreeComponent tc;
        tc.typeName = t->get<std::string>();
        tc.type = ComponentRegistry::Find(tc.typeName);
        tc.jsonPath = path;
        if (!tc.type) Issue(path + "/type", fmt::format("unknown component type \"{}\"", tc.typeName));
        for (auto it = c.begin(); it != c.end(); ++it) {
            const std::string kp = path + "/" + Escape(it.key());
            if (it.key() == "type") continue;
            if (it.key() == "enabled") {
                if (it.value().is_boolean()) {
                    tc.enabled = it.value().get<bool>();
                } else {
                    Issue(kp, "\"enabled\" must be a bool");
                }
            } else if (it.key() == "fields") {
                if (!it.value().is_object()) return Fatal(kp, "\"fields\" must be an object"), false;
                tc.raw = it.value();
            } else {
                Issue(kp, fmt::format("unknown component key \"{}\"", it.key()));
            }
        }
        // Without a "fields" key the data becomes an empty object, so a placeholder gets an object
        // rather than null.
        if (tc.raw.is_null()) tc.raw = Json::object();
        nodes_[index].components.push_back(std::move(tc));
        return true;
    }

    // Pass 2: field values (references can name any object of the document).
    void ParseFields() {
        FieldParse p;
        p.refs = this;
        p.assets = assets_;
        p.file = file_;
        for (auto& n : nodes_) {
            for (auto& c : n.components) {
                // An unknown type has no binders to parse with; its raw data stays for Build to
                // hand to the placeholder.
                if (!c.type) continue;
                for (auto it = c.raw.begin(); it != c.raw.end(); ++it) {
                    p.jsonPath = c.jsonPath + "/fields/" + Escape(it.key());
                    const FieldBinder* b = c.type->FindField(it.key());
                    if (!b) {
                        p.Issue(fmt::format("unknown field \"{}\" of {}", it.key(), c.typeName));
                        continue;
                    }
                    std::any v;
                    // Only values that parsed are stored, so Build does not touch a field that
                    // failed or was absent, and the new component keeps its own value there. The
                    // binder pointer is kept as well, so the type's field list must outlive the
                    // tree.
                    if (b->parse(it.value(), p, v))
                        c.values.push_back(TreeFieldValue{b, std::move(v), p.jsonPath});
                }
                c.raw = Json();  // a registered type keeps no raw data
            }
        }
    }

    int FindObject(std::string_view path) const override { return FindPathIn(nodes_, roots_, scene_, path); }
    // An index outside the list, such as the -1 of a failed FindObject, counts as having no
    // components.
    int ComponentCount(int node) const override {
        return node >= 0 && node < static_cast<int>(nodes_.size())
                   ? static_cast<int>(nodes_[node].components.size())
                   : 0;
    }
    // Does no range check, so the component index must be below ComponentCount for that node. The
    // result is null for an unknown type.
    const ComponentType* ComponentTypeAt(int node, int component) const override {
        return nodes_[node].components[component].type;
    }

    // Follows the names one level at a time and gives the node's index, or -1. A scene path starts
    // with a root's name; otherwise the search starts below the single root, whose name is not
    // part of the path. Among siblings of the same name the first wins. An empty path gives that
    // single root, or -1 in a scene.
    static int FindPathIn(const std::vector<TreeNode>& nodes, const std::vector<int>& roots, bool scene,
                          std::string_view path) {
        if (roots.empty()) return -1;
        const std::vector<int>* level = &roots;
        int current = -1;
        if (!scene) {
            current = roots[0];
            level = &nodes[current].children;
        }
        size_t start = 0;
        // For "Hand/Finger" the first segment spans 0 to 4 and the second 5 to 11, the end of the
        // path. For "Hand/" the start reaches 5, equal to the size, so an empty segment is looked
        // up and the result is -1.
        while (start <= path.size() && !path.empty()) {
            size_t end = path.find('/', start);
            if (end == std::string_view::npos) end = path.size();
            std::string_view seg = path.substr(start, end - start);
            int found = -1;
            for (int c : *level) {
                if (nodes[c].name == seg) {
                    found = c;
                    break;
                }
            }
            if (found < 0) return -1;
            current = found;
            level = &nodes[current].children;
            start = end + 1;
            if (end == path.size()) break;
        }
        return current;
    }

private:
    std::vector<TreeNode>& nodes_;
    std::vector<int>& roots_;
    bool scene_;
    std::string file_;
    const AssetResolver& assets_;
    bool failed_ = false;
};

}  // namespace

int ObjectTree::FindPath(std::string_view path) const {
    return TreeParser::FindPathIn(nodes_, roots_, scene_, path);
}

// The tree is filled through the parser and handed out as const only when complete; a fatal error
// drops it and gives null. An empty scene list is no error and gives a tree without roots.
std::shared_ptr<const ObjectTree> ObjectTree::Parse(const Json& top, bool scene, std::string_view file,
                                                    std::string_view jsonPath, const AssetResolver& assets) {
    auto tree = std::make_shared<ObjectTree>();
    tree->scene_ = scene;
    TreeParser parser(tree->nodes_, tree->roots_, scene, file, assets);
    const std::string base(jsonPath);
    if (scene) {
        if (!top.is_array()) {
            parser.Fatal(base, "a scene's \"roots\" must be a list of objects");
            return nullptr;
        }
        for (size_t i = 0; i < top.size(); ++i) {
            const int r = parser.ParseNode(top[i], base + "/" + std::to_string(i), -1);
            if (r < 0) return nullptr;
            tree->roots_.push_back(r);
        }
    } else {
        const int r = parser.ParseNode(top, base, -1);
        if (r < 0) return nullptr;
        tree->roots_.push_back(r);
    }
    if (parser.Failed()) return nullptr;
    // FindObject starts from the root list, which is complete only now; any earlier, a reference
    // into a later root would not be found.
    parser.ParseFields();
    return tree;
}

// Each stage finishes for the whole tree before the next begins: objects, components, field
// values, placement, hooks. The result lists the roots in document order and is empty for a tree
// without any.
std::vector<GameObject*> ObjectTree::Build(const BuildOptions& options) const {
    const size_t n = nodes_.size();
    std::vector<GameObject*> objects(n, nullptr);
    std::vector<std::vector<Component*>> components(n);
    // Objects first. Roots are held inactive until everything is in place, so no hook runs
    // while the copy is incomplete.
    for (size_t i = 0; i < n; ++i) {
        const TreeNode& node = nodes_[i];
        GameObject* o = GameObject::Create(node.name);
        objects[i] = o;
        if (node.parent < 0) {
            o->SetActive(false);
        } else {
            // The parent has a lower index, so its object was made in an earlier round of this
            // loop.
            o->GetTransform().SetParent(&objects[node.parent]->GetTransform(), false);
            o->SetActive(node.active);
        }
        if (node.tag != "Untagged" && Layers::IsTag(node.tag)) o->SetTag(node.tag);
        o->SetLayer(node.layer);
        Transform& t = o->GetTransform();
        t.SetLocalPosition(node.position);
        t.SetLocalRotation(node.rotation);
        t.SetLocalScale(node.scale);
    }
    for (size_t i = 0; i < n; ++i) {
        for (const TreeComponent& tc : nodes_[i].components) {
            Component* c = nullptr;
            if (tc.type) {
                c = ComponentRegistry::AddTo(*objects[i], *tc.type);
            } else {
                auto* m = objects[i]->AddComponent<MissingComponent>();
                // The data is copied, not moved, because the tree must stay intact for the next
                // build.
                m->SetData(tc.typeName, tc.raw);
                c = m;
            }
            if (c && !tc.enabled) c->SetEnabled(false);
            // A null is stored too, so that slot k here matches component k of the node. If the
            // second of three were skipped, the third would move to slot 1 and be given the
            // second's values.
            components[i].push_back(c);
        }
    }
    // Values are applied only now because a reference may name an object or component of a later
    // node, and both tables must be full to resolve it.
    FieldApply apply{&objects, &components};
    for (size_t i = 0; i < n; ++i) {
        const auto& list = nodes_[i].components;
        for (size_t k = 0; k < list.size(); ++k) {
            Component* c = components[i][k];
            if (!c) continue;
            for (const TreeFieldValue& v : list[k].values)
                v.binder->apply(*c, v.value, apply);
        }
    }
    std::vector<GameObject*> roots;
    for (int r : roots_) {
        GameObject* o = objects[r];
        // The new name is used only for a tree with one root; several roots keep their own names.
        if (!options.rootName.empty() && roots_.size() == 1) o->SetName(options.rootName);
        if (options.parent) o->GetTransform().SetParent(options.parent, false);
        // The pose is in world space, so it follows the parenting. Under an unrotated, unscaled
        // parent at x = 10, a position of x = 3 set first would end up at 13, as SetParent keeps
        // the local pose here.
        if (options.hasPose) {
            o->GetTransform().SetPosition(options.position);
            o->GetTransform().SetRotation(options.rotation);
        }
        roots.push_back(o);
    }
    // Hooks: every root that is active runs its subtree's created and enabled hooks, parent first.
    for (int r : roots_) {
        // A loop of its own, so every root is placed before the first hook runs. Hooks of an
        // earlier root may destroy a later one, hence the IsAlive test.
        GameObject* o = objects[r];
        if (nodes_[r].active && o->IsAlive()) o->SetActive(true);
    }
    return roots;
}

}  // namespace km
