/*
 * Copies object trees, either from a template or from a live object. For a template it only fills
 * in options, since ObjectTree::Build does the work. A live subtree is flattened into a list and
 * rebuilt here in passes: objects, components, field values, placement, activation. Two maps from
 * originals to copies link the passes and let reference fields be redirected, so both must be
 * complete before the first field is copied. The public overloads choose the route and say whether
 * a pose was given.
 */
#include "engine/content/Instantiate.h"

#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/MissingComponent.h"
#include "engine/core/Log.h"
#include "engine/res/Resources.h"
#include "engine/scene/GameObject.h"

namespace km {
namespace {

// Null passes because it means "no parent"; only a destroyed parent is refused.
bool ParentUsable(Transform* parent) {
    if (!parent || parent->GetGameObject()->IsAlive()) return true;
    Log::Error("Instantiate: the parent is destroyed");
    return false;
}

GameObject* FromTemplate(const Template& t, Transform* parent, bool hasPose, const glm::vec3& pos,
                         const glm::quat& rot) {
    if (!ParentUsable(parent)) return nullptr;
    ObjectTree::BuildOptions o;
    o.parent = parent;
    o.hasPose = hasPose;
    o.position = pos;
    o.rotation = rot;
    o.rootName = t.GetName() + "(Clone)";
    auto roots = t.Tree().Build(o);
    return roots.empty() ? nullptr : roots[0];
}

void CollectSubtree(const GameObject& o, int parent, std::vector<const GameObject*>& out,
                    std::vector<int>& parents) {
    // The index is taken before the object is appended, then handed to its children as their
    // parent. A root with children A and B, where A has a child C, gives the order root, A, C, B
    // and the parents -1, 0, 1, 0.
    const int index = static_cast<int>(out.size());
    out.push_back(&o);
    parents.push_back(parent);
    const Transform& t = o.GetTransform();
    for (int i = 0; i < t.GetChildCount(); ++i)
        CollectSubtree(*t.GetChild(i)->GetGameObject(), index, out, parents);
}

GameObject* FromLive(const GameObject& original, Transform* parent, bool hasPose, const glm::vec3& pos,
                     const glm::quat& rot) {
    if (!original.IsAlive()) {
        Log::Error("Instantiate: the original object is destroyed");
        return nullptr;
    }
    if (!ParentUsable(parent)) return nullptr;
    // The list is complete before any copy exists, so copying an object under itself does not also
    // copy the copy.
    std::vector<const GameObject*> sources;
    std::vector<int> parents;
    CollectSubtree(original, -1, sources, parents);

    std::unordered_map<const GameObject*, GameObject*> objectMap;
    std::unordered_map<const Component*, Component*> componentMap;
    std::vector<GameObject*> copies(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        const GameObject& s = *sources[i];
        GameObject* o = GameObject::Create(i == 0 ? s.GetName() + "(Clone)" : s.GetName());
        copies[i] = o;
        objectMap.emplace(&s, o);
        if (parents[i] < 0) {
            o->SetActive(false);  // held until every value is in place
        } else {
            // Parents come before their children in the list, so the parent's copy already exists
            // here.
            o->GetTransform().SetParent(&copies[parents[i]]->GetTransform(), false);
            o->SetActive(s.IsActiveSelf());
        }
        if (s.GetTag() != o->GetTag()) o->SetTag(s.GetTag());
        o->SetLayer(s.GetLayer());
        o->GetTransform().SetLocalPosition(s.GetTransform().GetLocalPosition());
        o->GetTransform().SetLocalRotation(s.GetTransform().GetLocalRotation());
        o->GetTransform().SetLocalScale(s.GetTransform().GetLocalScale());
    }
    struct Pair {
        const Component* src;
        Component* dst;
        const ComponentType* type;
    };
    std::vector<Pair> pairs;
    for (size_t i = 0; i < sources.size(); ++i) {
        const GameObject& s = *sources[i];
        for (size_t k = 0; k < s.GetComponentCount(); ++k) {
            const Component* c = s.GetComponentAt(k);
            Component* made = nullptr;
            const ComponentType* type = nullptr;
            // A placeholder's name and data are copied here; its type stays null, which makes the
            // field pass below skip it.
            if (auto* m = dynamic_cast<const MissingComponent*>(c)) {
                auto* copy = copies[i]->AddComponent<MissingComponent>();
                copy->SetData(m->TypeName(), m->Data());
                made = copy;
            } else if ((type = ComponentRegistry::TypeOf(*c))) {
                made = ComponentRegistry::AddTo(*copies[i], *type);
            } else {
                Log::Errorf("Instantiate: component {} of '{}' is not a registered type and is not copied",
                            typeid(*c).name(), s.GetName());
                continue;
            }
            if (!made) continue;
            if (!c->IsEnabled()) made->SetEnabled(false);
            componentMap.emplace(c, made);
            pairs.push_back({c, made, type});
        }
    }
    // Fields wait for a pass of their own because one may refer to an object or component further
    // down the list.
    FieldCopy ctx{&objectMap, &componentMap};
    for (auto& p : pairs) {
        if (!p.type) continue;
        for (const FieldBinder& b : p.type->Fields())
            b.copy(*p.src, *p.dst, ctx);
    }
    GameObject* root = copies[0];
    if (parent) {
        root->GetTransform().SetParent(parent, false);
    } else if (!hasPose) {
        // The copied local values were relative to the original's parent. With an unrotated,
        // unscaled parent at x = 10 and a local x of 1, the copy would land at 1; taking the world
        // position puts it at 11.
        root->GetTransform().SetPosition(original.GetTransform().GetPosition());
        root->GetTransform().SetRotation(original.GetTransform().GetRotation());
    }
    // These are world values, so they are set after parenting: SetParent keeps the local pose
    // here, and the reverse order would shift the copy by the parent's transform.
    if (hasPose) {
        root->GetTransform().SetPosition(pos);
        root->GetTransform().SetRotation(rot);
    }
    // Activation lets the hooks run, so it comes last; the copy of an inactive original stays
    // inactive.
    if (original.IsActiveSelf()) root->SetActive(true);
    return root;
}

const glm::vec3 kZero{0.0f};
// glm's constructor takes w first, so this is the identity. Both constants are fillers, ignored
// while hasPose is false.
const glm::quat kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

}  // namespace

GameObject* Instantiate(const Template& original, Transform* parent) {
    return FromTemplate(original, parent, false, kZero, kNoRotation);
}
GameObject* Instantiate(const Template& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return FromTemplate(original, parent, true, position, rotation);
}
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return FromLive(original, parent, false, kZero, kNoRotation);
}
GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    return FromLive(original, parent, true, position, rotation);
}

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
    auto t = Resources::Load<Template>(templatePath);
    if (!t) {
        Log::Errorf("Instantiate: no template at \"{}\"", templatePath);
        return nullptr;
    }
    return Instantiate(*t, parent);
}

}  // namespace km
