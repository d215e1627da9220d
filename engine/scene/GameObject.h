#pragma once
// GameObject: a named node of a scene with a Transform, a tag, a layer, an active flag and an
// ordered list of components it owns.
//
// Creation: `GameObject::Create(name)` makes a root object in the active scene (or in the scene
// being loaded while a scene builder runs). Objects are active by default.
// Activity: `SetActive` sets the object's own flag; it is active in the hierarchy when it and
// every ancestor are active. Deactivating runs OnDisable on the subtree's enabled components
// and stops the work the subtree hosts (its routines: the scene raises its host-stopped hook,
// SceneWorld.h). The first activation runs the deferred Awake calls.
// Destruction: `Destroy(obj)` marks the object and its subtree dead at once (handles read null,
// finds and child lists skip them, their routines stop and no hook runs, not even OnDisable when
// an ancestor is deactivated later);
// at the frame's flush point OnDisable then OnDestroy run, children first, and the memory is
// freed. `Timers::DestroyAfter(obj, seconds)` (engine/schedule/Timers.h) does that after
// `seconds` of scaled game time. Destroying twice is harmless. `DestroyImmediate` runs the
// teardown hooks now; the free still waits for the flush point (the next frame's end), since the
// caller may be inside a hook of the object.
//
// Instance ids are positive, unique for the process and never reused (components draw from the
// same counter), so GetInstanceId keeps its value after Destroy, in the teardown hooks too;
// liveness is IsAlive() or a handle.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace km {

class Scene;

class GameObject {
public:
    // Makes a root object in the active scene (or the scene being built).
    static GameObject* Create(std::string_view name = "GameObject");
    static void Destroy(GameObject* obj);
    static void Destroy(Component* component);
    static void DestroyImmediate(GameObject* obj);
    static void DestroyImmediate(Component* component);

    // First active object with that name / tag in the loaded scenes (depth first, scenes in load
    // order, roots in order); null when none.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out);

    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Handle<GameObject> GetHandle() const { return Handle<GameObject>(slot_); }
    int32_t GetInstanceId() const { return instanceId_; }
    bool IsAlive() const { return alive_; }

    const std::string& GetName() const { return name_; }
    void SetName(std::string_view name) { name_ = name; }
    const std::string& GetTag() const { return tag_; }
    // The tag must be one of the project's tags (Layers::Tags()); otherwise one log line, unchanged.
    bool SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int GetLayer() const { return layer_; }
    void SetLayer(int layer);  // 0..31; out of range: one log line, unchanged
    // Counts layer changes of all objects (physics reads layers again when it moved).
    static uint64_t LayerChangeCount() { return layerChanges_; }

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    Scene* GetScene() const { return scene_; }

    // ---- components ----
    // Builds a T and adds it. Awake and OnEnable run before it returns when the object is active
    // in the hierarchy. Null on a destroyed object (one log line).
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from km::Component");
        if (!CanAddComponent()) return nullptr;
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        AttachComponent(std::move(owned), detail::HookMaskOf<T>());
        return raw;
    }
    // First live component that is a T (in add order), else null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (c->alive_)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (c->alive_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth first. Inactive objects (and disabled
    // components are not skipped) are skipped unless includeInactive.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            found = o.GetComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        VisitSubtree(includeInactive, [&](const GameObject& o) {
            o.GetComponents<T>(out);
            return false;
        });
    }
    // This object first, then its ancestors. Inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = &transform_; t; t = t->GetParent()) {
            const GameObject* o = t->GetGameObject();
            if (!o->alive_ || (!includeInactive && !o->activeInHierarchy_)) continue;
            if (T* c = o->GetComponent<T>()) return c;
        }
        return nullptr;
    }
    size_t GetComponentCount() const;
    Component* GetComponentAt(size_t index) const;  // live components in add order

    // Visits this object and its live descendants depth first, parent before children; `f`
    // returns true to stop. Inactive subtrees are skipped unless includeInactive.
    template <class F>
    bool VisitSubtree(bool includeInactive, F&& f) const {
        if (!alive_ || (!includeInactive && !activeInHierarchy_)) return false;
        if (f(*this)) return true;
        for (Transform* c : transform_.children_)
            if (c->owner_->VisitSubtree(includeInactive, f)) return true;
        return false;
    }

private:
    friend class SceneWorld;
    friend class SceneManager;
    friend class Transform;
    friend class Component;

    explicit GameObject(std::string_view name);
    bool CanAddComponent() const;
    void AttachComponent(std::unique_ptr<Component> c, uint32_t hooks);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool alive_ = true;
    bool everActive_ = false;
    bool tornDown_ = false;
    int32_t instanceId_ = 0;
    SlotId slot_;
    Scene* scene_ = nullptr;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;

    static inline uint64_t layerChanges_ = 0;
};

}  // namespace km
